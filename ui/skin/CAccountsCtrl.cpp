#include "ui/skin/CAccountsCtrl.h"

#include "ui/skin/CSkinEdit.h"
#include "ui/skin/TypingLimit.h"

namespace {

constexpr int kMaxNameLength = 31;
constexpr QSize kDropButton{22, 18};

}  // namespace

CAccountsCtrl::CAccountsCtrl(QWidget* parent, const QString& module) : CSkinComboBox(parent) {
    // Names set by the program (the saved current user, a name from the list) keep their length:
    // a cut name would find no saved token.
    Edit()->setValidator(new TypingLimit(kMaxNameLength, this));
    SetDropButton(kDropButton, module);
}
