#include "ui/main/NetworkWatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkInformation>
#include <QPointer>
#include <QThread>

namespace {

// A thread stuck in a call to a bus that does not answer is not waited for at the program's end.
constexpr int kStopWaitMs = 1000;

QThread* informationThread = nullptr;
QObject* informationAnchor = nullptr;  // deleted with the thread's end

// The application's end stops the thread; one still inside a bus call is left to the process's
// end rather than destroyed while it runs.
void StopInformationThread() {
    if (informationThread == nullptr) {
        return;
    }
    informationThread->quit();
    if (!informationThread->wait(QDeadlineTimer(kStopWaitMs))) {
        informationThread->setParent(nullptr);
    }
    informationThread = nullptr;
    informationAnchor = nullptr;
}

// An object living on the thread the network information is loaded and kept on, with its event
// loop: the backend's bus signals are delivered there. Made by the first watch.
QObject* InformationAnchor() {
    if (informationAnchor == nullptr && QCoreApplication::instance() != nullptr) {
        informationThread = new QThread(QCoreApplication::instance());
        informationThread->setObjectName(QStringLiteral("network-information"));
        informationAnchor = new QObject;
        informationAnchor->moveToThread(informationThread);
        QObject::connect(informationThread, &QThread::finished, informationAnchor,
                         &QObject::deleteLater);
        informationThread->start();
        qAddPostRoutine(&StopInformationThread);
    }
    return informationAnchor;
}

}  // namespace

NetworkWatch::NetworkWatch(QObject* parent) : QObject(parent) {
    QObject* anchor = InformationAnchor();
    if (anchor == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(anchor, [watch = QPointer<NetworkWatch>(this)] {
        const bool available =
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        // Back on the application's thread, where the watch lives, if it still does.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [watch, available] {
            if (watch) {
                watch->Connect(available);
            }
        });
    });
}

void NetworkWatch::Connect(bool available) {
    if (available) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    if (reachability == QNetworkInformation::Reachability::Online) {
                        emit Online();
                    }
                });
        connect(QNetworkInformation::instance(), &QNetworkInformation::isBehindCaptivePortalChanged,
                this, [this](bool behind) {
                    captivePortal_ = behind;
                    emit CaptivePortalChanged(behind);
                });
        captivePortal_ = QNetworkInformation::instance()->isBehindCaptivePortal();
    }
    emit Loaded(available);
}
