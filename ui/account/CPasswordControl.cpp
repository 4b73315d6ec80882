#include "ui/account/CPasswordControl.h"

#include <QPainter>

#include <algorithm>

#include "session/SecretText.h"
#include "ui/account/CPasswordKeyboard.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/SkinAttributes.h"
#include "ui/skin/SkinStyle.h"
#include "ui/skin/TypingLimit.h"

namespace {

constexpr int kBorder = 1;  // the bordered field's frame around the client area
constexpr int kHeight = 24;
constexpr auto kMask = "********";

// The length in bytes of the first `characters` characters of a UTF-8 text.
std::size_t CutToCharacters(std::string_view text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && count++ == characters) {
            return i;
        }
    }
    return text.size();
}

}  // namespace

CPasswordControl::CPasswordControl(QWidget* parent, int id, const QRect& rect,
                                   account::SystemKeys* keys)
    : QWidget(parent), id_(id) {
    setGeometry(rect);
    setFocusPolicy(Qt::StrongFocus);
    const QRect client = ClientArea();
    // Out of the Tab order, so that Tab goes from field to field; assistive technology can still
    // press it by its name.
    keyboardButton_ = new CImageButton(this);
    keyboardButton_->setGeometry(client.left(), client.top(), 18, 16);
    keyboardButton_->setFocusPolicy(Qt::NoFocus);
    keyboardButton_->setAccessibleName(QStringLiteral("软键盘"));
    edit_ = new CSkinEditEx(this);
    // The edit takes the control's focus (with its text selected when it comes by Tab), and Tab
    // and Shift+Tab leave the field either way.
    setFocusProxy(edit_);
    // A password edit tells assistive technology it is one and never hands out its text.
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setGeometry(
        QRect(client.topLeft() + QPoint(4, 4),
              QPoint(client.left() + client.width() - 23, client.top() + 16) - QPoint(1, 1)));
    edit_->setValidator(new TypingLimit(static_cast<int>(kMaxPassword), edit_));
    edit_->setFont(font());
    resize(width(), kHeight);
    keyboardButton_->move(ClientArea().left() + ClientArea().width() - 5, ClientArea().top() + 3);
    keyboard_ = new CPasswordKeyboard(this, edit_, keys);
    connect(edit_, &QLineEdit::textChanged, this, &CPasswordControl::OnEditChanged);
    connect(keyboardButton_, &QPushButton::clicked, this, &CPasswordControl::ShowKeyboard);
}

CPasswordControl::~CPasswordControl() {
    account::WipeMemory(m_szPassword, sizeof m_szPassword);
}

QRect CPasswordControl::ClientArea() const {
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

void CPasswordControl::StorePassword(std::string_view text) {
    account::WipeMemory(m_szPassword, sizeof m_szPassword);
    const std::size_t length =
        std::min(CutToCharacters(text, kMaxPassword), static_cast<std::size_t>(kMaxPasswordBytes));
    text.copy(m_szPassword, length);
    m_szPassword[length] = '\0';
}

// The flags are written after the text: its change notification would leave typed set.
void CPasswordControl::SetPassword(std::string_view text) {
    edit_->setText(text.empty() ? QString() : QString::fromLatin1(kMask));
    m_bTyped = false;
    m_bPreset = true;
    wiped_ = false;
    StorePassword(text);
}

std::string_view CPasswordControl::ReadPassword() {
    if (m_bTyped || wiped_) {
        m_bTyped = false;
        wiped_ = false;
        QByteArray typed = edit_->text().toUtf8();
        StorePassword(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
        account::WipeMemory(typed.data(), static_cast<std::size_t>(typed.size()));
    }
    return m_szPassword;
}

void CPasswordControl::ForgetPassword() {
    if (m_bPreset) {
        return;
    }
    account::WipeMemory(m_szPassword, sizeof m_szPassword);
    wiped_ = true;
}

void CPasswordControl::OnEditChanged() {
    m_bTyped = true;
    m_bPreset = false;
    emit Command(id_, kEditChangeCode);
}

// A preset is never extended by keys from the keyboard: the field starts empty.
void CPasswordControl::ShowKeyboard() {
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    if (m_bPreset) {
        m_bPreset = false;
        edit_->clear();
    }
    keyboard_->ShowAt(QPoint(window.left(), window.top() + window.height()));
}

void CPasswordControl::SetAccessibleName(const QString& name) {
    setAccessibleName(name);
    edit_->setAccessibleName(name);
}

void CPasswordControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    painter.fillRect(rect(), enabled ? QColor(Qt::white) : skin::style::kDisabledFill);
    const CSkinEditAttribute& record = skin::EditAttribute();
    const QColor outer = enabled ? QColor(Qt::white) : skin::PaintDefault(record.disabledFrame);
    const QColor inner =
        enabled ? QColor(Qt::white) : skin::PaintDefault(record.disabledBackground);
    painter.setPen(outer);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(inner);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
