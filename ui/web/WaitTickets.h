#pragma once

#include <QString>
#include <chrono>
#include <map>

// The tickets of bridge calls that run a dialog (see BridgeWait.h), apart from the engine: which
// claim of a ticket is answered, which waits for the dialog and which is refused. A ticket belongs
// to the origin of the page that made the call; its id is unguessable, given by the caller.
namespace bridgewait {

class WaitTickets {
public:
    using Clock = std::chrono::steady_clock;

    // The page claims its ticket at once; one left unclaimed this long is dropped.
    static constexpr std::chrono::seconds kClaimWindow{60};

    enum class Claim {
        Refuse,  // no such ticket, another origin's, expired, or claimed before
        Wait,    // the dialog still runs: answer when it is done
        Answer,  // the dialog is done: answer now
    };

    void Issue(const QString& id, const QString& origin, Clock::time_point now);
    // Only the first claim of a ticket, by its own origin and within the claim window, counts:
    // a second one never takes the first one's place.
    Claim ClaimBy(const QString& id, const QString& origin, Clock::time_point now);
    // The ticket's dialog is done: true when its claim waits for the answer now.
    bool Finish(const QString& id);

    std::size_t Count() const { return tickets_.size(); }

private:
    struct Ticket {
        QString origin;
        Clock::time_point issued;
        bool claimed = false;
        bool done = false;
    };
    void Expire(Clock::time_point now);

    std::map<QString, Ticket> tickets_;
};

}  // namespace bridgewait
