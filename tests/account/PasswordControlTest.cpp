// The password control and its on-screen keyboard, driven with the mouse and keys offscreen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>
#include <set>

#include "FakeKeys.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/CPasswordKeyboard.h"
#include "ui/account/CapsLock.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/SkinFiles.h"

using account::KeyId;

namespace {

// Gives each test a shown window with one password control in it, and helpers that turn a
// character into a click on the right key of its on-screen keyboard.
class PasswordControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 300);
        control_ = new CPasswordControl(window_.get(), 1005, QRect(96, 174, 185, 30), &keys_);
        window_->show();
        // Focus and mouse events need a window that is really on screen, so a test does not start
        // before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    QLineEdit* Edit() const { return control_->Edit(); }
    CPasswordKeyboard* Keyboard() const { return control_->Keyboard(); }
    // Copies the buffer as a C string, up to its first zero byte, without calling ReadPassword,
    // which would clear m_bTyped.
    std::string Buffer() const { return control_->m_szPassword; }

    // The key that shows a character (plain or shifted) under the keyboard's own offsets.
    KeyId KeyFor(char character) const {
        // The row offsets differ from one keyboard to the next, so where a character sits has to
        // be searched for and cannot be written down as a constant. Matching both forms lets '~'
        // find the key that types '`' when Shift is off.
        const auto& offsets = Keyboard()->Model().Offsets();
        for (int row = 0; row < account::kKeyRows; ++row) {
            for (int column = 0; column < account::kRowLengths[row]; ++column) {
                if (account::KeyCharacter(offsets, row, column, false) == character ||
                    account::KeyCharacter(offsets, row, column, true) == character) {
                    return {row, column};
                }
            }
        }
        // A character that is on none of the keys gives a default KeyId.
        return {};
    }

    // Key rectangles are in the keyboard's client coordinates; ToWidget moves them to widget
    // coordinates, which the mouse functions expect.
    QPoint Centre(KeyId key) const {
        return Keyboard()->ToWidget(Keyboard()->Model().Layout().KeyRect(key).center());
    }

    void Click(KeyId key) { QTest::mouseClick(Keyboard(), Qt::LeftButton, {}, Centre(key)); }
    void Click(char character) { Click(KeyFor(character)); }

    // Declared before window_ so that it is destroyed after it: the control holds a pointer to
    // this object.
    FakeKeys keys_;
    std::unique_ptr<QWidget> window_;
    // Not deleted here; the control is a child of window_ and goes with it.
    CPasswordControl* control_ = nullptr;
};

const KeyId kBackspace{account::kSpecialRow, account::kBackspaceKey};
const KeyId kShift{account::kSpecialRow, account::kShiftKey};
const KeyId kCaps{account::kSpecialRow, account::kCapsKey};
const KeyId kClose{account::kSpecialRow, account::kCloseKey};

TEST_F(PasswordControlTest, SetsUpOverItsField) {
    // Position and width are those passed in, but the height of 30 becomes 24.
    EXPECT_EQ(control_->geometry(), QRect(96, 174, 185, 24));
    EXPECT_EQ(Edit()->geometry(), QRect(5, 5, 156, 12));
    EXPECT_EQ(Edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control_->KeyboardButton()->pos(), QPoint(179, 4));
    EXPECT_FALSE(control_->m_bTyped);
    EXPECT_FALSE(control_->m_bPreset);
}

TEST_F(PasswordControlTest, SetPasswordMasksThePresetAndCutsIt) {
    struct Case {
        // What the field displays and what the password holds are separate: a non-empty preset
        // shows eight asterisks whatever its length, so "a" and a text of 40 look the same, while
        // the kept text is cut at 32 characters.
        std::string text, shown, kept;
    };
    const std::string longText(40, 'x');
    const Case cases[] = {
        {"*********", "********", "*********"},
        {"a", "********", "a"},
        {longText, "********", longText.substr(0, 32)},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Typing first sets m_bTyped, so the check below proves that SetPassword clears it. The
        // empty preset has to clear the field and still counts as a preset.
        QTest::keyClicks(Edit(), "typed");
        control_->SetPassword(c.text);
        EXPECT_EQ(Edit()->text().toStdString(), c.shown) << c.text;
        EXPECT_FALSE(control_->m_bTyped) << c.text;
        EXPECT_TRUE(control_->m_bPreset) << c.text;
        EXPECT_EQ(Buffer(), c.kept);
        EXPECT_EQ(control_->ReadPassword(), c.kept);
    }
}

