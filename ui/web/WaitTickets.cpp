/*
 * Pairs a page's claim with the end of its dialog, whichever comes first. A claim before Finish
 * waits, and Finish then returns true; a Finish before the claim marks the ticket done, and the
 * claim gets its answer at once. Either way the ticket is erased when the two have met, so its id
 * works once.
 */
#include "ui/web/WaitTickets.h"

namespace bridgewait {

void WaitTickets::Issue(const QString& id, const QString& origin, Clock::time_point now) {
    Expire(now);
    tickets_[id] = Ticket{origin, now};
}

WaitTickets::Claim WaitTickets::ClaimBy(const QString& id, const QString& origin,
                                        Clock::time_point now) {
    Expire(now);
    const auto found = tickets_.find(id);
    // An unknown or expired id, a second claim and a foreign or empty origin are all refused
    // alike, and the ticket stays as it was.
    if (found == tickets_.end() || found->second.claimed || found->second.origin != origin ||
        origin.isEmpty()) {
        return Claim::Refuse;
    }
    if (found->second.done) {
        tickets_.erase(found);
        return Claim::Answer;
    }
    found->second.claimed = true;
    return Claim::Wait;
}

bool WaitTickets::Finish(const QString& id) {
    const auto found = tickets_.find(id);
    if (found == tickets_.end()) {
        return false;
    }
    if (found->second.claimed) {
        tickets_.erase(found);
        return true;
    }
    found->second.done = true;  // the page claims it next
    return false;
}

// A claimed ticket waits for its dialog however long the player keeps it open.
void WaitTickets::Expire(Clock::time_point now) {
    std::erase_if(tickets_, [now](const auto& entry) {
        return !entry.second.claimed && now - entry.second.issued >= kClaimWindow;
    });
}

}  // namespace bridgewait
