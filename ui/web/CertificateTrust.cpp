/*
 * Decides what happens to certificate errors of a page: one for an unknown authority gets a second
 * check against the system's store, and the rest are rejected.
 */
#include "ui/web/CertificateTrust.h"

#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SystemTrust.h"

namespace certtrust {
namespace {

bool SystemTrusts(const QWebEngineCertificateError& error) {
    // The chain is handed over as DER bytes in the engine's order, together with the host.
    std::vector<std::string> chain;
    for (const QSslCertificate& certificate : error.certificateChain()) {
        chain.push_back(certificate.toDer().toStdString());
    }
    return platform::SystemTrustsChain(chain, error.url().host().toStdString());
}

}  // namespace

void FollowSystemStore(QWebEnginePage* page) {
    QObject::connect(
        page, &QWebEnginePage::certificateError, page,
        [](const QWebEngineCertificateError& reported) {
            // Accepting and rejecting are not const, hence the copy; it shares its state with the
            // reported error, so the answer reaches the engine.
            QWebEngineCertificateError error = reported;
            // An expired certificate or one for another host has a different type and is rejected
            // without asking the store.
            if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
                error.isOverridable() && SystemTrusts(error)) {
                platform::LogInfo("page", "certificate of " + error.url().host().toStdString() +
                                              " trusted by the system's store");
                error.acceptCertificate();
                return;
            }
            error.rejectCertificate();
        });
}

}  // namespace certtrust
