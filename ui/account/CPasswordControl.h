#pragma once

#include <QWidget>

#include <cstddef>
#include <string_view>

class CImageButton;
class CPasswordKeyboard;
class CSkinEditEx;

namespace account {
class SystemKeys;
}

// The password field of the account dialogs: a masked edit that remembers whether the player
// typed into it, can show a preset text it only masks (the remembered-account placeholder), and
// opens an on-screen keyboard so a password can be entered with the mouse alone.
class CPasswordControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kKeyboardButtonId = 100;
    static constexpr int kEditId = 200;
    static constexpr int kEditChangeCode = 0x0300;
    static constexpr std::size_t kMaxPassword = 32;  // characters, on screen and in the buffer
    static constexpr std::size_t kMaxPasswordBytes = kMaxPassword * 4;  // UTF-8 at its longest

    // Takes the place of a bordered field at rect (pixels) of the dialog and is given its id.
    CPasswordControl(QWidget* parent, int id, const QRect& rect,
                     account::SystemKeys* keys = nullptr);
    ~CPasswordControl() override;

    // Shows eight asterisks for any non-empty text (nothing for an empty one) and keeps the
    // text, cut to 32 characters (never inside one), as the password; the field then counts as
    // not typed.
    void SetPassword(std::string_view text);
    // The password as the dialogs read it: typed text is copied from the edit first.
    std::string_view ReadPassword();
    // Wipes the password once an attempt is over. A typed password stays in the field and is
    // read from it again by the next ReadPassword, without counting as typed anew; a preset stays
    // as it is.
    void ForgetPassword();
    void ShowKeyboard();
    // The name assistive technology gives the field.
    void SetAccessibleName(const QString& name);

    int Id() const { return id_; }
    CSkinEditEx* Edit() const { return edit_; }
    CImageButton* KeyboardButton() const { return keyboardButton_; }
    CPasswordKeyboard* Keyboard() const { return keyboard_; }

    bool m_bTyped = false;   // the edit's text changed since the owner last read it
    bool m_bPreset = false;  // m_szPassword holds a preset that the edit only masks
    char m_szPassword[kMaxPasswordBytes + 1] = {};

signals:
    // The edit's text changed (code kEditChangeCode), sent with the control's own id.
    void Command(int id, int code);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnEditChanged();
    void StorePassword(std::string_view text);
    QRect ClientArea() const;

    int id_;
    bool wiped_ = false;  // the buffer was wiped while the field still shows the typed text
    CImageButton* keyboardButton_ = nullptr;
    CSkinEditEx* edit_ = nullptr;
    CPasswordKeyboard* keyboard_ = nullptr;
};
