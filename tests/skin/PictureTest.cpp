// The animated picture on GIF files made by ImageMagick.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "Magick.h"
#include "Pixels.h"
#include "QtSuites.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/GifPlayer.h"
#include "ui/skin/GifWalker.h"

namespace {

// Six 4x4 frames with delays 0 to 5 hundredths.
QByteArray DelayGif() {
    // These are settings for the images that follow them, so the delay has to be written before
    // each frame's colour.
    QStringList args{"-dispose", "None"};
    const char* colours[] = {"red", "lime", "blue", "yellow", "cyan", "magenta"};
    for (int delay = 0; delay < 6; ++delay) {
        args << "-delay" << QString::number(delay) << "-size"
             << "4x4" << QStringLiteral("xc:%1").arg(colours[delay]);
    }
    return Magick(args, "delays.gif");
}

// A red 8x8 base, a blue 2x2 at (2, 2) that restores what was under it, a lime 2x2 at (4, 4)
// that clears to the background.
QByteArray DisposalGif() {
    // Each -dispose applies to the image read after it; the base comes before both and gets none.
    // The -repage offsets place the small images on the 8x8 canvas.
    return Magick({"-size", "8x8",     "xc:red",  "-dispose", "Previous", "(",        "-size",
                   "2x2",   "xc:blue", "-repage", "8x8+2+2",  ")",        "-dispose", "Background",
                   "(",     "-size",   "2x2",     "xc:lime",  "-repage",  "8x8+4+4",  ")"},
                  "disposal.gif");
}

// A byte literal with its embedded zero bytes.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    // N counts the literal's closing zero, which is left out. Without the explicit length the
    // array would end at the first embedded zero: "GIF89a\x04\x00" would keep only 7 bytes.
    return QByteArray(text, N - 1);
}

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The _data functions have run by then, but without
    // the tool Magick gives them empty arrays, and their rows are skipped here.
    void init() {
        if (!HaveMagick()) {
            QSKIP("ImageMagick is not installed");
        }
    }

    void delaysPlayAtTheirPace() {
        const QByteArray gif = DelayGif();
        CPictureEx picture;
        QVERIFY(picture.Load(gif));
        QCOMPARE(picture.FrameCount(), 6);
        QCOMPARE(picture.PictureSize(), QSize(4, 4));
        const int expected[] = {100, 100, 100, 100, 100, 50};
        for (int i = 0; i < 6; ++i) {
            const skin::GifFrame& frame = picture.Picture().frames[std::size_t(i)];
            // The frame keeps the delay as the file has it; the short ones are lengthened only
            // when FrameWaitMs turns them into a wait.
            QCOMPARE(frame.delay, i);
            QCOMPARE(skin::gif::FrameWaitMs(frame.delay), expected[i]);
        }
    }

    void disposalRestoresAndClears() {
        const auto data = skin::LoadPictureData(DisposalGif());
        QVERIFY(data && data->IsAnimated());
        QCOMPARE(int(data->frames.size()), 3);
        const auto& f = data->frames;
        // In GIF, disposal 3 restores what was there before the frame and 2 clears to the
        // background.
        QCOMPARE(f[1].disposal, 3);
        QCOMPARE(f[2].disposal, 2);
        QCOMPARE(f[1].rect, QRect(2, 2, 2, 2));

        const QColor background(10, 20, 30);
        skin::GifPlayer player(data->size, Qt::white, background);
        // Nothing has been rendered yet; disposing this early must not upset the render that
        // follows.
        player.Dispose(f[0]);
        player.Render(f[0]);
        player.Dispose(f[0]);
        QCOMPARE(Rgb(player.Canvas(), 2, 2), Rgb(Qt::red));
        player.Render(f[1]);
        QCOMPARE(Rgb(player.Canvas(), 2, 2), Rgb(Qt::blue));
        // (1, 1) lies just outside the blue square, which covers 2 to 3 both ways.
        QCOMPARE(Rgb(player.Canvas(), 1, 1), Rgb(Qt::red));
        // Restoring needs the pixels from before the frame was drawn, so the player has to have
        // kept them by the time it rendered the blue square.
        player.Dispose(f[1]);
        QCOMPARE(Rgb(player.Canvas(), 2, 2), Rgb(Qt::red));  // as before the frame
        QCOMPARE(Rgb(player.Canvas(), 3, 3), Rgb(Qt::red));
        player.Render(f[2]);
        // ImageMagick's lime is Qt::green, full green without red or blue.
        QCOMPARE(Rgb(player.Canvas(), 5, 5), Rgb(Qt::green));
        player.Dispose(f[2]);
        QCOMPARE(Rgb(player.Canvas(), 4, 4), Rgb(background));
        // The cleared square covers 4 to 5 both ways, so (6, 6) must keep the base colour.
        QCOMPARE(Rgb(player.Canvas(), 6, 6), Rgb(Qt::red));
        player.Clear();
        // Clear fills with the background, not with the white that was also passed to the player.
        QCOMPARE(Rgb(player.Canvas(), 0, 0), Rgb(background));
    }

    void stillPicturesGetNoThread_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("one-frame gif")
            << Magick({"-size", "5x3", "xc:orange"}, "one.gif") << QSize(5, 3);
        QTest::newRow("jpeg") << Magick({"-size", "6x4", "xc:blue"}, "mark.jpg") << QSize(6, 4);
        QTest::newRow("png") << Magick({"-size", "7x2", "xc:white"}, "plain.png") << QSize(7, 2);
    }

    void stillPicturesGetNoThread() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        CPictureEx picture;
        QVERIFY(picture.Load(bytes));
        QCOMPARE(picture.PictureSize(), size);
        QCOMPARE(picture.size(), size);
        // Even a GIF reports no frames when it holds a single one; frames are listed for
        // animations only.
        QCOMPARE(picture.FrameCount(), 0);
        // True means the picture is drawn and done; an animation returns false because its thread
        // does the drawing.
        QVERIFY(picture.Draw());
        QVERIFY(!picture.IsPlaying());
        const QImage canvas = picture.CanvasSnapshot();
        QCOMPARE(canvas.size(), size);
    }

    void badFilesLoadNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray gif = DelayGif();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << Bytes("\x13\x37 not a picture at all");
        QTest::newRow("gif signature, table missing") << Bytes("GIF89a\x04\x00\x04\x00\xff\x00");
        QTest::newRow("cut in the screen descriptor") << gif.left(9);
        // Keeps the 10 bytes of the first image descriptor, which starts with the comma, and two
        // more, so no frame is complete.
        QTest::newRow("cut in the first frame") << gif.left(gif.indexOf(',') + 12);
        QTest::newRow("png cut short") << Magick({"-size", "7x2", "xc:white"}, "p.png").left(40);
        // The image itself is a complete 1x1, but the screen claims 65535 by 65535 pixels. At four
        // bytes a pixel such a canvas would take about 17 GB.
        QTest::newRow("huge logical screen") << Bytes(
            "GIF89a\xff\xff\xff\xff\x00\x00\x00"
            "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;");
    }

    void badFilesLoadNothing() {
        QFETCH(QByteArray, bytes);
        CPictureEx picture;
        QVERIFY(!picture.Load(bytes));
        QVERIFY(!picture.IsLoaded());
        // False is also what an animation returns, so IsPlaying has to be checked as well.
        QVERIFY(!picture.Draw());
        QVERIFY(!picture.IsPlaying());
        picture.repaint();  // painting an empty control is harmless
    }

    void missingFileLoadsNothing() {
        QTemporaryDir folder;
        CPictureEx picture;
        QVERIFY(!picture.Load(folder.filePath("absent.gif")));
        QVERIFY(!picture.IsLoaded());
    }

    // A file cut after whole frames still plays those frames.
    void framesBeforeACutStillPlay() {
        const QByteArray gif = DelayGif();
        // Each search starts one byte after the previous match, so the outermost one finds the
        // third control extension.
        const int thirdFrame =
            gif.indexOf("\x21\xf9", gif.indexOf("\x21\xf9", gif.indexOf("\x21\xf9") + 1) + 1);
        QVERIFY(thirdFrame > 0);
        CPictureEx picture;
        // Leaves two whole frames and the first four bytes of the third one's control extension.
        QVERIFY(picture.Load(gif.left(thirdFrame + 4)));
        QCOMPARE(picture.FrameCount(), 2);
    }

    void playsOnItsThreadAndUnloadEndsIt() {
        CPictureEx picture;
        QVERIFY(picture.Load(DelayGif()));
        picture.show();
        QVERIFY(!picture.Draw());  // animated: the thread draws
        QVERIFY(picture.IsPlaying());
        // The frames come from another thread, so this polls with the event loop running instead
        // of trusting a fixed wait.
        QTRY_VERIFY(picture.FramesShown() >= 2);
        picture.Unload();
        QVERIFY(!picture.IsPlaying());
        QVERIFY(!picture.IsLoaded());
        QVERIFY(picture.CanvasSnapshot().isNull());
        const int shown = picture.FramesShown();
        // The event loop runs during the wait, so a frame that still arrived after the unload
        // would raise the count.
        QTest::qWait(30);
        QCOMPARE(picture.FramesShown(), shown);
    }

    void stopKeepsThePictureAndDrawRestarts() {
        CPictureEx picture;
        QVERIFY(picture.Load(DelayGif()));
        // This control was never shown, yet Draw is expected to start it; the pause in
        // pausesWhileHidden follows the hiding of a window that was visible.
        picture.Draw();
        QTRY_VERIFY(picture.FramesShown() >= 1);
        picture.Stop();
        QVERIFY(!picture.IsPlaying());
        QVERIFY(picture.IsLoaded());
        // Unlike Unload, Stop keeps the data and the canvas, so the next Draw needs no new Load.
        QVERIFY(!picture.CanvasSnapshot().isNull());
        picture.Draw();
        QVERIFY(picture.IsPlaying());
    }

    // Nobody sees a hidden window's frames: the play pauses with it, also when asked for while
    // hidden, and goes on when it shows; a stop while hidden stays a stop.
    void pausesWhileHidden() {
        QWidget window;
        auto* picture = new CPictureEx(&window);
        QVERIFY(picture->Load(DelayGif()));
        window.show();
        picture->Draw();
        QTRY_VERIFY(picture->FramesShown() >= 1);
        window.hide();
        QVERIFY(!picture->IsPlaying());
        // Being paused is what separates this from a stop: the play is remembered and goes on at
        // the next show.
        QVERIFY(picture->IsPaused());
        const int shown = picture->FramesShown();
        QTest::qWait(60);
        QCOMPARE(picture->FramesShown(), shown);
        window.show();
        QVERIFY(picture->IsPlaying());
        QTRY_VERIFY(picture->FramesShown() > shown);

        window.hide();
        // Cancels the remembered play, so the show below must not bring it back.
        picture->Stop();
        window.show();
        QVERIFY(!picture->IsPlaying());
        window.hide();
        // Asked for while hidden, the play only becomes pending; the thread starts when the window
        // shows.
        QVERIFY(!picture->Draw());
        QVERIFY(!picture->IsPlaying());
        window.show();
        QVERIFY(picture->IsPlaying());
    }

    // Destroying a playing control, and loading anew while one plays, end the thread first.
    void reloadAndDestroyWhilePlaying() {
        auto picture = std::make_unique<CPictureEx>();
        QVERIFY(picture->Load(DelayGif()));
        picture->Draw();
        QTRY_VERIFY(picture->FramesShown() >= 1);
        QVERIFY(picture->Load(DisposalGif()));
        // Loading ends the old play and does not start the new picture, so Draw has to be called
        // again.
        QVERIFY(!picture->IsPlaying());
        QCOMPARE(picture->FrameCount(), 3);
        picture->Draw();
        QTRY_VERIFY(picture->FramesShown() >= 1);
        // Destroys the control with its thread still running; the test passes if this returns
        // without a crash or a hang.
        picture.reset();
    }

    void paintsTheCanvas() {
        CPictureEx picture;
        QVERIFY(picture.Load(Magick({"-size", "6x4", "xc:blue"}, "still.png")));
        // A still picture reaches the canvas in this call, so the grab needs no waiting.
        picture.Draw();
        const QImage shown = picture.grab().toImage();
        QCOMPARE(Rgb(shown, 3, 2), Rgb(Qt::blue));
    }
};

ORVIX_QTEST(PictureTest)
#include "PictureTest.moc"
