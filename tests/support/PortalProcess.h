#pragma once

#include <json/json.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/QueryFields.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// How the portal is reached: over https with the run's trusted authority (TestAuthority.h), over
// https with a certificate of an authority nothing trusts, or in clear.
enum class PortalTransport { Tls, UntrustedTls, Plain };

// A reference portal on a free loopback port with a fresh database and request log, for the
// life of the object. Test control (scenarios) is switched on. The process (and what it starts)
// trusts the run's authority from the first portal on.
class PortalProcess {
public:
    explicit PortalProcess(std::string signKey = "", std::vector<std::string> extraArgs = {},
                           PortalTransport transport = PortalTransport::Tls);
    ~PortalProcess();
    PortalProcess(const PortalProcess&) = delete;
    PortalProcess& operator=(const PortalProcess&) = delete;

    bool Running() const { return !baseUrl_.empty(); }
    // "https://127.0.0.1:<port>/api/" ("http://" in clear)
    const std::string& BaseUrl() const { return baseUrl_; }
    // "https://127.0.0.1:<port>"
    std::string Origin() const;
    const std::filesystem::path& Folder() const { return folder_.path(); }

    // The request log, one parsed line per request received so far (null for a line that is not
    // JSON, so that such a line fails the checks made on it).
    std::vector<Json::Value> Requests() const;
    // The logged requests of one action among those from position `from` of the log on, each
    // as its decoded query fields. A line is written before its answer goes out, so once a call
    // has returned its request is here; an empty result after a player's action means the
    // action sent nothing.
    std::vector<std::map<std::string, std::string>> RequestsOf(const std::string& action,
                                                               std::size_t from = 0) const;

    // Ends the portal with SIGTERM; the wait status, or -1 when it was not running.
    int Stop();

    // POSTs a scenario (see the portal's README) to /_test/scenario; true when accepted.
    bool SetScenario(const std::string& json) const;
    // A scenario under which the action answers exactly these bytes, with status 200.
    bool SetRawAnswer(const std::string& action, const std::string& body) const;
    bool Reset() const;
    // How many answers a scenario's delay holds back now: those requests have arrived, though
    // the log shows them only once answered. -1 when the portal did not say.
    int HeldAnswers() const;

private:
    bool Post(const std::string& path, const std::string& body,
              std::string* answer = nullptr) const;

    TempFolder folder_{"orvix-portal"};
    PortalTransport transport_;
    pid_t pid_ = -1;
    std::string baseUrl_;
};

}  // namespace testsupport
