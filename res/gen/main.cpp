// orvix-skin-gen FOLDER: draws the launcher's whole skin into FOLDER, the program's folder.
// orvix-skin-gen --desktop-icons FOLDER NAME: draws the desktop's icon NAME in the hicolor sizes.
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

#include "Painting.h"
#include "Tables.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--desktop-icons") == 0) {
        skingen::SkinSet icons;
        skingen::AddDesktopIcons(icons, QString::fromLocal8Bit(argv[3]));
        QString error;
        if (!icons.WriteAll(QString::fromLocal8Bit(argv[2]), &error)) {
            std::fprintf(stderr, "orvix-skin-gen: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvix-skin-gen FOLDER | --desktop-icons FOLDER NAME\n");
        return 2;
    }
    // Without the face the Chinese captions would come out in whatever font is at hand.
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC"))) {
        std::fprintf(stderr, "orvix-skin-gen: the Noto Sans CJK SC font is missing\n");
        return 1;
    }
    int count = 0;
    for (const int ratio : {1, 2}) {
        skingen::SetPixelRatio(ratio);
        skingen::SkinSet skin;
        skingen::AddWindowBackgrounds(skin);
        skingen::AddButtonPairs(skin);
        skingen::AddProfilePictures(skin);
        skingen::AddAnimations(skin);
        skingen::AddKeyboard(skin);
        skingen::AddNoticeSkin(skin);
        skingen::AddComboButton(skin);
        skingen::AddIcons(skin);
        QString error;
        if (!skin.WriteAll(QString::fromLocal8Bit(argv[1]), &error)) {
            std::fprintf(stderr, "orvix-skin-gen: %s\n", qPrintable(error));
            return 1;
        }
        count += skin.Count();
    }
    std::printf("orvix-skin-gen: %d pictures\n", count);
    return 0;
}
