// Shows the login dialog over a stand-in main window, against the portal in ORVIX_API_BASE;
// --register or --add-account shows the registration or the add-account dialog instead.
// --keyboard opens the on-screen keyboard at once; --account NAME --password PASSWORD fill the
// fields and --sign-in asks for the sign-in. Prints "signed-in <name> <coin>" when a sign-in
// succeeds.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <map>

#include "api/CommonUtils.h"
#include "config/SavedAccounts.h"
#include "ui/account/CDLgAddUser.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CDlgRegister.h"
#include "ui/account/CPasswordControl.h"
#include "ui/account/SignInHost.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/SkinFiles.h"

namespace {

// Runs one account dialog over a plain picture window that stands in as the dialog's host. main
// builds the window, reads the command line and opens one dialog, handing it the window as its
// SignInHost. The dialog then gets saved names and tokens from the overrides and reports a sign-in
// through them. The saved accounts are read once at construction, and the overrides change only
// that copy in memory.
class DemoWindow : public QWidget, public SignInHost {
public:
    DemoWindow() {
        background_ = QImage(skin::ProgramFile(QStringLiteral("title.png")));
        // A picture that cannot be loaded leaves a null QImage, so the window takes 840 x 718 and
        // the centring in main still has a real size to work with.
        resize(background_.isNull() ? QSize(840, 718) : background_.size());
        saved_ = app::ReadSavedAccounts();
    }

    QWidget* HostWindow() override { return this; }
    std::vector<std::string> SavedNames() const override { return saved_.savedNames; }
    std::string GetSavedSession(const std::string& name) const override {
        // Uses find because operator[] would add an entry and cannot be called on a const map. An
        // unknown name gives an empty string.
        const auto found = saved_.tokenByName.find(name);
        return found == saved_.tokenByName.end() ? std::string() : found->second;
    }
    bool HasSavedSession(const std::string& name) const override {
        return saved_.tokenByName.count(name) != 0;
    }
    void SetSavedSession(const std::string& name, const std::string& token) override {
        saved_.tokenByName[name] = token;
    }
    void SignedIn(const std::string& name, const UserProfile& profile) override {
        std::printf("signed-in %s %s\n", name.c_str(), profile.coin.c_str());
        // Flushed at once because stdout is buffered in blocks when it goes to a pipe, and a
        // reader there would otherwise see the line only at exit.
        std::fflush(stdout);
        background_ = QImage(skin::ProgramFile(QStringLiteral("bklogin.png")));
        update();
    }
    void SignedInAddedAccount(const std::string& name, const UserProfile& profile) override {
        SignedIn(name, profile);
    }
    void SetOpenAccountDialog(QWidget*) override {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), background_);
    }

private:
    QImage background_;
    app::SavedAccounts saved_;
};

QString Argument(const QStringList& arguments, const QString& name) {
    // A flag that comes last has no value: in a list of two words with the flag at 1, at + 1
    // equals the size and the result is empty, just as for an absent flag.
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    CCommonUtils::InitURL();
    DemoWindow window;
    // Puts the two centres on each other. On a 1920 x 1080 screen at the origin an 840 x 718
    // window goes to (959 - 419, 539 - 358) = (540, 181).
    window.move(window.screen()->geometry().center() - window.rect().center());
    window.show();
    if (arguments.contains(QStringLiteral("--register"))) {
        CDlgRegister registration(window);
        return registration.exec() >= 0 ? 0 : 1;
    }
    if (arguments.contains(QStringLiteral("--add-account"))) {
        CDLgAddUser addition(window);
        return addition.exec() >= 0 ? 0 : 1;
    }
    CDlgLogin dialog(window);
    // Queued before exec, which blocks, so the body runs inside the dialog's own event loop. The
    // dialog is the context object, so the call is dropped if it is destroyed first.
    QTimer::singleShot(200, &dialog, [&dialog, arguments] {
        const QString name = Argument(arguments, QStringLiteral("--account"));
        if (!name.isEmpty()) {
            dialog.AccountCombo()->setEditText(name);
            // The password is filled in only together with a name; --password alone changes
            // nothing.
            dialog.PasswordControl()->Edit()->setText(Argument(arguments, "--password"));
        }
        if (arguments.contains(QStringLiteral("--sign-in"))) {
            dialog.RequestLogin();
        }
        if (arguments.contains(QStringLiteral("--keyboard"))) {
            dialog.OnCommand(CDlgLogin::IDC_KEYBOARD);
        }
    });
    dialog.exec();
    return 0;
}
