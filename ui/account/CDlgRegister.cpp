/*
 * Takes a new account from the filled-in form to a signed-in player. The button and Enter both end
 * in RequestRegister, which checks the fields and either refuses the form or hands the attempt to
 * a background worker. The worker's result comes back to OnAttemptFinished, which signs the player
 * in and closes the dialog, or marks the rows when the name is taken. attemptRunning_ spans that
 * round trip and keeps a second attempt out. Marks and animation are made only when first needed.
 */
#include "ui/account/CDlgRegister.h"

#include "session/SecretText.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/DialogLook.h"
#include "ui/account/DialogPlacement.h"
#include "ui/account/SignInHost.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"

namespace {

using account::Template;

constexpr QSize kTemplateUnits{269, 213};
constexpr int kTrimRight = 4;
constexpr int kTrimBottom = 6;

// The marks' places, in client pixels (left, top, right, bottom).
const std::pair<int, QRect> kMarkPlaces[] = {
    {CDlgRegister::IDC_MARK_NAME, QRect(QPoint(330, 116), QPoint(343, 129))},
    {CDlgRegister::IDC_MARK_PASSWORD, QRect(QPoint(330, 172), QPoint(343, 185))},
    {CDlgRegister::IDC_MARK_CONFIRMATION, QRect(QPoint(330, 228), QPoint(343, 241))},
};

}  // namespace

CDlgRegister::CDlgRegister(SignInHost& host, account::SystemKeys* keys)
    : AccountDialog(host, QString::fromUtf8(skin::style::kRegisterBackground),
                    account::TrimmedDialogSize(kTemplateUnits, kTrimRight, kTrimBottom)) {
    SetCentreOnEveryPaint(true);
    setAccessibleName(QStringLiteral("注册"));
    CreateControls(keys);
    status_->hide();
    name_->setFocus(Qt::OtherFocusReason);
}

// The pointer leads into marks_, whose entries stay put as others are added, so a later ShowMark
// for the same id changes the value behind it.
const account::Mark* CDlgRegister::MarkOf(int id) const {
    const auto found = marks_.find(id);
    return found == marks_.end() ? nullptr : &found->second;
}

// Template order, which is also the order of the Tab key. The fields and the button are named as
// the background picture labels them.
void CDlgRegister::CreateControls(account::SystemKeys* keys) {
    name_ = AddControl(IDC_NAME, new CSkinEditEx(this));
    name_->setGeometry(Template(62, 68, 143, 16));
    name_->setAccessibleName(QStringLiteral("用户名"));
    // The control sends the id given here with its Command signal, so it must match the one passed
    // to AddControl. Of the rectangle only position and width count: the control makes itself 24
    // pixels high whatever height is asked for.
    password_ = AddControl(
        IDC_PASSWORD, new CPasswordControl(this, IDC_PASSWORD, Template(62, 100, 142, 17), keys));
    password_->SetAccessibleName(QStringLiteral("密码"));
    confirmation_ =
        AddControl(IDC_CONFIRMATION,
                   new CPasswordControl(this, IDC_CONFIRMATION, Template(62, 134, 144, 19), keys));
    confirmation_->SetAccessibleName(QStringLiteral("确认密码"));
    auto* submit = AddControl(IDC_REGISTER, new CImageButton(this));
    submit->setGeometry(Template(63, 172, 140, 17));
    submit->setAccessibleName(QStringLiteral("立即注册"));
    submit->setCursor(Qt::PointingHandCursor);
    connect(submit, &QPushButton::clicked, this, [this] { OnCommand(IDC_REGISTER); });
    // Eight pixels wider to the right and one shorter, around its pictures.
    AddControl(IDC_CLOSE, CloseButton())
        ->setGeometry(Template(240, 0, 21, 13).adjusted(0, 0, 8, -1));
    status_ = AddControl(IDC_STATUS, new CLabel(this));
    status_->setGeometry(Template(16, 195, 235, 12));
}

void CDlgRegister::OnCommand(int id) {
    if (id == IDC_REGISTER) {
        RequestRegister();
    } else if (id == IDC_CLOSE) {
        reject();
    }
}