// The field and the password it gives count characters alike, and never cut one in two.
TEST_F(PasswordControlTest, ThirtyTwoCharactersOnScreenAndInThePassword) {
    const QString chinese(QChar(u'密'));
    const QString wide = QString::fromUtf8("\U0001F511");  // two UTF-16 units, four bytes
    for (const QString& character : {QString("a"), chinese, wide}) {
        Edit()->clear();
        for (int i = 0; i < 40; ++i) {
            // The text travels in one key event, so both UTF-16 units of the wide character arrive
            // together. Forty events are sent against a limit of 32.
            QTest::sendKeyEvent(QTest::Click, Edit(), Qt::Key_unknown, character, Qt::NoModifier);
        }
        // The limit counts characters, not units or bytes: for the wide character 32 of them are
        // 64 UTF-16 units and 128 bytes.
        const QString expected = character.repeated(32);
        EXPECT_EQ(Edit()->text(), expected) << character.toStdString();
        EXPECT_EQ(control_->ReadPassword(), expected.toStdString()) << character.toStdString();
    }
    const std::string preset = QString(chinese.repeated(40)).toStdString();
    control_->SetPassword(preset);
    EXPECT_EQ(Buffer(), chinese.repeated(32).toStdString());
    // The Chinese character is the 32nd and is kept whole, although the text then takes 34 bytes;
    // "b" is the 33rd and is dropped.
    control_->SetPassword(std::string(31, 'a') + "密b");
    EXPECT_EQ(Buffer(), std::string(31, 'a') + "密");
}

TEST_F(PasswordControlTest, TypingIsReadOnceAndForgottenAfterTheAttempt) {
    QSignalSpy commands(control_, &CPasswordControl::Command);
    control_->SetPassword("*********");
    QTest::keyClicks(Edit(), "pw1");
    EXPECT_TRUE(control_->m_bTyped);
    EXPECT_FALSE(control_->m_bPreset);
    ASSERT_EQ(commands.size(), 4);  // the preset, then three keys
    EXPECT_EQ(commands.last(), (QList<QVariant>{1005, CPasswordControl::kEditChangeCode}));

    // The mask is ordinary text in the edit and typing continues after it. Nine asterisks were
    // preset, eight are displayed, and the result is those eight plus "pw1".
    EXPECT_EQ(control_->ReadPassword(), "********pw1");
    EXPECT_FALSE(control_->m_bTyped);
    control_->ForgetPassword();
    // The whole array is compared, not just the string, so bytes left behind after the terminator
    // would be noticed too.
    const char zeros[sizeof control_->m_szPassword] = {};
    EXPECT_EQ(std::memcmp(control_->m_szPassword, zeros, sizeof zeros), 0);
    EXPECT_FALSE(control_->m_bTyped) << "the wipe does not make the next attempt a typed one";
    // The field still shows the typed text, so the next read takes it from there again.
    EXPECT_EQ(control_->ReadPassword(), "********pw1");

    // A preset is the owner's, not the player's: it stays.
    control_->SetPassword("*********");
    control_->ForgetPassword();
    EXPECT_EQ(control_->ReadPassword(), "*********");
}

TEST_F(PasswordControlTest, KeyboardOpensUnderTheFieldAndDropsThePreset) {
    control_->SetPassword("*********");
    control_->ShowKeyboard();
    EXPECT_TRUE(Keyboard()->isVisible());
    // The keyboard is placed in screen coordinates, its top left corner at the control's bottom
    // left corner.
    EXPECT_EQ(Keyboard()->pos(), control_->mapToGlobal(QPoint(0, control_->height())));
    EXPECT_EQ(Keyboard()->size(), QSize(392, 123));
    EXPECT_TRUE(Edit()->text().isEmpty());
    // Opening counts as typing before any key is pressed, since the preset has been thrown away
    // and the field is now the player's.
    EXPECT_TRUE(control_->m_bTyped);
    EXPECT_FALSE(control_->m_bPreset);
}

