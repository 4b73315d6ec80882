// Every picture the windows load lies beside the built program, at the size its place needs.
#include <QDir>
#include <QImageReader>
#include <QtTest>

#include "QtSuites.h"
#include "SkinAnimations.h"

#include "ui/skin/GifWalker.h"
#include "ui/skin/PicturePreload.h"
#include "ui/skin/SkinFiles.h"

// The suite checks the picture files themselves and the loaders that read them. Qt Test runs each
// private slot as a test, and a slot whose name ends in _data fills the table for the test of the
// same name. Each path goes through the skin's own lookup with Folder() as the base, so a wrong
// base folder fails nearly everything here at once.
class SkinFilesTest : public QObject {
    Q_OBJECT

    static QString Folder() { return QStringLiteral(ORVIX_SKIN_FOLDER); }

private slots:
    // The paths keep several spellings on purpose of the lookup: with a leading backslash, with
    // backslashes only inside, and with forward slashes. ProgramFile has to bring them all to a
    // real file, so tidying the separators here would narrow what the test covers.
    void picturesArePresent_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        struct Row {
            const char* path;
            QSize size;
        };
        const Row rows[] = {
            {"title.png", {840, 718}},
            {"bklogin.png", {840, 718}},
            {"Login.png", {400, 300}},
            {"register.png", {400, 340}},
            {"Adduser.png", {260, 260}},
            {"\\Pic\\导航按钮-充值-正常状态.jpg", {36, 22}},
            {"\\Pic\\导航按钮-充值-划过状态.jpg", {36, 22}},
            {"\\Pic\\导航按钮-兑换-正常状态.jpg", {36, 22}},
            {"\\Pic\\导航按钮-兑换-划过状态.jpg", {36, 22}},
            {"\\Pic\\导航按钮-论坛-正常状态.jpg", {36, 21}},
            {"\\Pic\\导航按钮-论坛-划过状态.jpg", {36, 21}},
            {"\\Pic\\主界面登陆按钮-正常状态.jpg", {124, 30}},
            {"\\Pic\\主界面登陆按钮-划过状态.jpg", {124, 30}},
            {"\\Pic\\窗口按钮-关闭按钮-正常状态.jpg", {40, 23}},
            {"\\Pic\\窗口按钮-关闭按钮-划过状态.jpg", {40, 23}},
            {"\\Pic\\窗口按钮-最小化按钮-正常状态.jpg", {40, 23}},
            {"\\Pic\\窗口按钮-最小化按钮-划过状态.jpg", {40, 23}},
            {"\\Pic\\积分提示文字-正常状态.jpg", {13, 15}},
            {"\\Pic\\积分提示文字-划过状态.jpg", {13, 15}},
            {"\\Pic\\帐号下拉按钮-正常状态.jpg", {20, 26}},
            {"\\Pic\\帐号下拉按钮-划过状态.jpg", {20, 26}},
            {"\\Pic\\快速注册-正常状态.jpg", {190, 22}},
            {"\\Pic\\快速注册-划过状态.jpg", {190, 22}},
            {"\\Pic\\defaultFacelogo.jpg", {70, 70}},
            {"\\Pic\\Loading.gif", {599, 597}},
            {"Pic\\正在切换帐号.gif", {200, 20}},
            {"\\Pic\\正在登陆.gif", {209, 34}},
            {"\\Pic\\switch.gif", {20, 28}},
            {"\\Pic\\注册窗口判断状态-正确.jpg", {14, 14}},
            {"\\Pic\\注册窗口判断状态-错误.jpg", {14, 14}},
            {"\\Pic\\level\\数字_01.jpg", {14, 9}},
            {"\\Pic\\level\\数字_14.jpg", {7, 9}},
            {"\\Pic\\level\\数字_02.jpg", {7, 9}},
            {"\\Pic\\level\\数字_03.jpg", {7, 9}},
            {"\\Pic\\level\\数字_04.jpg", {7, 9}},
            {"\\Pic\\level\\数字_05.jpg", {7, 9}},
            {"\\Pic\\level\\数字_06.jpg", {7, 9}},
            {"\\Pic\\level\\数字_10.jpg", {7, 9}},
            {"\\Pic\\level\\数字_11.jpg", {7, 9}},
            {"\\Pic\\level\\数字_12.jpg", {7, 9}},
            {"\\Pic\\level\\数字_13.jpg", {7, 9}},
            {"\\Pic\\level\\经验条背景.jpg", {113, 10}},
            {"\\Pic\\level\\经验条.jpg", {98, 8}},
            {"res/bitmap155.png", {150, 100}},
            {"res/bitmap177.png", {33, 11}},
            {"res/bitmap178.png", {75, 24}},
            {"res/bitmap179.png", {117, 24}},
            {"res/bitmap180.png", {159, 24}},
            {"res/bitmap181.png", {390, 121}},
            {"res/png1004.png", {110, 24}},
            {"res/icon128.png", {256, 256}},
            {"res/icon160.png", {16, 16}},
            {"res/icon161.png", {16, 16}},
            {"res/icon162.png", {16, 16}},
        };
        // The path doubles as the row name, so a failing row tells which picture is at fault. The
        // Chinese names are UTF-8 bytes in a plain char string and need fromUtf8 to become the
        // right file name.
        for (const Row& row : rows) {
            QTest::newRow(row.path) << QString::fromUtf8(row.path) << row.size;
        }
    }

    void picturesArePresent() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QString file = skin::ProgramFile(Folder(), path);
        QImageReader reader(file);
        // These three checks go from cheap to thorough. canRead() fails for an absent file or an
        // unknown format, size() compares the stated dimensions, and read() decodes the pixels,
        // which finds damage behind a good header. For a GIF this decodes one frame only.
        QVERIFY2(reader.canRead(), qPrintable(file));
        QCOMPARE(reader.size(), size);
        QVERIFY(!reader.read().isNull());
    }

    // The waiting animations play: several frames each, which our own walker finds.
    void animationsHaveFrames_data() { AddSkinAnimationRows(); }

    void animationsHaveFrames() {
        QFETCH(QString, path);
        QFile file(skin::ProgramFile(Folder(), path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The walker is handed a pointer into this array and its length, so the array stays a
        // named local that outlives the walker.
        const QByteArray bytes = file.readAll();
        skin::gif::GifWalker walker(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        // A still GIF, or one cut off after a few frames, falls short of eight graphic blocks and
        // fails.
        QVERIFY(walker.CountGraphicBlocks() >= 8);
    }

    // Pictures decoded ahead on a worker come out as their own load gives them, and only once: the
    // next load of the same file decodes it again. A file that cannot be read comes out empty.
    void preloadedPicturesAreTheFilesOwn() {
        const QString title = skin::ProgramFile(Folder(), QStringLiteral("\\title.png"));
        const QString face =
            skin::ProgramFile(Folder(), QStringLiteral("\\Pic\\defaultFacelogo.jpg"));
        // No file of this name may be added to the skin, since the test needs a path that cannot
        // be read.
        const QString missing = skin::ProgramFile(Folder(), QStringLiteral("\\Pic\\none.jpg"));
        const QString loading = skin::ProgramFile(Folder(), QStringLiteral("\\Pic\\Loading.gif"));
        // Still pictures go in the first list and animations in the second, and each kind is taken
        // back by its own function.
        skin::PreloadPictures({title, face, missing}, {loading});
        for (const QString& path : {title, face}) {
            // LoadPicture has to come before the take: it uses up the preloaded copy, so the take
            // after it must find nothing. QImage's comparison looks at the contents, not at where
            // they came from.
            QCOMPARE(skin::LoadPicture(path), QImage(path));
            QVERIFY(!skin::TakePreloadedPicture(path));
        }
        QVERIFY(skin::LoadPicture(missing).isNull());
        const auto animation = skin::TakePreloadedAnimation(loading);
        // Two things are checked: that an entry for the path was there, and that the entry holds
        // an animation.
        QVERIFY(animation && *animation);
        QCOMPARE((*animation)->ratio, 1);
        // The direct read uses ratio 1 as well, so both sides describe the same animation at the
        // same scale.
        QCOMPARE((*animation)->data.frames.size(),
                 skin::ReadAnimation(loading, 1)->data.frames.size());
        QVERIFY(!skin::TakePreloadedAnimation(loading));
    }

    // The numbered resources sit where the resource lookup finds them.
    void resourceNames() {
        // The first check pins the exact path built from kind and number, 155 giving
        // res/bitmap155.png. The other two only ask that the lookup ends at an existing file.
        QCOMPARE(skin::ResourceFile(Folder(), skin::ResourceKind::Bitmap, 155),
                 QDir(Folder()).filePath("res/bitmap155.png"));
        QVERIFY(QFile::exists(skin::ResourceFile(Folder(), skin::ResourceKind::Icon, 128)));
        QVERIFY(QFile::exists(skin::ResourceFile(Folder(), skin::ResourceKind::Png, 1004)));
    }
};

// The class carries Q_OBJECT and is defined in a .cpp file, so its moc output has to be included
// below, after the class is complete.
ORVIX_QTEST(SkinFilesTest)
#include "SkinFilesTest.moc"
