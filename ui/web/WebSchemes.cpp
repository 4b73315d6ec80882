/*
 * Passes one startup call on to each scheme's own Register, Flash first.
 */
#include "ui/web/WebSchemes.h"

#include "ui/web/BridgeWait.h"
#include "ui/web/FlashScheme.h"

void RegisterWebSchemes() {
    flashscheme::Register();
    bridgewait::Register();
}
