/*
 * Turns the calls that pages make on window.external into launcher actions. A name is looked up
 * first and becomes a numeric id; Invoke then switches on that id and reads the JSON arguments
 * through the lenient converters below. The actions pointer is the one piece of state: while it is
 * null, method calls still return S_OK but have no effect. RunsDialog performs nothing; it tells
 * from the same id, flags and arguments whether the call would wait for a dialog.
 */
#include "ui/web/CImpIDispatch.h"

#include <array>

#include "config/TextNumber.h"
#include "ui/web/BridgeActions.h"
#include "ui/web/BridgeChannel.h"

namespace {

// The order is the contract: an entry's index plus one is its id, so tovix_close at index 1 has id
// 2 and tovix_updateUser at index 13 has id 14. Adding or moving a name means changing the DISPID
// values in the header with it.
const std::array<QString, 15>& NameTable() {
    static const std::array<QString, 15> names = {
        QStringLiteral("CB_IsOurCustomBrowser"), QStringLiteral("tovix_close"),
        QStringLiteral("CB_CustomFunction"),     QStringLiteral("CB_CustomFunctionWithParams"),
        QStringLiteral("CB_CustomFunctionAdd"),  QStringLiteral("tovix_Login"),
        QStringLiteral("CB_ShowModelessDialog"), QStringLiteral("tovix_getTimer"),
        QStringLiteral("tovix_Register"),        QStringLiteral("tovix_alertBox"),
        QStringLiteral("tovix_playFlash"),       QStringLiteral("tovix_Confirm"),
        QStringLiteral("tovix_callJs"),          QStringLiteral("tovix_updateUser"),
        QStringLiteral("tovix_showPic"),
    };
    return names;
}

// An index past the end yields an undefined value, which like null, an array or an object falls
// through to the empty text.
QString Text(const QJsonArray& arguments, int index) {
    const QJsonValue value = arguments.at(index);
    if (value.isString())
        return value.toString();
    // Up to 16 significant digits without trailing zeros, so a page's 640 becomes "640" and not
    // "640.000000".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 16);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// A text argument read as a decimal integer: its leading digits, as "640px" gives 640.
int TextInteger(const QJsonArray& arguments, int index) {
    return app::AtoiText(Text(arguments, index).toStdString());
}

// Numbers outside the int range stop at its limits (a plain cast of them is undefined); decimal
// text counts too, read as its leading digits.
int Integer(const QJsonArray& arguments, int index) {
    const QJsonValue value = arguments.at(index);
    if (value.isDouble())
        return bridge::SaturatingInt(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return TextInteger(arguments, index);
}

}  // namespace

long CImpIDispatch::GetIDsOfNames(const QStringList& names, std::vector<long>& dispids) const {
    long id = DISPID_UNKNOWN;
    if (!names.isEmpty()) {
        const auto& table = NameTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i] == names.first()) {
                id = static_cast<long>(i) + 1;
                break;
            }
        }
    }
    // Only the first name was looked up. An empty list leaves dispids empty and still returns
    // DISP_E_UNKNOWNNAME.
    dispids.assign(static_cast<std::size_t>(names.size()), id);
    return id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

bool CImpIDispatch::RunsDialog(long dispid, unsigned flags, const QJsonArray& arguments) const {
    if ((flags & DISPATCH_PROPERTYGET) != 0 || (flags & DISPATCH_METHOD) == 0 ||
        actions_ == nullptr) {
        return false;
    }
    // Must stay in step with the switch in Invoke. A missing fifth argument of the alert box reads
    // as 0, so that popup counts as modal.
    return dispid == DISPID_LOGIN || dispid == DISPID_REGISTER || dispid == DISPID_PLAY_FLASH ||
           (dispid == DISPID_ALERT_BOX && Integer(arguments, 4) == 0);
}

long CImpIDispatch::Invoke(long dispid, unsigned flags, const QJsonArray& arguments,
                           QJsonValue* result) {
    // Tested before the method bit: a call with both flags (3) and a result slot is answered as a
    // property read and runs no action.
    if ((flags & DISPATCH_PROPERTYGET) != 0 && result != nullptr) {
        *result = true;
        return S_OK;
    }
    // Set before the actions check, so a page gets true here even while no main window is up.
    // Other method calls leave the result untouched.
    if (dispid == DISPID_IS_OUR_BROWSER && result != nullptr) {
        *result = true;
    }
    if ((flags & DISPATCH_METHOD) == 0 || actions_ == nullptr) {
        return S_OK;
    }
    switch (dispid) {
        case DISPID_CLOSE:
            actions_->ClosePagePopup();
            break;
        case DISPID_LOGIN:
            actions_->ShowLoginDialog();
            break;
        case DISPID_REGISTER:
            actions_->ShowRegisterDialog();
            break;
        case DISPID_GET_TIMER:
            actions_->ReturnReminders();
            break;
        case DISPID_ALERT_BOX:
            actions_->ShowPagePopup(Text(arguments, 0), Text(arguments, 1), Integer(arguments, 2),
                                    Integer(arguments, 3), Integer(arguments, 4) != 0);
            break;
        case DISPID_PLAY_FLASH:
            // These three go through text even when the page passes numbers: 640.9 becomes "640.9"
            // and then 640.
            actions_->PlayFlash(Text(arguments, 0), Text(arguments, 1), TextInteger(arguments, 2),
                                TextInteger(arguments, 3), TextInteger(arguments, 4));
            break;
        case DISPID_CALL_JS:
            actions_->CallMainPageFunction(Text(arguments, 0), Text(arguments, 1));
            break;
        case DISPID_UPDATE_USER:
            actions_->RefreshUserInfo();
            break;
        default:
            break;  // the custom functions, tovix_Confirm, tovix_showPic and unknown ids
    }
    return S_OK;
}
