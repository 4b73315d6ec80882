#pragma once

#include <QString>
#include <QStringList>

// The language the launcher speaks: Simplified Chinese ("zh_CN", the texts' own), Traditional
// Chinese ("zh_TW") or English ("en"), named as its translation files are.
namespace language {

// The first of the desktop's languages, in its order of preference (QLocale::uiLanguages, which
// reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG), that the launcher has; Simplified Chinese when
// it has none of them.
QString Choose(const QStringList& uiLanguages);
QString FromDesktop();

// The Accept-Language header pages are asked with.
QString AcceptLanguage(const QString& language);

// Puts Qt's own translations (its buttons, the text fields' menus, the engine's texts) and the
// launcher's for the language in place of any installed before; pages asked for from then on are
// asked in it.
void Install(const QString& language);
// The installed language; Simplified Chinese before any.
QString Current();

}  // namespace language
