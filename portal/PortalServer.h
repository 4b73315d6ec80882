#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "portal/Pictures.h"
#include "portal/Portal.h"
#include "portal/RequestLog.h"
#include "portal/SetupSigner.h"

namespace portal {

// PEM files of the certificate chain and its key; both empty for plain http.
struct TlsFiles {
    std::string cert;
    std::string key;
};

// The HTTP side: routes requests to the portal, serves pictures and downloads, and logs every
// request with the status that was sent.
class PortalServer {
public:
    // signer, when given, signs the announced setup program; it must outlive the server.
    PortalServer(Portal& portal, RequestLog& log, std::string filesDir, bool testControl,
                 const SetupSigner* signer = nullptr, const TlsFiles& tls = {});

    bool Secure() const { return secure_; }
    // False when the certificate or its key could not be loaded.
    bool Valid() const { return server_->is_valid(); }
    // The bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not run.
    bool Listen() { return server_->listen_after_bind(); }
    void Stop() { server_->stop(); }

private:
    void Route();
    void ServeApi(const httplib::Request& request, httplib::Response& response);
    void ServePicture(const httplib::Request& request, httplib::Response& response);
    void ServeDownload(const httplib::Request& request, httplib::Response& response);
    // The announced setup program as the scenario publishes it, or its signature file; false
    // when name is neither.
    bool ServeSetup(const std::string& name, httplib::Response& response);
    void LogRequest(const httplib::Request& request, const httplib::Response& response);

    Portal& portal_;
    RequestLog& log_;
    Pictures pictures_;
    std::string filesDir_;
    bool testControl_;
    const SetupSigner* signer_;
    bool secure_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace portal
