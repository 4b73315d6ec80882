/*
 * Joins the compiled-in version with the running executable's path, which needs a live
 * QCoreApplication.
 */
#include "ui/main/ProgramUpgrade.h"

#include <QCoreApplication>

session::UpgradeContext ProgramUpgradeContext() {
    return session::ProgramContext(ORVIX_VERSION,
                                   QCoreApplication::applicationFilePath().toStdString());
}
