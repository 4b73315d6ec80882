#include "ui/web/BridgeWait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <map>

namespace bridgewait {
namespace {

struct Ticket {
    bool done = false;
    QPointer<QWebEngineUrlRequestJob> waiting;
};

// Used on the window's thread only.
std::map<int, Ticket>& Tickets() {
    static std::map<int, Ticket> tickets;
    return tickets;
}

void Answer(QWebEngineUrlRequestJob* job) {
    auto* buffer = new QBuffer(job);
    buffer->setData("{}");
    buffer->open(QIODevice::ReadOnly);
    job->reply("application/json", buffer);
}

void Finish(int id) {
    const auto found = Tickets().find(id);
    if (found == Tickets().end()) {
        return;
    }
    if (found->second.waiting != nullptr) {
        Answer(found->second.waiting);
        Tickets().erase(found);
    } else {
        found->second.done = true;  // the page asks for it next
    }
}

class Handler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        bool number = false;
        const int id = url.path().mid(1).toInt(&number);
        const auto found = Tickets().find(id);
        if (url.host() != QLatin1String("wait") || !number || found == Tickets().end()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        } else if (found->second.done) {
            Answer(job);
            Tickets().erase(found);
        } else {
            found->second.waiting = job;
        }
    }
};

}  // namespace

void Install(QWebEngineProfile* profile) {
    if (profile->urlSchemeHandler(kScheme) == nullptr) {
        profile->installUrlSchemeHandler(kScheme, new Handler(profile));
    }
}

void Register() {
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Pages of any origin, https ones included, may wait on their tickets.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

int Defer(std::function<void()> work) {
    static int last = 0;
    const int id = ++last;
    Tickets()[id] = Ticket{};
    QTimer::singleShot(0, QCoreApplication::instance(), [id, work = std::move(work)] {
        work();
        Finish(id);
    });
    return id;
}

}  // namespace bridgewait
