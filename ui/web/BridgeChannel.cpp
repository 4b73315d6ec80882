/*
 * Turns the prompts of a page into calls on the bridge object and the results back into prompt
 * answers, both as JSON. InjectedScript supplies the page's half, which sends an "ids" request
 * when a member is looked up and an "invoke" request when it is called or read. ParseRequest takes
 * such a prompt apart, Answer carries the request out, and WithPageCalls adds calls for the page
 * to a finished answer. A call that runs a dialog leaves through bridgewait::Defer, so its answer
 * holds only a ticket.
 */
#include "ui/web/BridgeChannel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/web/BridgeWait.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/PageScript.h"

namespace bridge {
namespace {

// The script and ParseRequest both use this text, so the two ends change together. It begins with
// the control character U+001F; the hex escape ends before the "o", which is no hex digit.
const QString kPrefix = QStringLiteral("\x1forvix-external:");

// %1: the allowed origins as a JSON array, %2: the prefix as a string literal.
const char* const kScript = R"JS((function () {
  'use strict';
  if (%1.indexOf(window.location.origin) < 0) return;
  var ask = window.prompt.bind(window);
  var Wait = window.XMLHttpRequest;
  // A call that runs a dialog hands back a ticket; the page waits here until the dialog closes.
  function waitFor(ticket) {
    try {
      var wait = new Wait();
      wait.open('GET', 'orvix-bridge://wait/' + ticket, false);
      wait.send();
    } catch (e) {}
  }
  function callPage(call) {
    var f = window[call[0]];
    try { if (typeof f === 'function') f(call[1]); } catch (e) {}
  }
  // Functions the launcher called while the page waited. One that the page has not defined yet
  // gets its call when the document has been parsed.
  function runCalls(calls) {
    (calls || []).forEach(function (call) {
      if (typeof window[call[0]] === 'function' || document.readyState !== 'loading') {
        callPage(call);
      } else {
        document.addEventListener('DOMContentLoaded', function () { callPage(call); });
      }
    });
  }
  function request(message) {
    var answer = ask(%2 + JSON.stringify(message), '');
    if (answer === null) return null;
    answer = JSON.parse(answer);
    runCalls(answer.calls);
    return answer;
  }
  function member(name) {
    var found = request({op: 'ids', names: [name]});
    if (!found || found.hr !== 0) return undefined;
    var id = found.ids[0];
    var method = function () {
      var answer = request({op: 'invoke', id: id, flags: 1,
                            args: Array.prototype.slice.call(arguments)});
      if (answer && answer.wait) {
        waitFor(answer.wait);
        return undefined;
      }
      return answer ? answer.result : undefined;
    };
    var read = function () {
      var answer = request({op: 'invoke', id: id, flags: 2, args: []});
      return answer ? answer.result : undefined;
    };
    method.valueOf = read;
    method[Symbol.toPrimitive] = read;
    return method;
  }
  var external = new Proxy({}, {
    get: function (target, name) { return typeof name === 'string' ? member(name) : undefined; },
    has: function (target, name) { return typeof name === 'string' && member(name) !== undefined; },
    set: function () { return false; }
  });
  Object.defineProperty(window, 'external', {value: external, configurable: false, writable: false});
})();)JS";

}  // namespace

// The page looks for its own window.location.origin among these entries by exact comparison, so
// they must be spelled as OriginOf spells them. With an empty list the script returns before it
// defines anything.
QString InjectedScript(const QStringList& allowedOrigins) {
    const QByteArray origins =
        QJsonDocument(QJsonArray::fromStringList(allowedOrigins)).toJson(QJsonDocument::Compact);
    // The script is plain ASCII, so Latin-1 reads it unchanged. One arg call fills both places and
    // does not scan inserted text again, so a "%2" inside an origin stays as it is. The script may
    // hold no other percent sign followed by a digit.
    QString script = QString::fromLatin1(kScript);
    // The origins are JSON strings; "<" is escaped for the same reason as in every literal.
    return script.arg(
        QString::fromUtf8(origins).replace(QLatin1Char('<'), QLatin1String("\\u003c")),
        JsStringLiteral(kPrefix));
}

