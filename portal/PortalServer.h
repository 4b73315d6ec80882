#pragma once

#include <httplib.h>

#include <string>

#include "portal/Pictures.h"
#include "portal/Portal.h"
#include "portal/RequestLog.h"

namespace portal {

// The HTTP side: routes requests to the portal, serves pictures and downloads, and logs every
// request with the status that was sent.
class PortalServer {
public:
    PortalServer(Portal& portal, RequestLog& log, std::string filesDir, bool testControl);

    // The bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not run.
    bool Listen() { return server_.listen_after_bind(); }
    void Stop() { server_.stop(); }

private:
    void Route();
    void ServeApi(const httplib::Request& request, httplib::Response& response);
    void ServePicture(const httplib::Request& request, httplib::Response& response);
    void ServeDownload(const httplib::Request& request, httplib::Response& response);
    void LogRequest(const httplib::Request& request, const httplib::Response& response);

    Portal& portal_;
    RequestLog& log_;
    Pictures pictures_;
    std::string filesDir_;
    bool testControl_;
    httplib::Server server_;
};

}  // namespace portal
