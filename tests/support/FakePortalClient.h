#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "session/PortalClient.h"

namespace testsupport {

// An in-process portal client for answer-handling tests: each action answers the body set for
// it, and every call is recorded. An action without a body fails as an exchange that brought
// nothing back (result 0 or false, answer empty). Safe to call from workers.
class FakePortalClient : public session::PortalClient {
public:
    struct Call {
        std::string action;
        std::vector<std::string> fields;  // the call's texts in argument order
    };

    // Sets the answer of an action ("user.login", "user.info", "user.getConfig", ...).
    void SetAnswer(const std::string& action, std::string body);
    std::vector<Call> Calls() const;
    // Addresses GetSpecURL gives, and what JumpSpecURL opened.
    void SetPage(URL_TYPE type, std::string address);
    std::vector<std::string> Opened() const;

    int Login(const std::string& userName, const std::string& password, const std::string& ssid,
              std::string& answer) override;
    int Register(const std::string& userName, const std::string& password,
                 std::string& answer) override;
    int ChechUserExist(const std::string& userName, std::string& answer) override;
    int GetUserInfo(const std::string& ssid, std::string& answer) override;
    int GetUserSign(const std::string& ssid) override;
    int GetUserUpdateOnlineTime(const std::string& ssid) override;
    int GetRecentServerList(const std::string& ssid, std::string& answer) override;
    int AddGameServer(const std::string& ssid, const std::string& server_id,
                      std::string& answer) override;
    int PalyGameServer(const std::string& ssid, const std::string& server_id,
                       const std::string& tail) override;
    int GetUserPlayServer(const std::string& ssid, std::string& answer) override;
    int GetUserGameList(const std::string& ssid) override;
    std::string GetGameServerURL(const std::string& ssid) override;
    int GetPrivileIco(const std::string& ssid, std::string& answer) override;
    bool GetADinfo(std::string& answer) override;
    bool GetRemindInfo(std::string& answer) override;
    bool UpgradeBox(const std::string& version, std::string& answer) override;
    bool GetRelateURL(std::string& answer) override;
    std::string GetSpecURL(URL_TYPE type) override;
    void JumpSpecURL(URL_TYPE type, std::string ssid) override;
    bool OpenURL(const std::string& url, const std::string& ssid, std::string& answer) override;
    bool StartBox(std::string& answer) override;
    bool SendCloseInfo(const std::string& ssid, std::string& answer) override;

private:
    // Records the call and fills the answer; true when the action has a non-empty body.
    bool Answer(const std::string& action, std::vector<std::string> fields, std::string& answer);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::map<URL_TYPE, std::string> pages_;
    std::vector<Call> calls_;
    std::vector<std::string> opened_;
};

}  // namespace testsupport