std::optional<QJsonObject> ParseRequest(const QString& promptText) {
    if (!promptText.startsWith(kPrefix)) {
        // A prompt without the prefix is the page's own; the empty optional lets the caller tell
        // it from a bridge request.
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(promptText.mid(kPrefix.size()).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return QJsonObject();  // ours, but malformed: answered as an unknown request
    }
    return document.object();
}

QString Answer(CImpIDispatch& dispatch, const QJsonObject& request, const QString& origin) {
    if (request.value(QStringLiteral("op")).toString() == QLatin1String("invoke")) {
        // An id that is missing or no number becomes -1, and 1e12 becomes 2147483647.
        const long id = SaturatingInt(request.value(QStringLiteral("id")).toDouble(-1));
        const auto flags = static_cast<unsigned>(request.value(QStringLiteral("flags")).toInt());
        const QJsonArray args = request.value(QStringLiteral("args")).toArray();
        // Asked before anything is invoked, so a dialog call runs once, from the deferred work,
        // and never reaches the invoke branch below.
        if (dispatch.RunsDialog(id, flags, args)) {
            // The work keeps only the object's address, so the dispatch must still exist when the
            // event loop runs it; id, flags and args are copied. It takes no result, since the
            // script returns undefined after waiting.
            CImpIDispatch* target = &dispatch;
            const QString ticket = bridgewait::Defer(
                origin, [target, id, flags, args] { target->Invoke(id, flags, args, nullptr); });
            // The ticket is 32 hex digits and needs no JSON escaping.
            return QStringLiteral("{\"wait\":\"%1\"}").arg(ticket);
        }
    }

    QJsonObject answer;
    const QString op = request.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("ids")) {
        QStringList names;
        // A value that is no array gives no names; an entry that is no string becomes an empty
        // name, so the others keep their positions.
        for (const QJsonValue& name : request.value(QStringLiteral("names")).toArray()) {
            names << name.toString();
        }
        std::vector<long> ids;
        const long hr = dispatch.GetIDsOfNames(names, ids);
        QJsonArray idArray;
        for (long id : ids)
            idArray.append(static_cast<qint64>(id));
        // The script takes the member as missing unless hr is 0.
        answer.insert(QStringLiteral("hr"),
                      hr == CImpIDispatch::S_OK ? 0 : static_cast<qint64>(hr));
        answer.insert(QStringLiteral("ids"), idArray);
    } else if (op == QLatin1String("invoke")) {
        // Inserting an undefined value leaves the key out of a QJsonObject, so a call that sets no
        // result answers {} and the script reads undefined, not null.
        QJsonValue result(QJsonValue::Undefined);
        const long id = SaturatingInt(request.value(QStringLiteral("id")).toDouble(-1));
        const auto flags = static_cast<unsigned>(request.value(QStringLiteral("flags")).toInt());
        dispatch.Invoke(id, flags, request.value(QStringLiteral("args")).toArray(), &result);
        answer.insert(QStringLiteral("result"), result);
    }
    // Any other op, as in the empty object of a malformed request, also ends here as {}.
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

int SaturatingInt(double value) {
    // NaN has to go first: clamp would let it through, and converting it to int is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // A double holds both int limits exactly, so the clamped value fits the cast: -3.7 gives -3
    // and 1e10 gives 2147483647.
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), kLowest, kHighest));
}

QString WithPageCalls(const QString& answer, const std::vector<PageCall>& calls) {
    QJsonObject object = QJsonDocument::fromJson(answer.toUtf8()).object();
    QJsonArray list;
    for (const PageCall& call : calls) {
        // Each entry is the pair that the script's callPage reads: with one call of "f" with "x",
        // {"result":1} becomes {"calls":[["f","x"]],"result":1}. A ticket answer is extended the
        // same way, and its calls run before the wait begins.
        list.append(QJsonArray{call.name, call.argument});
    }
    object.insert(QStringLiteral("calls"), list);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace bridge
