/*
 * Shows a keyboard in a frameless tool window and turns clicks on it into key events for a line
 * edit. The mouse handlers pass points to model_, which tracks the key under the pointer; a
 * release, or PressKey, yields a KeyAction that Act carries out. Painting reads the same model_,
 * so a change of state needs an update() to be seen. Shift and Caps Lock are read through keys_.
 * The constructor loads the pictures early, because their sizes set the layout and with it the
 * window's size.
 */
#include "ui/account/CPasswordKeyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWindow>

#include "ui/account/CapsLock.h"
#include "ui/account/KeyboardAccessible.h"
#include "ui/skin/SkinAttributes.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"

using account::KeyAction;
using account::KeyboardLayout;
using account::KeyId;

namespace {

constexpr int kFrame = 1;
constexpr int kCells = 3;  // normal, hover, pressed
constexpr int kNormalCell = 0, kHoverCell = 1, kPressedCell = 2;
constexpr int kFontPixels = 11;  // the 8-point dialog font

enum Picture {
    kCloseStrip = 177,
    kKeyStrip = 178,
    kShiftStrip = 179,
    kBackspaceStrip = 180,
    kBackground = 181
};

QImage LoadResource(const QString& folder, int id) {
    return skin::LoadPicture(skin::ResourceFile(folder, skin::ResourceKind::Bitmap, id));
}

// A strip's cell size in logical pixels, or the fallback when the picture is missing.
QSize CellOf(const QImage& strip, QSize fallback) {
    // The cells lie side by side, so a strip of 90 by 30 logical pixels gives cells of 30 by 30; a
    // remainder of the division is dropped.
    const QSize size = skin::LogicalSize(strip);
    return strip.isNull() ? fallback : QSize(size.width() / kCells, size.height());
}

// Text whose top-left corner sits at a point, as the keyboard places its labels.
void DrawTextAt(QPainter& painter, QPoint topLeft, const QString& text, QColor colour) {
    painter.setPen(colour);
    painter.drawText(QRect(topLeft, QSize(200, 100)), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

CPasswordKeyboard::CPasswordKeyboard(QWidget* owner, QLineEdit* target, account::SystemKeys* keys,
                                     const QString& skinFolder)
    : CPasswordKeyboard(owner, target, account::DrawRowOffsets(), keys, skinFolder) {}

CPasswordKeyboard::CPasswordKeyboard(QWidget* owner, QLineEdit* target,
                                     const account::RowOffsets& offsets, account::SystemKeys* keys,
                                     const QString& skinFolder)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
      model_(offsets, KeyboardLayout()),
      keys_(keys != nullptr ? keys : &account::PlatformKeys()),
      target_(target) {
    LoadPictures(skinFolder.isEmpty() ? skin::ProgramFolder() : skinFolder);
    // Without tracking, move events would come only while a button is held, and the hover picture
    // would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);
    // Leaves room for the frame on each side: a 300 by 120 background makes a 302 by 122 window.
    // This must follow LoadPictures, which replaces the default layout with the measured one.
    setFixedSize(model_.Layout().Metrics().background + QSize(2 * kFrame, 2 * kFrame));
    setAccessibleName(QStringLiteral("软键盘"));
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &CPasswordKeyboard::OnFocusWindowChanged);
    account::MakeKeyboardAccessible(this);
}

void CPasswordKeyboard::LoadPictures(const QString& folder) {
    background_ = LoadResource(folder, kBackground);
    keyStrip_ = LoadResource(folder, kKeyStrip);
    shiftStrip_ = LoadResource(folder, kShiftStrip);
    backspaceStrip_ = LoadResource(folder, kBackspaceStrip);
    closeStrip_ = LoadResource(folder, kCloseStrip);
    // Starts from the default sizes, so a missing picture leaves its own size unchanged and the
    // keyboard can still be laid out. Caps has no strip of its own and shares Shift's.
    account::KeyboardMetrics metrics;
    metrics.key = CellOf(keyStrip_, metrics.key);
    metrics.shiftCaps = CellOf(shiftStrip_, metrics.shiftCaps);
    metrics.backspace = CellOf(backspaceStrip_, metrics.backspace);
    metrics.close = CellOf(closeStrip_, metrics.close);
    if (!background_.isNull()) {
        metrics.background = skin::LogicalSize(background_);
    }
    model_.SetLayout(KeyboardLayout(metrics));
}

QRect CPasswordKeyboard::ClientRect() const {
    return {QPoint(kFrame, kFrame), model_.Layout().Metrics().background};
}

void CPasswordKeyboard::ReadSystemState() {
    model_.shift = keys_->ShiftDown();
    // When the system gives no answer, the last known state stays.
    model_.caps = keys_->CapsLockOn().value_or(model_.caps);
    model_.OnLeave();
}

// Tool windows count as active while their owner is, so activation events would not tell us
// when a click into the dialog takes the focus away: the focus window does.
void CPasswordKeyboard::OnFocusWindowChanged(QWindow* focused) {
    if (!isVisible()) {
        return;
    }
    // Hiding waits until this window has held the focus once, because a focus change can still
    // arrive between show() and its activation and would close it at once. After that, a change to
    // another window or to none hides it.
    if (focused != nullptr && focused == windowHandle()) {
        hadFocus_ = true;
    } else if (hadFocus_) {
        hide();  // losing the focus ends the window, not the keyboard
    }
}

void CPasswordKeyboard::hideEvent(QHideEvent* event) {
    // Escape, the close key and a loss of focus all end in hide(), so clearing the flag here makes
    // the next showing wait for the focus anew.
    hadFocus_ = false;
    QWidget::hideEvent(event);
}

void CPasswordKeyboard::ShowAt(QPoint topLeft) {
    // A call while the keyboard is visible only moves it and takes the focus again; the key states
    // are kept. The position is in screen coordinates.
    if (!isVisible()) {
        ReadSystemState();
        model_.ResetPointer();  // a window hidden during a click would keep its key held
    }
    move(topLeft);
    show();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    update();
}

QPoint CPasswordKeyboard::ClientPoint(const QMouseEvent* event) const {
    // Model points start inside the frame: window point (11, 21) becomes (10, 20).
    return event->position().toPoint() - ClientRect().topLeft();
}

void CPasswordKeyboard::mouseMoveEvent(QMouseEvent* event) {
    if (model_.OnPointer(ClientPoint(event))) {
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CPasswordKeyboard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && model_.OnPress(ClientPoint(event))) {
        update();
    }
}

void CPasswordKeyboard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !model_.Pressed()) {
        return;
    }
    const KeyAction action = model_.OnRelease(ClientPoint(event), keys_->ShiftDown());
    Act(action);
    // Act may have just closed the window.
    if (isVisible()) {
        update();
    }
}

