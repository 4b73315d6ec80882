/*
 * Replaces the look and mouse handling of an editable combo box while keeping its item model and
 * popup. PlaceEdit keeps the edit field in the rectangle worked out from the widget size, button
 * width and font height, and runs again whenever one of these changes or the field is moved. Hover
 * begins in mouseMoveEvent and is ended by a polling timer. The button's cell is chosen at paint
 * time from State, so code that changes hover or the popup redraws the button area afterwards.
 */
#include "ui/skin/CSkinComboBox.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "ui/skin/CSkinComboBoxList.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/ComboAccessible.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinMessages.h"

namespace {

constexpr int kHoverTestMs = 10;
constexpr int kDropButtonResource = 1004;
// The closed combo is its selection field plus the 3-pixel edges above and below.
constexpr int kFieldEdges = 6;

}  // namespace

CSkinComboBox::CSkinComboBox(QWidget* parent)
    : QComboBox(parent), buttonWidth_(skin::ComboAttribute().dropButtonWidth) {
    // The combo must be editable before it accepts a line edit; the default one made here is
    // replaced below.
    setEditable(true);
    // Pressing Return in the field does not add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    edit_ = new CSkinEdit(this);
    setLineEdit(edit_);
    // An editable combo completes typed text by default; a null completer turns that off.
    setCompleter(nullptr);
    list_ = new CSkinComboBoxList(this);
    setView(list_);
    setMouseTracking(true);
    edit_->installEventFilter(this);
    PlaceEdit();
    skin::MakeComboAccessible(this);
}

void CSkinComboBox::SetDropButton(QSize size, const QString& module) {
    // The picture comes first because the width below is taken from it. A load that fails leaves
    // an earlier picture in place.
    LoadButtonPicture(module);
    // A picture's five cells decide the width; without one the asked width stays.
    buttonWidth_ = buttonPicture_.isNull()
                       ? size.width()
                       : skin::LogicalSize(buttonPicture_).width() / skin::kDropButtonCells;
    // A field height of 20 makes the combo 26 pixels high.
    setFixedHeight(size.height() + kFieldEdges);
    PlaceEdit();
    update();
}

void CSkinComboBox::LoadButtonPicture(const QString& module) {
    const QString path = skin::ResourceFile(module, skin::ResourceKind::Png, kDropButtonResource);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;  // no picture shipped: nothing to show and nothing to tell
    }
    // Decoded here only as a test, to tell a damaged file from one that is not there; the picture
    // that is kept is loaded below.
    if (QImage::fromData(file.readAll()).isNull()) {
        skin::ShowMessage(this, QStringLiteral("没加载成功"));
        return;
    }
    // The double-size twin on a dense screen; the cells are cut in its own pixels.
    buttonPicture_ = skin::LoadPicture(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CSkinComboBox::SetFrameOption(bool on) {
    frameOptions_.stateColoured = on;
    update();
}

void CSkinComboBox::SetHighlightFrame(bool on) {
    frameOptions_.highlight = on;
    update();
}

int CSkinComboBox::AddString(const QString& text) {
    int index = count();
    if (sorted_) {
        index = 0;
        // Equal texts are passed over, so a new one lands behind them: adding "banana" to "apple",
        // "Banana" gives index 2. The scan relies on the items already being in order.
        while (index < count() &&
               QString::compare(itemText(index), text, Qt::CaseInsensitive) <= 0) {
            ++index;
        }
    }
    insertItem(index, text);
    return index;
}

bool CSkinComboBox::IsDropped() const {
    return view() != nullptr && view()->isVisible();
}

skin::ComboState CSkinComboBox::State() const {
    return {!isEnabled(), IsDropped(), hovered_};
}

void CSkinComboBox::PlaceEdit() {
    // Events can reach this before the constructor has created the field.
    if (edit_ == nullptr) {
        return;
    }
    const QRect target = skin::EditRect(size(), buttonWidth_, edit_->fontMetrics().height());
    // Setting the geometry sends move and resize events that come back here through eventFilter;
    // the comparison ends that loop.
    if (edit_->geometry() != target) {
        edit_->setGeometry(target);
    }
}

// Our size and font decide where the edit goes.
bool CSkinComboBox::event(QEvent* event) {
    // The base class goes first because it lays out the line edit on a resize; ours must have the
    // last word.
    const bool handled = QComboBox::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) {
        PlaceEdit();
    }
    return handled;
}

