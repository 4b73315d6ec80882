/*
 * Holds a page's synchronous request open until deferred work is done. Defer issues a ticket and
 * posts the work to the event loop. The page's request for that ticket reaches Handler, which
 * refuses it, answers it at once or parks its job in Waiting. When the work returns, Finish
 * answers a parked job. The claim and the end of the work may come in either order.
 */
#include "ui/web/BridgeWait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <map>

#include "ui/web/BridgeOrigins.h"
#include "ui/web/WaitTickets.h"

namespace bridgewait {
namespace {

// Used on the window's thread only.
WaitTickets& Tickets() {
    static WaitTickets tickets;
    return tickets;
}

// The claims that wait for their dialog, by ticket.
std::map<QString, QPointer<QWebEngineUrlRequestJob>>& Waiting() {
    static std::map<QString, QPointer<QWebEngineUrlRequestJob>> waiting;
    return waiting;
}

// 128 bits from the system's random source: no frame can guess another page's ticket.
QString NewTicketId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

void Answer(QWebEngineUrlRequestJob* job) {
    // The job owns the buffer, which must outlive this function because the engine reads it later.
    // The script ignores the body; only the reply's arrival matters.
    auto* buffer = new QBuffer(job);
    buffer->setData("{}");
    buffer->open(QIODevice::ReadOnly);
    job->reply("application/json", buffer);
}

void Finish(const QString& id) {
    if (!Tickets().Finish(id)) {
        return;
    }
    const auto waiting = Waiting().find(id);
    if (waiting == Waiting().end()) {
        return;
    }
    // The engine can delete a job while its dialog is open, for instance when the page goes away;
    // the pointer is then null and only the entry is removed.
    if (waiting->second != nullptr) {
        Answer(waiting->second);
    }
    Waiting().erase(waiting);
}

class Handler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // The frame that asks must be of the origin whose page made the call.
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        const QString id = url.path().mid(1);
        const WaitTickets::Claim claim =
            url.host() == QLatin1String("wait")
                ? Tickets().ClaimBy(id, OriginOf(job->initiator()), WaitTickets::Clock::now())
                : WaitTickets::Claim::Refuse;
        switch (claim) {
            case WaitTickets::Claim::Refuse:
                job->fail(QWebEngineUrlRequestJob::RequestDenied);
                break;
            case WaitTickets::Claim::Answer:
                Answer(job);
                break;
            case WaitTickets::Claim::Wait:
                // Returning without a reply leaves the request open, which keeps the page's script
                // blocked.
                Waiting()[id] = job;
                break;
        }
    }
};

}  // namespace

void Install(QWebEngineProfile* profile) {
    // A repeated call for the same profile finds the handler and changes nothing; the profile owns
    // it.
    if (profile->urlSchemeHandler(kScheme) == nullptr) {
        profile->installUrlSchemeHandler(kScheme, new Handler(profile));
    }
}

void Register() {
    QWebEngineUrlScheme scheme(kScheme);
    // With this syntax "wait" is parsed as the host and the ticket as the path, as requestStarted
    // expects.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Pages of any origin, https ones included, may wait on their tickets.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString Defer(const QString& origin, std::function<void()> work) {
    const QString id = NewTicketId();
    // The ticket exists before the page learns its id, so a claim cannot come too early.
    Tickets().Issue(id, origin, WaitTickets::Clock::now());
    // A zero timer fires only when control is back in the event loop. Finish follows the work, so
    // a modal dialog has closed by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [id, work = std::move(work)] {
        work();
        Finish(id);
    });
    return id;
}

}  // namespace bridgewait