void CPasswordKeyboard::leaveEvent(QEvent* event) {
    if (model_.OnLeave()) {
        update();
    }
    QWidget::leaveEvent(event);
}

QString CPasswordKeyboard::KeyName(KeyId key) const {
    if (key.row >= 0 && key.row < account::kKeyRows) {
        return QString(QLatin1Char(model_.ActiveCharacter(key.row, key.column)));
    }
    switch (key.column) {
        case account::kBackspaceKey:
            return QStringLiteral("退格");
        case account::kShiftKey:
            return QStringLiteral("Shift");
        case account::kCapsKey:
            return QStringLiteral("Caps Lock");
        default:
            return QStringLiteral("关闭");
    }
}

// Presses a key without the pointer. It shares Act with the mouse path, so an action has the same
// effect either way.
void CPasswordKeyboard::PressKey(KeyId key) {
    Act(model_.Activate(key, keys_->ShiftDown()));
    if (isVisible()) {
        update();
    }
}

void CPasswordKeyboard::Act(const KeyAction& action) {
    switch (action.kind) {
        case KeyAction::Close:
            CloseKeyboard();
            break;
        // After a successful press the lock's state is read back, and flipped by hand only if it
        // cannot be read; after a failed one our own flag is flipped. With caps off and no
        // readable lock, both ways give on.
        case KeyAction::PressCapsLock:
            // The lock follows the system where it can be toggled; elsewhere it is our own.
            model_.caps =
                keys_->PressCapsLock() ? keys_->CapsLockOn().value_or(!model_.caps) : !model_.caps;
            break;
        case KeyAction::Type:
            SendToEdit(action.character);
            break;
        case KeyAction::ToggleShift:
        case KeyAction::None:
            break;
    }
}

// The edit takes the character as if it had been typed: its change notification runs.
void CPasswordKeyboard::SendToEdit(char character) {
    if (target_.isNull()) {
        return;
    }
    const bool backspace = character == '\b';
    // For example, 'a' is sent with key code 65, the code of 'A', and the text "a". The text
    // carries the case, so no Shift modifier is needed.
    const QChar typed = QLatin1Char(character);
    // Printable ASCII keys carry the code of their upper-case character.
    const int key = backspace ? int(Qt::Key_Backspace) : int(typed.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(typed));
    // Sent, not posted: press lives on the stack, and the edit has handled it before Typed is
    // emitted. Typed reports the key that was sent, even if the edit's validator refuses the
    // character.
    QCoreApplication::sendEvent(target_.data(), &press);
    emit Typed(character);
}

void CPasswordKeyboard::CloseKeyboard() {
    // The focus goes back before the window hides, so that the edit's window becomes active and
    // not one the system picks. That change may already hide the keyboard through
    // OnFocusWindowChanged; the hide() below then does nothing.
    if (!target_.isNull()) {
        target_->activateWindow();
        target_->setFocus(Qt::OtherFocusReason);
    }
    hide();
}

void CPasswordKeyboard::UpdateShiftFromSystem() {
    const bool shift = keys_->ShiftDown();
    if (shift != model_.shift) {
        model_.shift = shift;
        update();
    }
}

// Physical keys only change the Shift and Caps display, and Escape closes the window; nothing
// reaches the keys or the edit.
void CPasswordKeyboard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CloseKeyboard();
    } else if (event->key() == Qt::Key_CapsLock) {
        model_.caps = keys_->CapsLockOn().value_or(!model_.caps);
        update();
    } else {
        UpdateShiftFromSystem();
    }
    event->accept();
}

