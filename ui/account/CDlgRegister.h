#pragma once

#include <map>
#include <string>

#include "session/RegisterAttempt.h"
#include "ui/account/AccountDialog.h"

class CLabel;
class CPasswordControl;
class CPictureEx;
class CSkinEditEx;

namespace account {
class SystemKeys;
}

// The dialog in which a player creates an account: name, password and the password once more.
// The form is checked on the dialog's thread; only a complete, matching form goes to the portal,
// in the background, one attempt at a time. A new account is signed in at once for this run only:
// Orvix.ini is not written.
class CDlgRegister : public AccountDialog {
    Q_OBJECT

public:
    enum ControlId : int {
        IDC_NAME = 1007,
        IDC_REGISTER = 1008,
        IDC_PASSWORD = 1009,
        IDC_CONFIRMATION = 1010,
        IDC_CLOSE = 1011,
        IDC_STATUS = 1034,
        IDC_ANIMATION = 12340,
        IDC_MARK_NAME = 12347,
        IDC_MARK_PASSWORD = 12348,
        IDC_MARK_CONFIRMATION = 12349,
    };

    explicit CDlgRegister(SignInHost& host, account::SystemKeys* keys = nullptr);

    void OnCommand(int id);
    // Register button and Enter.
    void RequestRegister();

    CSkinEditEx* NameField() const { return name_; }
    CPasswordControl* PasswordControl() const { return password_; }
    CPasswordControl* ConfirmationControl() const { return confirmation_; }
    CLabel* StatusLine() const { return status_; }
    bool IsAttemptRunning() const { return attemptRunning_; }
    // The mark a row shows; none before the row got one.
    const account::Mark* MarkOf(int id) const;

signals:
    // An attempt's answer has been applied (tests wait for it).
    void AttemptFinished(bool registered);

protected:
    void OnEnterKey() override { RequestRegister(); }

private:
    void CreateControls(account::SystemKeys* keys);
    void ShowMarks(const account::RegisterMarks& marks);
    void ShowMark(int id, account::Mark mark);
    void StartAnimation();
    void StopAnimation();
    void OnAttemptFinished(const account::RegisterResult& result);
    void ForgetPasswords();

    std::map<int, account::Mark> marks_;
    CSkinEditEx* name_ = nullptr;
    CPasswordControl* password_ = nullptr;
    CPasswordControl* confirmation_ = nullptr;
    CLabel* status_ = nullptr;
    CPictureEx* animation_ = nullptr;
    std::string attemptName_;
    bool attemptRunning_ = false;
};
