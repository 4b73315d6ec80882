// The animated picture on a screen of two device pixels per logical pixel (run with
// QT_SCALE_FACTOR=2): a file's double-size twin plays, at the original's logical size.
#include <QTemporaryDir>
#include <QtTest>

#include "Magick.h"
#include "Pixels.h"
#include "QtSuites.h"
#include "SkinAnimations.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/PicturePreload.h"
#include "ui/skin/SkinFiles.h"

namespace {

// Two frames of the given size; the twin's frames carry a single lime device pixel.
QByteArray TwoFrames(const QString& size, const QString& colour, const QString& mark) {
    QStringList args{"-dispose", "None"};
    for (int frame = 0; frame < 2; ++frame) {
        args << "-delay"
             << "5"
             << "-size" << size << "xc:" + colour;
        if (!mark.isEmpty()) {
            args << "-fill"
                 << "lime"
                 << "-draw"
                 << "point " + mark;
        }
    }
    return Magick(args, "frames.gif");
}

bool Save(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class PictureDenseTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        if (qApp->devicePixelRatio() < 2) {
            QSKIP("needs QT_SCALE_FACTOR=2");
        }
    }

    // The twin's device pixels reach the screen one to one, not the original's scaled up.
    void playsTheTwinAtTheLogicalSize() {
        if (!HaveMagick()) {
            QSKIP("ImageMagick is not installed");
        }
        QTemporaryDir folder;
        const QString file = folder.filePath("busy.gif");
        QVERIFY(Save(file, TwoFrames("4x4", "blue", {})));
        QVERIFY(Save(skin::DoubleSizeFile(file), TwoFrames("8x8", "red", "1,1")));

        QWidget window;
        auto* picture = new CPictureEx(&window);
        picture->move(3, 5);
        QVERIFY(picture->Load(file));
        window.show();
        QCOMPARE(picture->size(), QSize(4, 4));
        QCOMPARE(picture->PictureSize(), QSize(4, 4));
        QCOMPARE(picture->pos(), QPoint(3, 5));

        QVERIFY(!picture->Draw());
        QTRY_VERIFY(picture->FramesShown() >= 1);
        picture->Stop();
        const QImage shown = picture->grab().toImage();
        QCOMPARE(shown.size(), QSize(8, 8));
        QCOMPARE(Rgb(shown, 1, 1), Rgb(Qt::green));
        QCOMPARE(Rgb(shown, 0, 0), Rgb(Qt::red));
        QCOMPARE(Rgb(shown, 2, 2), Rgb(Qt::red));
        QCOMPARE(picture->CanvasSnapshot().devicePixelRatio(), 2.0);
    }

    // A bad twin falls back to the original.
    void aBrokenTwinGivesTheOriginal() {
        if (!HaveMagick()) {
            QSKIP("ImageMagick is not installed");
        }
        QTemporaryDir folder;
        const QString file = folder.filePath("busy.gif");
        QVERIFY(Save(file, TwoFrames("4x4", "blue", {})));
        QVERIFY(Save(skin::DoubleSizeFile(file), "GIF89a cut"));
        CPictureEx picture;
        QVERIFY(picture.Load(file));
        QCOMPARE(picture.size(), QSize(4, 4));
        QCOMPARE(picture.CanvasSnapshot().size(), QSize(4, 4));
    }

    // The skin's animations have twins of twice the pixels, with the same frames and pace.
    // An animation decoded ahead is the twin as well.
    void aPreloadedAnimationIsTheTwin() {
        const QString path =
            skin::ProgramFile(QStringLiteral(ORVIX_SKIN_FOLDER), QStringLiteral("Pic/Loading.gif"));
        skin::PreloadPictures({}, {path});
        CPictureEx dense;
        QVERIFY(dense.Load(path));
        QVERIFY(!skin::TakePreloadedAnimation(path));  // the load took it
        QCOMPARE(dense.CanvasSnapshot().size(), dense.PictureSize() * 2);
    }

    void theSkinAnimationsHaveTwins_data() { AddSkinAnimationRows(); }

    void theSkinAnimationsHaveTwins() {
        QFETCH(QString, path);
        QFile file(skin::ProgramFile(QStringLiteral(ORVIX_SKIN_FOLDER), path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        CPictureEx original;
        QVERIFY(original.Load(file.readAll()));
        CPictureEx dense;
        QVERIFY(dense.Load(file.fileName()));
        QCOMPARE(dense.PictureSize(), original.PictureSize());
        QCOMPARE(dense.CanvasSnapshot().size(), original.PictureSize() * 2);
        QCOMPARE(dense.FrameCount(), original.FrameCount());
        for (int i = 0; i < original.FrameCount(); ++i) {
            const auto& plain = original.Picture().frames[std::size_t(i)];
            const auto& twin = dense.Picture().frames[std::size_t(i)];
            QCOMPARE(twin.delay, plain.delay);
            QCOMPARE(twin.rect, QRect(plain.rect.topLeft() * 2, plain.rect.size() * 2));
        }
    }
};

ORVIX_QTEST(PictureDenseTest)
#include "PictureDenseTest.moc"
