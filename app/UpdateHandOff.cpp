/*
 * Decides from install kind, update flag and file name whether to hand over, and builds the copy's
 * path.
 */
#include "app/UpdateHandOff.h"

namespace {
const QString kRegularName = QStringLiteral("Orvix");
const QString kUpdateCopyName = QStringLiteral("Orvix_bak");
}  // namespace

bool ShouldHandOverUpdate(int updateFlag, const QString& programFileName,
                          platform::InstallKind install) {
    // "orvix" matches too; "Orvix_bak" does not, so the copy never hands over to itself.
    return install == platform::InstallKind::Own && updateFlag != 0 &&
           programFileName.compare(kRegularName, Qt::CaseInsensitive) == 0;
}

QString UpdateCopyPath(const QString& programFolder) {
    return programFolder + QLatin1Char('/') + kUpdateCopyName;
}
