// The notice toast as a real window: one at a time, its corner, its texts, and what the pointer
// does on it.
#include <gtest/gtest.h>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Shell.h"
#include "session/NoticeRules.h"
#include "ui/main/NoticeToast.h"
#include "ui/main/NoticeWindow.h"
#include "ui/skin/SkinFiles.h"

using namespace session;

namespace {

// Runs a real NoticeWindow with the process's address opener replaced, so a click on a toast ends
// up in a list and no browser starts.
class NoticeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener holds this fixture's address, so TearDown has to reset it before the fixture
        // is destroyed.
        platform::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        notices.SetSkin(QImage(skin::ResourceFile(skin::ResourceKind::Bitmap, 155)));
    }
    void TearDown() override { platform::SetUrlOpener(nullptr); }

    // Create comes first because SetTexts fails without a window. Returns nullptr when Create
    // refuses, which it does while an earlier toast is still open.
    NoticeToast* Open(const QString& link = QStringLiteral("http://127.0.0.1/pages/news?id=1")) {
        if (!notices.Create(QStringLiteral("新服开启"))) {
            return nullptr;
        }
        notices.SetTexts(QStringLiteral("新服开启"), QStringLiteral("今晚八点开启"), link);
        notices.Show();
        // EXPECT and not ASSERT: a fatal check can't be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(notices.Toast()));
        return notices.Toast();
    }
    // A closed toast may be let go only once events have run, so this polls Toast() with the event
    // loop turning, for up to five seconds.
    bool WaitClosed() {
        return QTest::qWaitFor([this] { return notices.Toast() == nullptr; }, 5000);
    }

    NoticeWindow notices;
    // Every address handed to the platform's opener, in order; empty means that no click led
    // anywhere.
    std::vector<std::string> opened;
};

// The id doubles as the index into NoticeItems(), so the two must stay in the same order. The
// point is in the toast's own coordinates, as QTest's mouse calls expect.
QPoint Centre(int id) {
    const NoticeRect r = NoticeItems()[id].rect;
    return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST_F(NoticeWindowTest, OneToastAtATimeAtTheWorkAreasCorner) {
    EXPECT_FALSE(notices.SetTexts("t", "b", "l")) << "no window yet";
    NoticeToast* toast = Open();
    ASSERT_NE(toast, nullptr);
    // The refused Create must also leave the open toast alone, which the title check below
    // confirms.
    EXPECT_FALSE(notices.Create(QStringLiteral("second"))) << "a second notice is dropped";
    EXPECT_EQ(toast->windowTitle(), "新服开启");

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's right() and bottom() are the last pixel inside. On an 800 x 600 area right() is 799,
    // so the toast starts at 550 and its 250 pixels end at 799, flush with the edge.
    EXPECT_EQ(toast->geometry(), QRect(area.right() - 249, area.bottom() - 179, 250, 180));
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(toast->mask().contains(QPoint(0, 0))) << "rounded corners";
    EXPECT_TRUE(toast->mask().contains(QPoint(3, 3)));

    // Closing is not following the link: the toast goes and nothing is opened.
    QTest::mouseClick(toast, Qt::LeftButton, {}, Centre(kNoticeClose));
    ASSERT_TRUE(WaitClosed());
    EXPECT_TRUE(opened.empty());
    ASSERT_NE(Open(), nullptr) << "the next notice shows once the first is closed";
}

TEST_F(NoticeWindowTest, ThePlayersWindowKeepsTheFocus) {
    if (QGuiApplication::platformName() == "offscreen") {
        GTEST_SKIP() << "the offscreen platform activates every window it shows";
    }
    QWidget player;
    player.setWindowTitle(QStringLiteral("player"));
    player.show();
    player.activateWindow();
    // The player's window has to be active before the toast shows, or the checks below could not
    // tell whether the focus was taken.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&player));
    NoticeToast* toast = Open();
    ASSERT_NE(toast, nullptr);
    // Lets a pending change of activation arrive before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &player) << "on showing";
    // This point lies on none of the toast's items, so the click neither opens the link nor closes
    // the toast.
    QTest::mouseClick(toast, Qt::LeftButton, {}, QPoint(100, 150));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &player);
}

// What an X window manager reads of a window: its atoms under `property`, empty when unset.
std::vector<std::string> AtomNames(xcb_connection_t* c, xcb_window_t window, const char* property) {
    // Turns a name into the server's number for it. The 0 asks the server to create an unknown
    // atom, and a failed request gives XCB_ATOM_NONE. xcb replies are allocated with malloc and
    // belong to the caller, hence the free deleter here and below.
    const auto intern = [c](const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    // Reads without deleting the property. The length counts 32-bit units, so at most 64 atoms
    // come back.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, intern(property), XCB_ATOM_ANY, 0, 64), nullptr),
        &std::free);
    std::vector<std::string> names;
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return names;
    }
    // A property of another type, such as a window id in WM_TRANSIENT_FOR, has no atom names to
    // list; the marker keeps it distinct from an unset one.
    if (reply->type != XCB_ATOM_ATOM) {
        return {"(set)"};
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four, so 8 bytes are two atoms.
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr), &std::free);
        if (name) {
            // The name in the reply has no terminating zero, so its length must be passed along.
            names.emplace_back(xcb_get_atom_name_name(name.get()),
                               xcb_get_atom_name_name_length(name.get()));
        }
    }
    return names;
}

