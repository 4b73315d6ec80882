#include "ui/skin/CAccountsCtrl.h"

#include "ui/skin/CSkinEdit.h"

namespace {

constexpr int kMaxNameLength = 31;
constexpr QSize kDropButton{22, 18};

}  // namespace

CAccountsCtrl::CAccountsCtrl(QWidget* parent, const QString& module) : CSkinComboBox(parent) {
    Edit()->setMaxLength(kMaxNameLength);
    SetDropButton(kDropButton, module);
}
