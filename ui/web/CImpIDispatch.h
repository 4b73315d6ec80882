#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <vector>

class BridgeActions;

// The one window.external object of the process: its name table and the dispatch of calls from
// pages. Names are matched exactly, letter case included.
class CImpIDispatch {
public:
    enum : long {
        DISPID_UNKNOWN = -1,
        DISPID_IS_OUR_BROWSER = 1,
        DISPID_CLOSE = 2,
        DISPID_CUSTOM_FUNCTION = 3,
        DISPID_CUSTOM_FUNCTION_WITH_PARAMS = 4,
        DISPID_CUSTOM_FUNCTION_ADD = 5,
        DISPID_LOGIN = 6,
        DISPID_SHOW_MODELESS_DIALOG = 7,
        DISPID_GET_TIMER = 8,
        DISPID_REGISTER = 9,
        DISPID_ALERT_BOX = 10,
        DISPID_PLAY_FLASH = 11,
        DISPID_CONFIRM = 12,
        DISPID_CALL_JS = 13,
        DISPID_UPDATE_USER = 14,
        DISPID_SHOW_PIC = 15,
    };
    static constexpr long S_OK = 0;
    static constexpr long DISP_E_UNKNOWNNAME = static_cast<long>(0x80020006u);
    static constexpr unsigned DISPATCH_METHOD = 1;
    static constexpr unsigned DISPATCH_PROPERTYGET = 2;

    // Fills every slot with the id of the first name; an unknown name gives DISPID_UNKNOWN in
    // every slot and DISP_E_UNKNOWNNAME.
    long GetIDsOfNames(const QStringList& names, std::vector<long>& dispids) const;

    // Arguments in call order. A property read gives true for every id and has no effect; a
    // method call has the effect of its name. Missing or odd arguments read as empty text or 0.
    long Invoke(long dispid, unsigned flags, const QJsonArray& arguments, QJsonValue* result);

    // Whether a call runs a dialog and so returns only once the dialog has closed: the sign-in
    // dialogs, a modal page popup, the Flash popup.
    bool RunsDialog(long dispid, unsigned flags, const QJsonArray& arguments) const;

    // The launcher side of the effects; none until the main window is up.
    void SetActions(BridgeActions* actions) { actions_ = actions; }

private:
    BridgeActions* actions_ = nullptr;
};
