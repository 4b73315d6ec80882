/*
 * Answers portal calls from memory. Most methods only name their action and pass their texts to
 * Answer, which logs the call and looks up the prepared body. Page addresses go another way:
 * GetSpecURL looks them up and JumpSpecURL logs what it would open. One mutex guards all four
 * containers, so tests can prepare answers, let workers run and then read the logs.
 */
#include "tests/support/FakePortalClient.h"

namespace testsupport {

void FakePortalClient::SetAnswer(const std::string& action, std::string body) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier body. An empty one has the same effect as none, because Answer reports
    // failure for both.
    answers_[action] = std::move(body);
}

std::vector<FakePortalClient::Call> FakePortalClient::Calls() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can go through it while workers add more
    // calls.
    return calls_;
}

void FakePortalClient::SetPage(URL_TYPE type, std::string address) {
    std::lock_guard lock(mutex_);
    pages_[type] = std::move(address);
}

std::vector<std::string> FakePortalClient::Opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

bool FakePortalClient::Answer(const std::string& action, std::vector<std::string> fields,
                              std::string& answer) {
    std::lock_guard lock(mutex_);
    // Logged before the lookup, so calls that fail are recorded too.
    calls_.push_back({action, std::move(fields)});
    const auto found = answers_.find(action);
    // Overwritten in either case, so no text from an earlier call stays in the caller's string.
    answer = found != answers_.end() ? found->second : std::string();
    return !answer.empty();
}

int FakePortalClient::Login(const std::string& userName, const std::string& password,
                            const std::string& ssid, std::string& answer) {
    // Here and in the other int methods the bool turns into 1 for a body and 0 for none.
    return Answer("user.login", {userName, password, ssid}, answer);
}

int FakePortalClient::Register(const std::string& userName, const std::string& password,
                               std::string& answer) {
    return Answer("user.reg", {userName, password}, answer);
}

int FakePortalClient::ChechUserExist(const std::string& userName, std::string& answer) {
    return Answer("user.exist", {userName}, answer);
}

int FakePortalClient::GetUserInfo(const std::string& ssid, std::string& answer) {
    return Answer("user.info", {ssid}, answer);
}

int FakePortalClient::GetUserSign(const std::string& ssid) {
    // The caller gets no text from this call, yet the result still depends on the body: a test
    // must set a non-empty one to make it succeed.
    std::string unused;
    return Answer("user.sign", {ssid}, unused);
}

int FakePortalClient::GetUserUpdateOnlineTime(const std::string& ssid) {
    std::string unused;
    return Answer("user.updateOnlineTime", {ssid}, unused);
}

int FakePortalClient::GetRecentServerList(const std::string& ssid, std::string& answer) {
    return Answer("user.serverList", {ssid}, answer);
}

int FakePortalClient::AddGameServer(const std::string& ssid, const std::string& server_id,
                                    std::string& answer) {
    return Answer("user.addGameServer", {ssid, server_id}, answer);
}

int FakePortalClient::PalyGameServer(const std::string& ssid, const std::string& server_id,
                                     const std::string& tail) {
    std::string unused;
    return Answer("user.playGame", {ssid, server_id, tail}, unused);
}

int FakePortalClient::GetUserPlayServer(const std::string& ssid, std::string& answer) {
    return Answer("user.playedServer", {ssid}, answer);
}

int FakePortalClient::GetUserGameList(const std::string& ssid) {
    std::string unused;
    return Answer("user.gamelist", {ssid}, unused);
}

std::string FakePortalClient::GetGameServerURL(const std::string& ssid) {
    // Only builds an address: nothing is logged, and no prepared answer or page plays a part. The
    // .invalid domain is reserved and never resolves.
    return "http://fake.invalid/api?action=user.gameServers&ssid=" + ssid;
}

int FakePortalClient::GetPrivileIco(const std::string& ssid, std::string& answer) {
    return Answer("user.getPrivileIco", {ssid}, answer);
}

bool FakePortalClient::GetADinfo(std::string& answer) {
    // An action without arguments is logged with an empty field list.
    return Answer("stat.getAds", {}, answer);
}

bool FakePortalClient::GetRemindInfo(std::string& answer) {
    return Answer("stat.remind", {}, answer);
}

bool FakePortalClient::UpgradeBox(const std::string& version, std::string& answer) {
    return Answer("stat.update", {version}, answer);
}

bool FakePortalClient::GetRelateURL(std::string& answer) {
    return Answer("user.getConfig", {}, answer);
}

std::string FakePortalClient::GetSpecURL(URL_TYPE type) {
    std::lock_guard lock(mutex_);
    const auto found = pages_.find(type);
    return found != pages_.end() ? found->second : std::string();
}

void FakePortalClient::JumpSpecURL(URL_TYPE type, std::string ssid) {
    // GetSpecURL takes and releases the mutex itself. It must run before the lock below, since a
    // std::mutex can't be locked twice by one thread.
    const std::string address = GetSpecURL(type);
    if (address.empty()) {
        // A type without a page leaves no trace in the log.
        return;
    }
    std::lock_guard lock(mutex_);
    // With the ssid "abc" the logged text is the address followed by "?ssid=abc"; with an empty
    // ssid it is the address alone.
    opened_.push_back(ssid.empty() ? address : address + "?ssid=" + ssid);
}

bool FakePortalClient::OpenURL(const std::string& url, const std::string& ssid,
                               std::string& answer) {
    // Answer has released the mutex by the time it is taken again here. Its result is dropped:
    // opening succeeds even without a body, and the url appears in both logs, without the ssid in
    // the second.
    Answer("user.openUrl", {url, ssid}, answer);
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
    return true;
}

bool FakePortalClient::StartBox(std::string& answer) {
    return Answer("stat.start", {}, answer);
}

bool FakePortalClient::SendCloseInfo(const std::string& ssid, std::string& answer) {
    return Answer("user.closeBox", {ssid}, answer);
}

}  // namespace testsupport
