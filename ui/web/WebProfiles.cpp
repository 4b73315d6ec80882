#include "ui/web/WebProfiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QWebEngineProfile>

#include "ui/base/Language.h"

namespace webprofiles {
namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// Made if missing and closed to everyone but the user, also when it was left open before.
bool MakePrivateFolder(const QString& path) {
    return QDir().mkpath(path) && QFile::setPermissions(path, kOwnerOnly);
}

// Pages are asked for in the launcher's language.
QWebEngineProfile* InLanguage(QWebEngineProfile* profile) {
    profile->setHttpAcceptLanguage(language::AcceptLanguage(language::Current()));
    return profile;
}

QWebEngineProfile* OffTheRecord() {
    static QWebEngineProfile* const profile =
        InLanguage(new QWebEngineProfile(QCoreApplication::instance()));
    return profile;
}

}  // namespace

QString AccountFolder(const std::string& account) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(account), QCryptographicHash::Sha256);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/orvix/profiles/") + QString::fromLatin1(digest.toHex());
}

QWebEngineProfile* ForAccount(const std::string& account) {
    if (account.empty()) {
        return OffTheRecord();
    }
    // Keyed by folder: the same account under another data folder is another session.
    static QHash<QString, QWebEngineProfile*> profiles;
    const QString folder = AccountFolder(account);
    if (QWebEngineProfile* known = profiles.value(folder)) {
        return known;
    }
    if (!MakePrivateFolder(QFileInfo(folder).path()) || !MakePrivateFolder(folder)) {
        return OffTheRecord();
    }
    auto* profile = InLanguage(
        new QWebEngineProfile(QFileInfo(folder).fileName(), QCoreApplication::instance()));
    profile->setPersistentStoragePath(folder + QStringLiteral("/storage"));
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    // The portal's session cookies too: the player expects the page as he left it.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    profiles.insert(folder, profile);
    return profile;
}

}  // namespace webprofiles