// QComboBox places its line edit itself on many occasions; ours always goes back to its place.
bool CSkinComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlaceEdit();
    }
    return QComboBox::eventFilter(watched, event);
}

void CSkinComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const skin::ComboState state = State();
    const CSkinComboBoxAttribute& record = skin::ComboAttribute();
    painter.fillRect(skin::FillRect(size(), buttonWidth_),
                     skin::FillColour(record, state.disabled));
    painter.setPen(skin::FrameColour(record, frameOptions_, state.disabled));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so 100x26 is
    // drawn as 99x25 to stay inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!buttonPicture_.isNull()) {
        const int cell = skin::DropButtonCell(state);
        const qreal ratio = buttonPicture_.devicePixelRatio();
        // The source is in the picture's own pixels: with a 20-pixel button at ratio 2, cell 3
        // starts at x = 120 and is 40 wide.
        const QRectF source(cell * buttonWidth_ * ratio, 0, buttonWidth_ * ratio,
                            buttonPicture_.height());
        painter.drawImage(skin::DropButtonCellTarget(size(), buttonWidth_,
                                                     skin::LogicalSize(buttonPicture_).height()),
                          buttonPicture_, source);
    }
}

void CSkinComboBox::RedrawButtonArea() {
    repaint(skin::DropButtonArea(size(), buttonWidth_));
}

void CSkinComboBox::mouseMoveEvent(QMouseEvent* event) {
    // Once hover is on, only the timer can end it, so leaving the button is noticed even when no
    // more moves arrive.
    if (!hovered_) {
        hovered_ = skin::HitDropButton(event->position().toPoint(), size(), buttonWidth_);
        if (hovered_) {
            RedrawButtonArea();
            hoverTimer_.start(kHoverTestMs, this);
        }
    }
    // Passes by QComboBox's own move handling and calls the QWidget one directly.
    QWidget::mouseMoveEvent(event);
}

void CSkinComboBox::OnHoverTimer(QPoint pointer) {
    // The timer stops one tick after the hover ended; if the pointer comes back in between,
    // mouseMoveEvent simply starts it again.
    if (!hovered_) {
        hoverTimer_.stop();
        return;
    }
    hovered_ = skin::HitDropButton(pointer, size(), buttonWidth_);
    if (!hovered_) {
        RedrawButtonArea();
    }
}

void CSkinComboBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == hoverTimer_.timerId()) {
        OnHoverTimer(mapFromGlobal(QCursor::pos()));
        return;
    }
    QComboBox::timerEvent(event);
}

// The combo's own press handling does not run: only the button opens and closes the list.
void CSkinComboBox::PressAt(QPoint point) {
    // Done for a press anywhere on the combo, before the button test.
    setFocus(Qt::MouseFocusReason);
    if (!skin::HitDropButton(point, size(), buttonWidth_)) {
        return;
    }
    if (IsDropped()) {
        hidePopup();
    } else {
        showPopup();
    }
    RedrawButtonArea();
}

void CSkinComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    PressAt(event->position().toPoint());
}

// Qt reports the second press of a quick pair as a double click, so it is treated as a press too;
// otherwise that click would be lost.
void CSkinComboBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    PressAt(event->position().toPoint());
}

void CSkinComboBox::showPopup() {
    QComboBox::showPopup();
    // Redrawn after the base call, because the cell depends on whether the list is visible by
    // then.
    RedrawButtonArea();
}

// The list closing (by a choice, a click elsewhere or Escape) changes the button's cell.
void CSkinComboBox::hidePopup() {
    QComboBox::hidePopup();
    RedrawButtonArea();
}
