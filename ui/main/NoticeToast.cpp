#include "ui/main/NoticeToast.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include "platform/Shell.h"
#include "ui/skin/OwnAccessible.h"
#include "ui/skin/SkinStyle.h"

using namespace session;

namespace {

// Posted to itself by a completed click, so the click is acted on after the mouse handling.
constexpr auto WM_NOTICE_CLICK = static_cast<QEvent::Type>(0x8000 + 106);

class NoticeClickEvent : public QEvent {
public:
    explicit NoticeClickEvent(int item) : QEvent(WM_NOTICE_CLICK), id(item) {}
    const int id;
};

constexpr int kFontPixels = 12;

QRect ToQRect(const NoticeRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// The lines of a text in a rectangle: its own line breaks kept, each paragraph wrapped to the
// width. The last line that fits ends in an ellipsis when text is left over.
QStringList WrappedLines(const QString& text, const QFont& font, const QSize& box) {
    const QFontMetrics metrics(font);
    const int maxLines = std::max(1, box.height() / metrics.lineSpacing());
    static const QRegularExpression kBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList paragraphs = text.split(kBreak);
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() < maxLines; ++p) {
        const QString& paragraph = paragraphs[p];
        const bool lastParagraph = p + 1 == paragraphs.size();
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();  // an empty paragraph still gets its (empty) line
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            const bool more =
                line.textStart() + line.textLength() < paragraph.size() || !lastParagraph;
            if (lines.size() + 1 == maxLines && more) {
                QString rest = paragraph.mid(line.textStart()).trimmed();
                if (line.textStart() + line.textLength() >= paragraph.size()) {
                    rest += QChar(0x2026);  // the line fits; the lines after it do not
                }
                lines << metrics.elidedText(rest, Qt::ElideRight, box.width());
                break;
            }
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

// A notification to assistive technology, named by its title with the body as description.
class ToastAccessible : public QAccessibleWidget {
public:
    explicit ToastAccessible(QWidget* toast)
        : QAccessibleWidget(toast, QAccessible::Notification) {}
};

QAccessibleInterface* ToastFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("NoticeToast") && object != nullptr && object->isWidgetType()) {
        return new ToastAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

// An ordinary window, as a popup of any other program: nothing keeps it above the others (a
// full-screen game covers it), and it is no tool window of the launcher's, which a window manager
// keeps above the launcher's own windows and may place where it likes (Weston's XWayland does).
NoticeToast::NoticeToast(const QString& title, const QImage& skin, const QIcon& programIcon)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      programIcon_(programIcon) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing it must not end a launcher whose window is hidden in the tray.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setWindowTitle(title);
    setFixedSize(kNoticeWidth, kNoticeHeight);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, kNoticeWidth + 1, kNoticeHeight + 1), 2.5, 2.5);
    setMask(QRegion(corners.toFillPolygon().toPolygon()));

    normalFont_ = font();
    normalFont_.setPixelSize(kFontPixels);
    boldFont_ = normalFont_;
    boldFont_.setWeight(QFont::Bold);
    SetSkin(skin);
    skin::UseOwnAccessible<ToastAccessible>(this, ToastFactory);
}

void NoticeToast::SetSkin(const QImage& skin) {
    skin_ = skin.convertToFormat(QImage::Format_ARGB32);
    update();
}

void NoticeToast::SetTexts(const QString& title, const QString& body, const QString& link) {
    title_ = title;
    body_ = body;
    link_ = link;
    setAccessibleName(title);
    setAccessibleDescription(body);
    update();
}

QRect NoticeToast::CaptionRect() const {
    // Room for the icon on the left, the close button on the right.
    return QRect(QPoint(8 + 25, 5), QPoint(width() - 50 - 1, 21 - 1));
}

QString NoticeToast::CaptionLine() const {
    return QFontMetrics(normalFont_)
        .elidedText(windowTitle(), Qt::ElideRight, CaptionRect().width());
}

QString NoticeToast::TitleLine() const {
    return QFontMetrics(boldFont_).elidedText(title_, Qt::ElideRight,
                                              NoticeItems()[kNoticeTitle].rect.width);
}

QStringList NoticeToast::BodyLines() const {
    const NoticeRect& box = NoticeItems()[kNoticeBody].rect;
    return body_.isEmpty() ? QStringList()
                           : WrappedLines(body_, normalFont_, {box.width, box.height});
}

void NoticeToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (skin_.isNull()) {
        return;  // nothing is drawn before a skin is set
    }
    PaintFrame(painter);
    PaintCaption(painter);
    PaintButtons(painter);
    PaintTexts(painter);
}

