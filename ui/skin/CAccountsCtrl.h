#pragma once

#include "ui/skin/CSkinComboBox.h"
#include "ui/skin/SkinFiles.h"

// The account-name combo of the sign-in dialogs: names up to 31 characters and a 22-pixel drop
// button over an 18-pixel selection field.
class CAccountsCtrl : public CSkinComboBox {
    Q_OBJECT

public:
    explicit CAccountsCtrl(QWidget* parent = nullptr,
                           const QString& module = skin::ProgramFolder());
};