// The form is judged here, before anything is sent: an incomplete one does nothing, a
// confirmation that differs only shows the marks.
void CDlgRegister::RequestRegister() {
    if (attemptRunning_ || IsClosed()) {
        return;  // one attempt at a time
    }
    const std::string name = name_->text().toStdString();
    account::SecretText password(password_->ReadPassword());
    const account::SecretText confirmation(confirmation_->ReadPassword());
    const account::RegisterCheck check =
        account::CheckRegisterInput(name, password.Reveal(), confirmation.Reveal());
    if (check != account::RegisterCheck::Send) {
        if (check == account::RegisterCheck::Mismatch) {
            ShowMarks(account::kMismatchMarks);
        }
        ForgetPasswords();
        return;
    }
    StartAnimation();
    // Kept because the name field can change while the attempt runs; OnAttemptFinished must sign
    // in the name that was sent.
    attemptName_ = name;
    attemptRunning_ = true;
    // The worker captures neither this nor a control, since widgets may be touched only on the
    // dialog's thread. It has its own copy of the name and takes over the password. The portal is
    // held by reference and so must outlive the worker, even if the dialog closes first.
    uibase::RunInBackground(
        this,
        [name, password = std::move(password), &portal = Host().Portal()]() mutable {
            account::RegisterResult result = account::DoRegister(name, password.Reveal(), portal);
            password.Clear();
            return result;
        },
        [this](const account::RegisterResult& result) { OnAttemptFinished(result); });
}

// Typed text stays in both edits: only the controls' buffers are wiped, and the next ReadPassword
// fills them again from the edits. A refused form or a finished attempt therefore does not make
// the player type again.
void CDlgRegister::ForgetPasswords() {
    password_->ForgetPassword();
    confirmation_->ForgetPassword();
}

void CDlgRegister::OnAttemptFinished(const account::RegisterResult& result) {
    // These two steps come before the IsClosed test so that they also happen for a dialog closed
    // during the attempt. In that case the signal says false even if the result is Registered.
    attemptRunning_ = false;
    ForgetPasswords();
    if (IsClosed()) {
        emit AttemptFinished(false);  // closed meanwhile: nobody is signed in
        return;
    }
    StopAnimation();
    switch (result.outcome) {
        case account::RegisterOutcome::Registered:
            Host().SignedIn(attemptName_, result.profile);
            accept();
            break;
        case account::RegisterOutcome::NameTaken:
            account::ShowError(status_, account::kNameTakenText);
            ShowMarks(account::kNameTakenMarks);
            update();
            break;
        case account::RegisterOutcome::Failed:
            break;
    }
    emit AttemptFinished(result.outcome == account::RegisterOutcome::Registered);
}

void CDlgRegister::ShowMarks(const account::RegisterMarks& marks) {
    // All three rows are set each time, so no row keeps a mark from an earlier attempt.
    ShowMark(IDC_MARK_NAME, marks.name);
    ShowMark(IDC_MARK_PASSWORD, marks.password);
    ShowMark(IDC_MARK_CONFIRMATION, marks.confirmation);
}

// A mark is made the first time its row needs one; later only its picture changes.
void CDlgRegister::ShowMark(int id, account::Mark mark) {
    auto* picture = static_cast<CPictureEx*>(Control(id));
    if (picture == nullptr) {
        picture = AddControl(id, new CPictureEx(this));
        // QRect counts both corner pixels, so the name row's mark, from (330, 116) to (343, 129),
        // covers 14 by 14 pixels.
        for (const auto& [markId, place] : kMarkPlaces) {
            if (markId == id) {
                picture->setGeometry(place);
            }
        }
    }
    picture->Load(skin::style::File(mark == account::Mark::Correct ? skin::style::kMarkRight
                                                                   : skin::style::kMarkWrong));
    picture->show();
    picture->Draw();
    marks_[id] = mark;
}

// Inside the register button: 20 pixels in from its left, 169 from its right, 7 off its bottom.
void CDlgRegister::StartAnimation() {
    if (animation_ == nullptr) {
        animation_ = AddControl(IDC_ANIMATION, new CPictureEx(this));
        const QRect button = Control(IDC_REGISTER)->geometry();
        animation_->move(button.x() + 20, button.y());
    }
    animation_->Load(skin::style::File(skin::style::kRegistering));
    animation_->show();
    // The picture and the button are siblings, so their stacking order decides which one is seen.
    animation_->raise();
    animation_->Draw();
}

void CDlgRegister::StopAnimation() {
    if (animation_ != nullptr) {
        animation_->Unload();
        animation_->hide();
    }
}
