#include "ui/account/CDlgRegister.h"

#include "ui/account/DialogPlacement.h"
#include "ui/skin/CButtonST.h"

namespace {

constexpr QSize kTemplateUnits{269, 213};

}  // namespace

CDlgRegister::CDlgRegister(SignInHost& host)
    : AccountDialog(host, QStringLiteral("register.png"),
                    account::TrimmedDialogSize(kTemplateUnits, 4, 6)) {
    CloseButton()->setGeometry(width() - 40, 0, 40, 21);
}
