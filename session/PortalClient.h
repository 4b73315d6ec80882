#pragma once

#include <string>

#include "api/RequestTypes.h"

namespace session {

// What the launcher's models and dialogs ask of the portal. The program uses the client that
// forwards to CCommonUtils; tests hand in a fake to see how odd answers are handled without a
// portal. Results and answers follow CCommonUtils: int operations give 1 when an answer arrived,
// bool ones true; the answer text is read by the caller (api/Answer.h).
class PortalClient {
public:
    virtual ~PortalClient() = default;

    // Sign-in and the player's account.
    virtual int Login(const std::string& userName, const std::string& password,
                      const std::string& ssid, std::string& answer) = 0;
    virtual int Register(const std::string& userName, const std::string& password,
                         std::string& answer) = 0;
    virtual int ChechUserExist(const std::string& userName, std::string& answer) = 0;
    virtual int GetUserInfo(const std::string& ssid, std::string& answer) = 0;
    virtual int GetUserSign(const std::string& ssid) = 0;
    virtual int GetUserUpdateOnlineTime(const std::string& ssid) = 0;

    // Game servers.
    virtual int GetRecentServerList(const std::string& ssid, std::string& answer) = 0;
    virtual int AddGameServer(const std::string& ssid, const std::string& server_id,
                              std::string& answer) = 0;
    virtual int PalyGameServer(const std::string& ssid, const std::string& server_id,
                               const std::string& tail) = 0;
    virtual int GetUserPlayServer(const std::string& ssid, std::string& answer) = 0;
    virtual int GetUserGameList(const std::string& ssid) = 0;
    virtual std::string GetGameServerURL(const std::string& ssid) = 0;

    // Feeds: privilege icons, ads, notices, the upgrade query.
    virtual int GetPrivileIco(const std::string& ssid, std::string& answer) = 0;
    virtual bool GetADinfo(std::string& answer) = 0;
    virtual bool GetRemindInfo(std::string& answer) = 0;
    virtual bool UpgradeBox(const std::string& version, std::string& answer) = 0;

    // Configured pages. InitURL reads the configuration answer into the process-wide page table.
    virtual bool GetRelateURL(std::string& answer) = 0;
    void InitURL();
    virtual std::string GetSpecURL(URL_TYPE type) = 0;
    virtual void JumpSpecURL(URL_TYPE type, std::string ssid) = 0;
    virtual bool OpenURL(const std::string& url, const std::string& ssid, std::string& answer) = 0;

    // Reports.
    virtual bool StartBox(std::string& answer) = 0;
    virtual bool SendCloseInfo(const std::string& ssid, std::string& answer) = 0;
};

// The client of the program: every call goes to CCommonUtils. One per process, never destroyed
// before the workers that use it.
PortalClient& DefaultPortalClient();

}  // namespace session