TEST_F(PasswordControlTest, KeysTypeIntoTheEdit) {
    control_->ShowKeyboard();
    QSignalSpy typed(Keyboard(), &CPasswordKeyboard::Typed);
    Click('a');
    // A clicked Shift lasts for one character: 'b' comes out as "B" and the next key as a plain
    // "7". Backspace removes that 7, and the key found for '~' gives its unshifted '`'.
    Click(kShift);
    Click('b');
    Click('7');
    Click(kBackspace);  // one character, not the whole field
    Click('~');
    EXPECT_EQ(Edit()->text(), "aB`");
    // Counts a, B, 7, Backspace and '`'; the click on Shift emits nothing.
    EXPECT_EQ(typed.size(), 5);
    EXPECT_TRUE(control_->m_bTyped);

    // Pressed on one key, released on another: nothing.
    QTest::mousePress(Keyboard(), Qt::LeftButton, {}, Centre(KeyFor('c')));
    QTest::mouseRelease(Keyboard(), Qt::LeftButton, {}, Centre(KeyFor('d')));
    QTest::mousePress(Keyboard(), Qt::LeftButton, {}, Centre(kShift));
    QTest::mouseRelease(Keyboard(), Qt::LeftButton, {}, Centre(kCaps));
    EXPECT_EQ(Edit()->text(), "aB`");
    EXPECT_FALSE(Keyboard()->Model().shift);
    EXPECT_FALSE(Keyboard()->Model().caps);
}

// A keyboard hidden between press and release comes back with no key held.
TEST_F(PasswordControlTest, ReopeningForgetsAKeyHeldWhenItClosed) {
    control_->ShowKeyboard();
    QTest::mousePress(Keyboard(), Qt::LeftButton, {}, Centre(KeyFor('c')));
    Keyboard()->hide();
    control_->ShowKeyboard();
    EXPECT_FALSE(Keyboard()->Model().Pressed());
    EXPECT_FALSE(Keyboard()->Model().Hot().IsKey());
    // A press left over from before the keyboard was hidden would disturb this click; the field
    // has to hold "d" and no "c".
    Click('d');
    EXPECT_EQ(Edit()->text(), "d");
}