// An ordinary popup: a full-screen game is not kept under it, no window of the launcher holds it
// above itself, and it takes no focus.
TEST_F(NoticeWindowTest, AnOrdinaryWindowThatTakesNoFocus) {
    NoticeToast* toast = Open();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Null when the application does not run on X11, so it is tested before use.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || x11 == nullptr) {
        GTEST_SKIP() << "what a window manager reads needs an X server";
    }
    // The connection belongs to Qt and must not be closed here. Calling winId() makes sure that a
    // native window exists to ask about.
    xcb_connection_t* c = x11->connection();
    const auto window = static_cast<xcb_window_t>(toast->winId());
    for (const std::string& state : AtomNames(c, window, "_NET_WM_STATE")) {
        EXPECT_TRUE(state != "_NET_WM_STATE_ABOVE" && state != "_NET_WM_STATE_STAYS_ON_TOP")
            << state;
    }
    EXPECT_TRUE(AtomNames(c, window, "WM_TRANSIENT_FOR").empty())
        << "a transient of the launcher is kept above its windows, and Weston places it itself";
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> hints(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr),
        &std::free);
    // Two 32-bit fields, 8 bytes, are the least the next check reads: the flags and the input
    // field.
    ASSERT_TRUE(hints && xcb_get_property_value_length(hints.get()) >= 8);
    const auto* fields = static_cast<const std::uint32_t*>(xcb_get_property_value(hints.get()));
    // Bit 0 of the flags says that the input field is filled in; without it the 0 there would mean
    // nothing.
    EXPECT_TRUE((fields[0] & 1) && fields[1] == 0) << "the window manager gives it no focus";
}

