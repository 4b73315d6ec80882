#pragma once

#include "ui/account/AccountDialog.h"

// The registration dialog. For now only its window: the background and a close button; the
// form and the sign-up come with the registration work.
class CDlgRegister : public AccountDialog {
    Q_OBJECT

public:
    explicit CDlgRegister(SignInHost& host);
};