TEST_F(PasswordControlTest, HeldShiftOutlivesTheCharacter) {
    control_->ShowKeyboard();
    // The fake's state and the key event change together, as they would with a real key.
    keys_.shift = true;
    QTest::keyPress(Keyboard(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(Keyboard()->Model().shift);
    Click('q');
    // A clicked Shift would have dropped after this character; the held one stays until its
    // release, so the two clicks give "Q" and then "q".
    EXPECT_TRUE(Keyboard()->Model().shift);
    keys_.shift = false;
    QTest::keyRelease(Keyboard(), Qt::Key_Shift);
    EXPECT_FALSE(Keyboard()->Model().shift);
    Click('q');
    EXPECT_EQ(Edit()->text(), "Qq");
}

// With XTest the system's Caps Lock toggles and the keyboard follows it; without, the keyboard
// keeps a Caps state of its own.
TEST_F(PasswordControlTest, CapsLockWithAndWithoutTheSystem) {
    struct Case {
        bool injectable;
        std::optional<bool> systemCaps;
        int presses;
    };
    // Either the system can be asked and takes one injected press, or it has no Caps state to
    // report and receives none. What gets typed must be the same in both.
    const Case cases[] = {{true, false, 1}, {false, std::nullopt, 0}};
    for (const Case& c : cases) {
        // Assigned in place, because the control keeps the address of keys_ from SetUp.
        keys_ = FakeKeys();
        keys_.injectable = c.injectable;
        keys_.caps = c.systemCaps;
        Edit()->clear();
        // Hidden and shown again so that the keyboard opens under the new fake state, with Caps
        // off as the next assertion requires.
        Keyboard()->hide();
        control_->ShowKeyboard();
        ASSERT_FALSE(Keyboard()->Model().caps);
        Click(kCaps);
        EXPECT_TRUE(Keyboard()->Model().caps);
        EXPECT_EQ(keys_.capsPresses, c.presses);
        Click('m');
        Click('5');
        Click(kShift);
        Click('m');
        // Caps Lock affects letters and not digits, and Shift cancels it: "M", then "5", then a
        // lower case "m".
        EXPECT_EQ(Edit()->text(), "M5m") << c.injectable;
        Click(kCaps);
        EXPECT_FALSE(Keyboard()->Model().caps);
    }
    // The physical Caps Lock key: the keyboard reads the system's state.
    keys_.caps = true;
    QTest::keyClick(Keyboard(), Qt::Key_CapsLock);
    EXPECT_TRUE(Keyboard()->Model().caps);
    EXPECT_EQ(Edit()->text(), "M5m");  // physical keys never reach the field through it
}

// Tool windows count as active along with their owner, so wait for the focus window itself.
bool WaitForFocus(QWidget* window) {
    // Gives false on timeout, so callers assert on it. Call it once the window has been shown:
    // before that windowHandle() can be null, which would match an application with no focus
    // window at all.
    return QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

TEST_F(PasswordControlTest, WindowEndsOnFocusLossOrCloseAndComesBackTheSame) {
    control_->ShowKeyboard();
    ASSERT_TRUE(WaitForFocus(Keyboard()));
    // Remembered to show that one keyboard keeps its offsets when it is reopened; new ones are
    // drawn for each new keyboard.
    const account::RowOffsets offsets = Keyboard()->Model().Offsets();
    window_->activateWindow();
    ASSERT_TRUE(WaitForFocus(window_.get()));
    EXPECT_FALSE(Keyboard()->isVisible());

    control_->ShowKeyboard();
    ASSERT_TRUE(WaitForFocus(Keyboard()));
    EXPECT_EQ(Keyboard()->Model().Offsets(), offsets);
    Click(kClose);
    EXPECT_FALSE(Keyboard()->isVisible());
    ASSERT_TRUE(WaitForFocus(window_.get()));
    // Closing by the key hands the focus back to the password field, not merely to the window.
    EXPECT_EQ(QApplication::focusWidget(), Edit());
}

// Assistive technology finds each key by what it types now and presses it as a click would; the
// field itself says it holds a password and hands out none of it.
TEST_F(PasswordControlTest, KeysAreNamedByTheirCharactersAndPressable) {
    control_->ShowKeyboard();
    QAccessibleInterface* keyboard = QAccessible::queryAccessibleInterface(Keyboard());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->text(QAccessible::Name), "软键盘");
    ASSERT_EQ(keyboard->childCount(), account::kKeyCount);
    const auto nameOf = [keyboard](KeyId key) {
        return keyboard->child(account::IndexOfKey(key))->text(QAccessible::Name);
    };
    for (int index = 0; index < account::kKeyCount; ++index) {
        QAccessibleInterface* key = keyboard->child(index);
        EXPECT_EQ(key->role(), QAccessible::Button);
        EXPECT_EQ(keyboard->indexOfChild(key), index);
        const KeyId id = account::KeyByIndex(index);
        // Character keys are named by what they would type at this moment; the keys of the special
        // row have fixed names, checked after the loop.
        if (id.row < account::kKeyRows) {
            EXPECT_EQ(key->text(QAccessible::Name),
                      QString(QLatin1Char(Keyboard()->Model().ActiveCharacter(id.row, id.column))));
        }
        // childAt takes screen coordinates, so the centre is mapped from the widget first.
        const QPoint centre = Keyboard()->mapToGlobal(Centre(id));
        EXPECT_EQ(keyboard->childAt(centre.x(), centre.y()), key) << index;
    }
    EXPECT_EQ(nameOf(kBackspace), "退格");
    EXPECT_EQ(nameOf(kShift), "Shift");
    EXPECT_EQ(nameOf(kCaps), "Caps Lock");
    EXPECT_EQ(nameOf(kClose), "关闭");

    const auto press = [keyboard](KeyId key) {
        QAccessibleInterface* child = keyboard->child(account::IndexOfKey(key));
        child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // Read before Shift is pressed, because the name changes with it. KeyFor still finds the same
    // key afterwards, as it matches either form.
    const QString plain = nameOf(KeyFor('a'));
    press(KeyFor('a'));
    press(kShift);
    EXPECT_TRUE(keyboard->child(account::IndexOfKey(kShift))->state().checked);
    EXPECT_EQ(nameOf(KeyFor('a')), "A");  // the names follow Shift
    press(KeyFor('a'));
    EXPECT_EQ(Edit()->text(), plain + "A");

    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Edit());
    EXPECT_TRUE(field->state().passwordEdit);
    // The field holds "aA" by now, so an 'a' in its value or name would be part of the password.
    EXPECT_FALSE(field->text(QAccessible::Value).contains('a'));
    EXPECT_FALSE(field->text(QAccessible::Name).contains('a'));
    ASSERT_NE(field->textInterface(), nullptr);
    EXPECT_TRUE(field->textInterface()->text(0, 2).isEmpty());

    press(kClose);
    EXPECT_FALSE(Keyboard()->isVisible());
}

TEST_F(PasswordControlTest, EscapeClosesTheKeyboard) {
    control_->ShowKeyboard();
    ASSERT_TRUE(WaitForFocus(Keyboard()));
    QTest::keyClick(Keyboard(), Qt::Key_Escape);
    EXPECT_FALSE(Keyboard()->isVisible());
    ASSERT_TRUE(WaitForFocus(window_.get()));
    EXPECT_EQ(QApplication::focusWidget(), Edit());
}

TEST_F(PasswordControlTest, EveryKeyboardDrawsItsOwnOffsets) {
    std::set<account::RowOffsets> seen;
    for (int i = 0; i < 10; ++i) {
        // Built and destroyed in each round, so the ten keyboards exist one after another.
        CPasswordControl other(window_.get(), 1009, QRect(0, 0, 185, 30), &keys_);
        seen.insert(other.Keyboard()->Model().Offsets());
    }
    // Two draws may coincide, so the test asks for more than one distinct result and not for ten.
    EXPECT_GT(seen.size(), 1u);
}

// Pixels away from the labels: the background, an idle key's normal cell and a latched Shift's
// pressed cell come straight from their strips.
TEST_F(PasswordControlTest, PaintsFromTheKeyboardStrips) {
    const QString folder = skin::ProgramFolder();
    const QImage background(skin::ResourceFile(folder, skin::ResourceKind::Bitmap, 181));
    const QImage keys(skin::ResourceFile(folder, skin::ResourceKind::Bitmap, 178));
    const QImage shiftCaps(skin::ResourceFile(folder, skin::ResourceKind::Bitmap, 179));
    ASSERT_FALSE(background.isNull());
    control_->ShowKeyboard();
    Click(kShift);
    // Moves the pointer off the keys, since a key under it could be drawn from a different cell
    // than its idle or latched one.
    QTest::mouseMove(Keyboard(), Keyboard()->ToWidget({200, 118}));
    ASSERT_FALSE(Keyboard()->Model().Hot().IsKey());
    const QImage shot = Keyboard()->grab().toImage();
    const account::KeyboardLayout& layout = Keyboard()->Model().Layout();
    // Widget coordinates serve directly as image pixels here, which holds at a device pixel ratio
    // of 1.
    const auto at = [&](QPoint client) { return shot.pixel(Keyboard()->ToWidget(client)); };
    EXPECT_EQ(at({200, 118}), background.pixel(200, 118));
    const QPoint key = layout.CharacterKey(3, 5).topLeft();
    EXPECT_EQ(at(key + QPoint(12, 1)), keys.pixel(12, 1));
    const QPoint shift = layout.Shift().topLeft();
    // The cells of this strip are 39 pixels wide and the pressed one is the third, so x is 2 * 39
    // + 20 = 98. The idle Caps key below uses the first cell, at x = 20.
    EXPECT_EQ(at(shift + QPoint(20, 22)), shiftCaps.pixel(2 * 39 + 20, 22));
    const QPoint caps = layout.Caps().topLeft();
    EXPECT_EQ(at(caps + QPoint(20, 22)), shiftCaps.pixel(20, 22));
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::white));  // the frame
}

}  // namespace

namespace {

// The real keyboard layer: under X it toggles the server's Caps Lock through XTest; elsewhere
// it admits that it cannot.
TEST(PlatformKeys, CapsLockThroughTheSystem) {
    account::SystemKeys& keys = account::PlatformKeys();
    const std::optional<bool> before = keys.CapsLockOn();
    if (QGuiApplication::platformName() != "xcb") {
        EXPECT_FALSE(before.has_value());
        EXPECT_FALSE(keys.PressCapsLock());
        GTEST_SKIP() << "no X display";
    }
    ASSERT_TRUE(before.has_value());
    // Pressed twice so that the display's real Caps Lock ends as it began. The check in between is
    // an EXPECT, so a wrong state there does not skip the second press.
    ASSERT_TRUE(keys.PressCapsLock());
    EXPECT_EQ(keys.CapsLockOn(), !*before);
    ASSERT_TRUE(keys.PressCapsLock());
    EXPECT_EQ(keys.CapsLockOn(), *before);
    EXPECT_FALSE(keys.ShiftDown());
}

}  // namespace
