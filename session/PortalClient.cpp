/*
 * Connects the PortalClient interface to the static functions of CCommonUtils. A call through the
 * interface lands in a stateless adapter, which hands the arguments on and returns the result as
 * it came, leaving the answer text for the caller to read. InitURL is the exception: it is built
 * on another operation of the interface and puts what that fetched into the page table shared by
 * the process. DefaultPortalClient gives out the single adapter the program uses.
 */
#include "session/PortalClient.h"

#include "api/CommonUtils.h"
#include "api/PageTable.h"

namespace session {
namespace {

// Adds no checks, retries or logging, so what a return value means is settled in CCommonUtils.
// Because each method is marked override, changing a signature in PortalClient stops the build
// here instead of silently leaving a call without its forwarder.
class CommonUtilsClient final : public PortalClient {
public:
    int Login(const std::string& userName, const std::string& password, const std::string& ssid,
              std::string& answer) override {
        return CCommonUtils::Login(userName, password, ssid, answer);
    }
    int Register(const std::string& userName, const std::string& password,
                 std::string& answer) override {
        return CCommonUtils::Register(userName, password, answer);
    }
    // The interface, this adapter and CCommonUtils share this spelling, as they do for
    // PalyGameServer, so a rename has to reach all three.
    int ChechUserExist(const std::string& userName, std::string& answer) override {
        return CCommonUtils::ChechUserExist(userName, answer);
    }
    int GetUserInfo(const std::string& ssid, std::string& answer) override {
        return CCommonUtils::GetUserInfo(ssid, answer);
    }
    // There is no answer text here: the int result is all the caller learns.
    int GetUserSign(const std::string& ssid) override { return CCommonUtils::GetUserSign(ssid); }
    int GetUserUpdateOnlineTime(const std::string& ssid) override {
        return CCommonUtils::GetUserUpdateOnlineTime(ssid);
    }

    int GetRecentServerList(const std::string& ssid, std::string& answer) override {
        return CCommonUtils::GetRecentServerList(ssid, answer);
    }
    int AddGameServer(const std::string& ssid, const std::string& server_id,
                      std::string& answer) override {
        return CCommonUtils::AddGameServer(ssid, server_id, answer);
    }
    int PalyGameServer(const std::string& ssid, const std::string& server_id,
                       const std::string& tail) override {
        return CCommonUtils::PalyGameServer(ssid, server_id, tail);
    }
    int GetUserPlayServer(const std::string& ssid, std::string& answer) override {
        return CCommonUtils::GetUserPlayServer(ssid, answer);
    }
    int GetUserGameList(const std::string& ssid) override {
        return CCommonUtils::GetUserGameList(ssid);
    }
    std::string GetGameServerURL(const std::string& ssid) override {
        return CCommonUtils::GetGameServerURL(ssid);
    }

    int GetPrivileIco(const std::string& ssid, std::string& answer) override {
        return CCommonUtils::GetPrivileIco(ssid, answer);
    }
    bool GetADinfo(std::string& answer) override { return CCommonUtils::GetADinfo(answer); }
    bool GetRemindInfo(std::string& answer) override { return CCommonUtils::GetRemindInfo(answer); }
    bool UpgradeBox(const std::string& version, std::string& answer) override {
        return CCommonUtils::UpgradeBox(version, answer);
    }

    bool GetRelateURL(std::string& answer) override { return CCommonUtils::GetRelateURL(answer); }
    std::string GetSpecURL(URL_TYPE type) override { return CCommonUtils::GetSpecURL(type); }
    void JumpSpecURL(URL_TYPE type, std::string ssid) override {
        // ssid arrives by value, so this copy belongs to the method and can be moved on without
        // touching the caller's string.
        CCommonUtils::JumpSpecURL(type, std::move(ssid));
    }
    bool OpenURL(const std::string& url, const std::string& ssid, std::string& answer) override {
        return CCommonUtils::OpenURL(url, ssid, answer);
    }

    bool StartBox(std::string& answer) override { return CCommonUtils::StartBox(answer); }
    bool SendCloseInfo(const std::string& ssid, std::string& answer) override {
        return CCommonUtils::SendCloseInfo(ssid, answer);
    }
};

}  // namespace

// Not virtual, but it fetches through the virtual GetRelateURL, so a fake client supplies its own
// configuration answer while the result still goes into the real process-wide table. When the
// fetch fails, nothing is stored and the table keeps what it had. The caller is not told which of
// the two happened.
void PortalClient::InitURL() {
    std::string answer;
    if (GetRelateURL(answer)) {
        api::StorePageAddresses(answer);
    }
}

PortalClient& DefaultPortalClient() {
    // Built on the first call; C++ guarantees that threads arriving together still get one fully
    // constructed object.
    static CommonUtilsClient client;  // holds no state, so its end at exit is harmless
    return client;
}

}  // namespace session
