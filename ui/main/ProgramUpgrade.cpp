#include "ui/main/ProgramUpgrade.h"

#include <QCoreApplication>

#include "api/Settings.h"
#include "platform/SetupSignature.h"

session::UpgradeContext ProgramUpgradeContext() {
    return {ORVIX_VERSION,
            QCoreApplication::applicationFilePath().toStdString(),
            platform::ParsePublicKeys(api::UpdateKeys()),
            {}};
}
