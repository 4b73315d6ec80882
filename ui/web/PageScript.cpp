/*
 * Builds script text in which page names and arguments stay data.
 */
#include "ui/web/PageScript.h"

#include <QJsonArray>
#include <QJsonDocument>

QString JsStringLiteral(const QString& text) {
    // A JSON document needs an array or object at its top, hence the wrapping: a"b becomes
    // ["a\"b"], then "a\"b".
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));  // strip [ ]
    literal.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
    literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
    literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return literal;
}

QString CallFunctionScript(const QString& name, const QString& argument) {
    // Both values go in with one arg call, so a "%2" inside the name is not replaced.
    return QStringLiteral("(function(n,a){var f=window[n];if(typeof f==='function')f(a);})(%1,%2);")
        .arg(JsStringLiteral(name), JsStringLiteral(argument));
}
