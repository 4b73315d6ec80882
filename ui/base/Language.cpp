/*
 * Picks one of three languages from a preference list and swaps the application's translators to
 * it. Choose only works out a name; Install deletes the translators of the call before, records
 * the name and loads a new set, and Current returns what was recorded. AcceptLanguage maps a name
 * to its header without touching that state.
 */
#include "ui/base/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <vector>

namespace language {
namespace {

const QString kSimplified = QStringLiteral("zh_CN");
const QString kTraditional = QStringLiteral("zh_TW");
const QString kEnglish = QStringLiteral("en");

// Stays below kSimplified: a file's globals are initialised from top to bottom, and this one
// copies it.
QString current = kSimplified;
// The application owns the translators too; a pointer turns null if it deletes one first, so
// Install cannot delete it twice.
std::vector<QPointer<QTranslator>> installed;

// Hong Kong, Macao and Taiwan, and any name that says "Hant", read Traditional Chinese.
QString ChineseOf(const QLocale& locale) {
    return locale.script() == QLocale::TraditionalChineseScript ? kTraditional : kSimplified;
}

void Load(const QString& file, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // A file that does not load leaves nothing installed, and its texts show untranslated.
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator)) {
        installed.emplace_back(translator);
    } else {
        delete translator;
    }
}

}  // namespace

QString Choose(const QStringList& uiLanguages) {
    // The first match wins: "fr-FR", "en-GB", "zh-TW" gives "en", since French is passed over and
    // English ends the search.
    for (const QString& name : uiLanguages) {
        const QLocale locale(name);
        if (locale.language() == QLocale::Chinese) {
            return ChineseOf(locale);
        }
        if (locale.language() == QLocale::English) {
            return kEnglish;
        }
    }
    return kSimplified;
}

QString FromDesktop() {
    return Choose(QLocale::system().uiLanguages());
}

QString AcceptLanguage(const QString& language) {
    if (language == kEnglish) {
        return QStringLiteral("en-US,en;q=0.9");
    }
    return language == kTraditional ? QStringLiteral("zh-TW,zh;q=0.9")
                                    : QStringLiteral("zh-CN,zh;q=0.9");
}

void Install(const QString& language) {
    for (const QPointer<QTranslator>& translator : installed) {
        delete translator.data();  // a translator leaves the application as it goes
    }
    installed.clear();
    current = language;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The last installed is asked first: the launcher's own texts before Qt's.
    Load(QStringLiteral("qtbase_") + language, qtFolder);
    Load(QStringLiteral("qtwebengine_") + language, qtFolder);
    Load(QStringLiteral("orvix_") + language, QStringLiteral(":/i18n"));
}

QString Current() {
    return current;
}

}  // namespace language