// Nine parts: the corners as they are, with magenta showing through; edges and centre stretched.
void NoticeToast::PaintFrame(QPainter& painter) const {
    QImage frame = skin_.copy(0, 0, 80, 60);
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if ((row[x] & 0xffffff) == (skin::style::kMagentaKey.rgb() & 0xffffff)) {
                row[x] = 0;
            }
        }
    }
    const int w = width(), h = height();
    const int left = 35, right = 35, top = 25, bottom = 30;
    const int srcMidW = 80 - left - right, srcMidH = 60 - top - bottom;
    const int midW = w - left - right, midH = h - top - bottom;
    struct Part {
        QRect target, source;
    } parts[] = {
        {{0, 0, left, top}, {0, 0, left, top}},
        {{left, 0, midW, top}, {left, 0, srcMidW, top}},
        {{w - right, 0, right, top}, {80 - right, 0, right, top}},
        {{0, top, left, midH}, {0, top, left, srcMidH}},
        {{left, top, midW, midH}, {left, top, srcMidW, srcMidH}},
        {{w - right, top, right, midH}, {80 - right, top, right, srcMidH}},
        {{0, h - bottom, left, bottom}, {0, 60 - bottom, left, bottom}},
        {{left, h - bottom, midW, bottom}, {left, 60 - bottom, srcMidW, bottom}},
        {{w - right, h - bottom, right, bottom}, {80 - right, 60 - bottom, right, bottom}},
    };
    for (const Part& part : parts) {
        painter.drawImage(part.target, frame, part.source);
    }
}

void NoticeToast::PaintCaption(QPainter& painter) const {
    const QIcon icon = windowIcon().isNull() ? programIcon_ : windowIcon();
    QRect caption = CaptionRect();
    if (icon.isNull()) {
        caption.setLeft(8);
    } else {
        icon.paint(&painter, QRect(8, 5, 16, 16));
    }
    painter.setFont(normalFont_);
    painter.setPen(skin::style::kNoticeCaption);
    painter.drawText(
        caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(normalFont_).elidedText(windowTitle(), Qt::ElideRight, caption.width()));
}

void NoticeToast::PaintButtons(QPainter& painter) const {
    for (int id : {kNoticeClose, kNoticeLink}) {
        const NoticeItem& item = NoticeItems()[id];
        const QRect source(NoticeSourceX(item, pointer_.hover(), pointer_.pressed()), item.sourceY,
                           item.rect.width, item.rect.height);
        painter.drawImage(ToQRect(item.rect), skin_, source);
    }
}

// Feed texts go through drawText as plain strings: no markup, no mnemonic prefixes.
void NoticeToast::PaintTexts(QPainter& painter) const {
    const auto colour = [this](int id) {
        return pointer_.hover() == id ? skin::style::kNoticeHoverText : skin::style::kNoticeText;
    };
    if (!title_.isEmpty()) {
        painter.setFont(boldFont_);
        painter.setPen(colour(kNoticeTitle));
        painter.drawText(ToQRect(NoticeItems()[kNoticeTitle].rect),
                         Qt::AlignCenter | Qt::TextSingleLine, TitleLine());
    }
    if (!body_.isEmpty()) {
        painter.setFont(normalFont_);
        painter.setPen(colour(kNoticeBody));
        const QRect box = ToQRect(NoticeItems()[kNoticeBody].rect);
        const int spacing = QFontMetrics(normalFont_).lineSpacing();
        int y = box.top();
        for (const QString& line : BodyLines()) {
            painter.drawText(QRect(box.left(), y, box.width(), spacing),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += spacing;
        }
    }
}

void NoticeToast::SetHandCursor(bool hand) {
    if (hand != handCursor_) {
        handCursor_ = hand;
        setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void NoticeToast::mouseMoveEvent(QMouseEvent* event) {
    if (drag_.Following()) {
        drag_.Move(this, event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const auto outcome = pointer_.Move(at.x(), at.y());
    SetHandCursor(outcome.handCursor);
    if (outcome.redraw) {
        update();
    }
}

void NoticeToast::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const auto outcome = pointer_.Press(at.x(), at.y());
    if (outcome.redraw) {
        update();
    }
    if (outcome.startDrag) {
        drag_.Press(this, event);
    }
}

void NoticeToast::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    drag_.Release();
    const QPoint at = event->position().toPoint();
    const auto outcome = pointer_.Release(at.x(), at.y());
    if (outcome.click != kNoticeNone) {
        QCoreApplication::postEvent(this, new NoticeClickEvent(outcome.click));
    }
    if (outcome.redraw) {
        update();
    }
}

void NoticeToast::leaveEvent(QEvent*) {
    if (drag_.Following()) {
        return;
    }
    if (pointer_.Leave().redraw) {
        update();
    }
}

void NoticeToast::customEvent(QEvent* event) {
    if (event->type() != WM_NOTICE_CLICK) {
        return;
    }
    const NoticeClickAction action =
        NoticeClick(static_cast<NoticeClickEvent*>(event)->id, link_.toStdString());
    if (action.openLink) {
        platform::OpenUrl(link_.toStdString());  // refuses anything but http and https
    }
    if (action.activate) {
        emit Activated();
    }
    if (action.close) {
        close();
    }
}
