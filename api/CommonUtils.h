#pragma once

#include <initializer_list>
#include <string>

#include "api/RequestTypes.h"
#include "api/Signature.h"

// Exported from the statistics library; a plain static member set in the launcher.
#define ORVIX_API_EXPORT __attribute__((visibility("default")))

// The portal's web API client. Every operation is an HTTP GET to the API address whose query names
// an action, carries the action's fields and ends with the signed common block. Fields and the
// signature are built per request, so callers on different threads never wait for each other.
//
// Results: int operations give 1 on success and 0 on failure, bool ones true or false. Success
// means the exchange took place and the answer is not empty; the caller reads the JSON.
class ORVIX_API_EXPORT CCommonUtils {
public:
    static int GetCurrentUnixTime();

    // -1: nothing was sent, the answer is untouched. 1: an exchange took place; the answer holds
    // the body up to its first NUL byte when the status was 200 and the body arrived whole, and is
    // empty otherwise.
    static int RequestFromServer(REQUEST_TYPE type, std::string query, std::string& answer);

    static bool StartBox(std::string& answer);

    // With a non-empty ssid only the ssid is sent. The answer is emptied first.
    static int Login(const std::string& userName, const std::string& password,
                     const std::string& ssid, std::string& answer);
    static int Register(const std::string& userName, const std::string& password,
                        std::string& answer);
    static int ChechUserExist(const std::string& userName, std::string& answer);
    static int GetPrivileIco(const std::string& ssid, std::string& answer);
    static int GetUserInfo(const std::string& ssid, std::string& answer);
    static int GetUserSign(const std::string& ssid);
    static int GetUserUpdateOnlineTime(const std::string& ssid);
    static int AddGameServer(const std::string& ssid, const std::string& server_id,
                             std::string& answer);
    // The third text stands where other operations put the common block.
    static int PalyGameServer(const std::string& ssid, const std::string& server_id,
                              const std::string& tail);
    static int GetUserPlayServer(const std::string& ssid, std::string& answer);
    static int GetUserGameList(const std::string& ssid);
    static int GetRecentServerList(const std::string& ssid, std::string& answer);
    static bool SendCloseInfo(const std::string& ssid, std::string& answer);

    // Opens the signed "user.openUrl" address in the default browser; always true.
    static bool OpenURL(const std::string& url, const std::string& ssid, std::string& answer);
    // The signed address of the player's game-server page; no request is made.
    static std::string GetGameServerURL(const std::string& ssid);

    // Configured pages. The launcher fills the table once per run with InitURL; the statistics
    // library has no loader, so its lookups give the empty text.
    static void InitURL();
    static std::string GetSpecURL(URL_TYPE type);
    static void JumpSpecURL(URL_TYPE type, std::string ssid);

    static bool GetRelateURL(std::string& answer);
    static bool GetADinfo(std::string& answer);
    static bool GetRemindInfo(std::string& answer);
    static bool UpgradeBox(const std::string& version, std::string& answer);  // launcher only

    // Statistics library only.
    static bool InstallBox(std::string answer);
    static bool UnInstallBox(const std::string& types, const std::string& reason,
                             std::string answer);

private:
    friend class CCommonUtilsBench;  // measures the field and signature cost alone

    struct Field {
        const char* name;
        const std::string& value;
    };

    static std::string GetMacAdd();
    static std::string GetSystemName();
    static std::string GetRatio();
    static std::string GetHardInfo();
    static std::string GetMemmory();
    static std::string GetAPI();

    static void InitParam(api::ParamMap& params);
    static std::string MakeSign(api::ParamMap& params);
    static std::string FormatCommonBlock(const api::ParamMap& params, const std::string& sign);

    // "action=<action>&<name>=<value>..." for the given fields, in their order.
    static std::string OwnFields(const char* action, std::initializer_list<Field> fields);
    // The whole signed query: the own fields followed by the common block.
    static std::string SignedQuery(const char* action, std::initializer_list<Field> fields);
    // Exchange, and success when the answer is not empty.
    static bool Exchange(REQUEST_TYPE type, const std::string& query, std::string& answer);
    // The game-server list address: "/api?action=user.gameServers" on the API's host.
    static std::string GameServerListAddress();
};
