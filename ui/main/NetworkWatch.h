#pragma once

#include <QObject>

// Tells when the system reports the network reachable again. Qt's network information asks
// NetworkManager over the system bus, and a bus that is slow or never answers would hold up
// whatever thread asks: it is loaded and kept on a thread of its own, once a run, and its news
// reach each watch on the watch's own thread. Where the system cannot tell, nothing is emitted.
class NetworkWatch : public QObject {
    Q_OBJECT
public:
    explicit NetworkWatch(QObject* parent);

    // What the system said last; false where it cannot tell.
    bool BehindCaptivePortal() const { return captivePortal_; }

signals:
    void Online();
    // The network lets nothing through until the player logs in to it (a hotel's, a train's), or
    // no longer.
    void CaptivePortalChanged(bool behind);
    // The backend's load has ended, whether or not the system could tell.
    void Loaded(bool available);

private:
    void Connect(bool available);
    bool captivePortal_ = false;
};