TEST_F(NoticeWindowTest, LongTextsEndInAnEllipsisAndStayPlainText) {
    NoticeToast* toast = Open();
    ASSERT_NE(toast, nullptr);
    const QString longTitle = QString(QStringLiteral("新服开启今晚八点")).repeated(8);
    const QString markup = QStringLiteral("<b>粗体</b> &amp; <a href='x'>链接</a>");
    notices.SetTexts(longTitle, markup, QString());
    // The window title is set apart from the texts, so that the caption line is too long as well
    // as the title line.
    toast->setWindowTitle(longTitle);
    EXPECT_TRUE(toast->TitleLine().endsWith(QChar(0x2026))) << toast->TitleLine().toStdString();
    EXPECT_TRUE(toast->CaptionLine().endsWith(QChar(0x2026)));
    // Wrapping may drop or move spaces, so both sides are compared without them. The tags and
    // "&amp;" must come back unchanged, which shows that the body isn't read as rich text.
    EXPECT_EQ(toast->BodyLines().join(QString()).remove(' '), QString(markup).remove(' '));

    // 8 characters repeated 60 times make 480, far more than the body can show.
    notices.SetTexts(QStringLiteral("t"), QString(QStringLiteral("很长的公告正文。")).repeated(60),
                     QString());
    const QStringList lines = toast->BodyLines();
    ASSERT_GT(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
    EXPECT_LE(lines.size() * QFontMetrics(toast->font()).lineSpacing(), 94 + 20);
}

// The body's own line breaks start new lines, empty ones included; lines beyond the body's
// height end the last one that fits with an ellipsis.
TEST_F(NoticeWindowTest, TheBodyKeepsItsLineBreaks) {
    NoticeToast* toast = Open();
    ASSERT_NE(toast, nullptr);
    // "\r\n" counts as one break and a lone "\r" as one too, so the second case gives three lines
    // with no empty one between them.
    const struct {
        const char* body;
        QStringList lines;
    } cases[] = {
        {"今晚八点开启\n双线1服", {"今晚八点开启", "双线1服"}},
        {"first\r\nsecond\rthird", {"first", "second", "third"}},
        {"above\n\nbelow", {"above", "", "below"}},
    };
    for (const auto& c : cases) {
        notices.SetTexts(QStringLiteral("t"), QString::fromUtf8(c.body), QString());
        EXPECT_EQ(toast->BodyLines(), c.lines) << c.body;
    }

    notices.SetTexts(QStringLiteral("t"), QStringLiteral("line\n").repeated(20), QString());
    const QStringList lines = toast->BodyLines();
    QFont bodyFont = toast->font();
    bodyFont.setPixelSize(12);  // the toast's text size
    // Whole lines only: a body 90 pixels high with a line spacing of 16 would hold 90 / 16 = 5
    // lines, and the rest is left blank.
    EXPECT_EQ(lines.size(),
              NoticeItems()[kNoticeBody].rect.height / QFontMetrics(bodyFont).lineSpacing());
    EXPECT_EQ(lines.front(), "line");
    // The last visible line is itself short; the ellipsis stands for the lines that did not fit.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
}

// A pointer story on a real toast and what must follow.
struct PointerStory {
    // Shown when a check fails, to tell which story it was.
    const char* name;
    QPoint press, release;
    const char* link;
    // Whether the link must reach the address opener; closes is separate, because a refused link
    // still ends the notice.
    bool opens;
    bool closes;
};

TEST_F(NoticeWindowTest, PointerStories) {
    const QPoint outside(100, 170);
    // An item acts only when press and release both fall on it. Title, body and link then follow
    // the address, yet only the http ones here are opened: the empty, script and file links close
    // the toast and open nothing.
    const PointerStory stories[] = {
        {"title pressed, released outside", Centre(kNoticeTitle), outside, "http://a/1", false,
         false},
        {"close pressed, moved off, released", Centre(kNoticeClose), QPoint(150, 8), "http://a/1",
         false, false},
        {"link clicked", Centre(kNoticeLink), Centre(kNoticeLink), "http://a/1", true, true},
        {"body clicked", Centre(kNoticeBody), Centre(kNoticeBody), "http://a/1", true, true},
        {"empty link", Centre(kNoticeLink), Centre(kNoticeLink), "", false, true},
        {"script link", Centre(kNoticeTitle), Centre(kNoticeTitle), "javascript:alert(1)", false,
         true},
        {"file link", Centre(kNoticeBody), Centre(kNoticeBody), "/etc/passwd", false, true},
    };
    for (const auto& story : stories) {
        // The fixture lives through all the stories, so addresses from the one before must not be
        // counted.
        opened.clear();
        NoticeToast* toast = Open(QString::fromUtf8(story.link));
        ASSERT_NE(toast, nullptr) << story.name;
        // Separate steps and not mouseClick, because press and release may be at different points.
        QTest::mouseMove(toast, story.press);
        QTest::mousePress(toast, Qt::LeftButton, {}, story.press);
        QTest::mouseMove(toast, story.release);
        QTest::mouseRelease(toast, Qt::LeftButton, {}, story.release);
        if (story.closes) {
            EXPECT_TRUE(WaitClosed()) << story.name;
        } else {
            QCoreApplication::processEvents();  // a click would have been posted by now
            EXPECT_TRUE(notices.Toast() != nullptr && notices.Toast()->isVisible()) << story.name;
        }
        EXPECT_EQ(opened.size(), story.opens ? 1u : 0u) << story.name;
        if (story.opens && !opened.empty()) {
            EXPECT_EQ(opened[0], story.link) << story.name;
        }
        // A toast left open would make the next story's Create fail and Open return nullptr.
        if (notices.Toast() != nullptr) {
            notices.Toast()->close();
            ASSERT_TRUE(WaitClosed());
        }
    }
}

TEST_F(NoticeWindowTest, PressingOutsideTheItemsDragsTheToast) {
    NoticeToast* toast = Open();
    ASSERT_NE(toast, nullptr);
    const QPoint start = toast->pos();
    QTest::mousePress(toast, Qt::LeftButton, {}, QPoint(100, 150));
    QTest::mouseMove(toast, QPoint(70, 130));
    QTest::mouseRelease(toast, Qt::LeftButton, {}, QPoint(70, 130));
    // The pointer went from (100, 150) to (70, 130), which is (-30, -20). The release is given in
    // the coordinates of the toast after its move and must not shift it a second time.
    EXPECT_EQ(toast->pos(), start + QPoint(-30, -20));
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(notices.Toast(), nullptr);
}

// Sent straight to the toast: on a real display the server's own pointer, somewhere else, would
// report the pointer leaving meanwhile.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // A move reports no button of its own; buttons carries those held down meanwhile, which is how
    // a drag differs from hovering.
    QMouseEvent event(type, at, widget->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    // Delivered before the call returns, so the state can be checked at once and the event may
    // live on the stack.
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(NoticeWindowTest, HoverAndPressShowOnTheButtons) {
    NoticeToast* toast = Open();
    ASSERT_NE(toast, nullptr);
    Send(toast, QEvent::MouseMove, Centre(kNoticeLink), Qt::NoButton);
    EXPECT_EQ(toast->HoverItem(), kNoticeLink);
    EXPECT_EQ(toast->cursor().shape(), Qt::PointingHandCursor);
    // No release follows in this test, so the link is never activated and the press stays in force
    // for the move below.
    Send(toast, QEvent::MouseButtonPress, Centre(kNoticeLink), Qt::LeftButton);
    EXPECT_EQ(toast->PressedItem(), kNoticeLink);
    // With the link still held, the hover follows the pointer to the close button, but the hand
    // cursor gives way to the arrow.
    Send(toast, QEvent::MouseMove, Centre(kNoticeClose), Qt::LeftButton);
    EXPECT_EQ(toast->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(toast->HoverItem(), kNoticeClose);
}

}  // namespace
