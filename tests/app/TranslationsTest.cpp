// The launcher's own texts in each of its languages, from the translations built into it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ui/base/Language.h"
#include "ui/web/PageErrorPanel.h"

namespace {

// The lookup keys are the Chinese source texts, and translate returns the key itself when it finds
// no translation. The zh_CN row would therefore pass without one; the English row shows that
// translations are really loaded.
TEST(Translations, LauncherTextsFollowTheInstalledLanguage) {
    const struct {
        const char* language;
        const char* notice;
        const char* update;
        const char* reload;
    } cases[] = {
        {"zh_CN", "提示", "发现新版本，请立即更新", "重新加载"},
        {"zh_TW", "提示", "發現新版本，請立即更新", "重新載入"},
        {"en", "Notice", "A new version is available. Please update now.", "Reload"},
    };
    for (const auto& c : cases) {
        language::Install(QString::fromLatin1(c.language));
        EXPECT_EQ(QCoreApplication::translate("COrvixApp", "提示").toStdString(), c.notice);
        EXPECT_EQ(QCoreApplication::translate("COrvixApp", "发现新版本，请立即更新").toStdString(),
                  c.update);
        EXPECT_EQ(PageErrorPanel::tr("重新加载").toStdString(), c.reload);
    }
    // The language holds for the whole process, so later tests get Chinese back.
    language::Install(QStringLiteral("zh_CN"));
}

}  // namespace