void CPasswordKeyboard::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) {
        UpdateShiftFromSystem();
    }
    event->accept();
}

bool CPasswordKeyboard::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Once accepted, the key arrives as an ordinary press in keyPressEvent, which is how
            // Escape closes the keyboard and not the dialog.
            event->accept();  // keeps the dialog's shortcuts from seeing our keys
            return true;
        default:
            break;
    }
    return QWidget::event(event);
}

int CPasswordKeyboard::StateCell(KeyId key, bool latched) const {
    // The pointer outranks the latch: a latched Shift under the pointer shows the hover cell, and
    // the pressed one again after the pointer leaves.
    if (model_.Hot() == key) {
        return model_.Pressed() ? kPressedCell : kHoverCell;
    }
    return latched ? kPressedCell : kNormalCell;
}

void CPasswordKeyboard::PaintCell(QPainter& painter, const QImage& strip, QSize cell, QRect target,
                                  int index) const {
    if (!strip.isNull()) {
        // The cell is cut in the strip's own pixels, which are finer on a dense screen.
        const qreal ratio = strip.devicePixelRatio();
        // With ratio 2 and cells 30 wide, index 2 is cut from x = 120, 60 wide. Only the target's
        // corner is used below; the size drawn is the cell's.
        const QRectF source(index * cell.width() * ratio, 0, cell.width() * ratio,
                            cell.height() * ratio);
        painter.drawImage(QRectF(target.topLeft(), cell), strip, source);
    }
}

void CPasswordKeyboard::PaintCharacterKeys(QPainter& painter) const {
    const KeyboardLayout& layout = model_.Layout();
    for (int row = 0; row < account::kKeyRows; ++row) {
        // Both characters are drawn on each key, the plain one low on the left and the shifted one
        // higher on the right; the colours show which is active in this row.
        const bool shifted = account::ShiftedActive(row, model_.shift, model_.caps);
        for (int column = 0; column < account::kRowLengths[row]; ++column) {
            const QRect key = layout.CharacterKey(row, column);
            PaintCell(painter, keyStrip_, layout.Metrics().key, key,
                      StateCell({row, column}, false));
            const auto& offsets = model_.Offsets();
            const QChar plain = QLatin1Char(account::KeyCharacter(offsets, row, column, false));
            const QChar upper = QLatin1Char(account::KeyCharacter(offsets, row, column, true));
            DrawTextAt(painter, key.topLeft() + QPoint(5, 9), plain,
                       shifted ? skin::style::kKeyInactiveText : skin::style::kKeyActiveText);
            DrawTextAt(painter, key.topLeft() + QPoint(15, 3), upper,
                       shifted ? skin::style::kKeyActiveText : skin::style::kKeyInactiveText);
        }
    }
}

void CPasswordKeyboard::PaintSpecialKeys(QPainter& painter) const {
    const KeyboardLayout& layout = model_.Layout();
    const account::KeyboardMetrics& cells = layout.Metrics();
    const QRect backspace = layout.Backspace();
    PaintCell(painter, backspaceStrip_, cells.backspace, backspace,
              StateCell({account::kSpecialRow, account::kBackspaceKey}, false));
    DrawTextAt(painter, QPoint(backspace.left() + 20, 15), QStringLiteral("←"), Qt::black);
    const QRect shift = layout.Shift();
    PaintCell(painter, shiftStrip_, cells.shiftCaps, shift,
              StateCell({account::kSpecialRow, account::kShiftKey}, model_.shift));
    DrawTextAt(painter, shift.topLeft() + QPoint(5, 7), QStringLiteral("Shift"), Qt::black);
    const QRect caps = layout.Caps();
    PaintCell(painter, shiftStrip_, cells.shiftCaps, caps,
              StateCell({account::kSpecialRow, account::kCapsKey}, model_.caps));
    DrawTextAt(painter, caps.topLeft() + QPoint(8, 7), QStringLiteral("Caps"), Qt::black);
    PaintCell(painter, closeStrip_, cells.close, layout.Close(),
              StateCell({account::kSpecialRow, account::kCloseKey}, false));
}

// Drawn into an off-screen picture first, so a redraw never flickers through the background.
void CPasswordKeyboard::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The canvas is sized in device pixels: 300 by 120 at ratio 1.5 makes 450 by 180.
    QImage canvas(model_.Layout().Metrics().background * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);  // text and pictures as sharp as the screen
    // A new QImage has undefined contents, and when the background picture is missing this white
    // stands in for it.
    canvas.fill(Qt::white);
    {
        // The inner block ends this painter before the canvas is drawn to the window.
        QPainter painter(&canvas);
        painter.setFont(font());
        if (!background_.isNull()) {
            painter.drawImage(QPoint(0, 0), background_);
        }
        PaintCharacterKeys(painter);
        PaintSpecialKeys(painter);
    }
    QPainter painter(this);
    painter.setPen(skin::PaintDefault(skin::EditAttribute().frame));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // adjustment its right and bottom sides would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(ClientRect().topLeft(), canvas);
}
