// The launcher's language from the desktop's, and Qt's own texts in it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include "ui/base/Language.h"

namespace {

// The desktop's list is walked in order and the first language the launcher has wins: fr-FR and fr
// are passed over, then en is taken ahead of zh-CN. Hant, TW, HK and MO lead to zh_TW, other
// Chinese to zh_CN. An empty list or one without a match gives zh_CN.
TEST(Language, FirstDesktopLanguageTheLauncherHasElseSimplifiedChinese) {
    const struct {
        QStringList desktop;
        const char* chosen;
    } cases[] = {
        {{"zh-Hans-CN", "zh-CN", "zh"}, "zh_CN"},
        {{"zh-SG"}, "zh_CN"},
        {{"zh"}, "zh_CN"},
        {{"zh-Hant-TW", "zh-TW", "zh"}, "zh_TW"},
        {{"zh-HK"}, "zh_TW"},
        {{"zh-MO"}, "zh_TW"},
        {{"zh-Hant"}, "zh_TW"},
        {{"en-US", "en"}, "en"},
        {{"en-GB"}, "en"},
        // LANGUAGE=fr:en:zh_CN, the first the launcher has
        {{"fr-FR", "fr", "en", "zh-CN"}, "en"},
        {{"de-DE", "de", "zh-TW"}, "zh_TW"},
        {{"de-DE", "de"}, "zh_CN"},
        {{"ja-JP"}, "zh_CN"},
        {{"C"}, "zh_CN"},
        {{}, "zh_CN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(language::Choose(c.desktop).toStdString(), c.chosen)
            << c.desktop.join(',').toStdString();
    }
}

// Installing one language after another also shows that the texts of the one before are replaced.
TEST(Language, QtsOwnTextsFollowTheInstalledLanguage) {
    const struct {
        const char* language;
        const char* ok;
        const char* cancel;
    } cases[] = {{"zh_CN", "确定", "取消"}, {"en", "OK", "Cancel"}, {"zh_TW", "確定", "取消"}};
    for (const auto& c : cases) {
        language::Install(QString::fromLatin1(c.language));
        EXPECT_EQ(language::Current(), QString::fromLatin1(c.language));
        // QPlatformTheme is the context under which Qt keeps its standard button texts.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK").toStdString(), c.ok)
            << c.language;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.cancel)
            << c.language;
    }
    // Puts the process-wide language back for the tests that follow.
    language::Install(QStringLiteral("zh_CN"));
}

}  // namespace
