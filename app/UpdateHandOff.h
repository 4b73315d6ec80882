#pragma once

#include <QString>

// Whether this start hands a pending update to the update copy: only the launcher under its
// regular file name does; the update copy itself carries on.
bool ShouldHandOverUpdate(int updateFlag, const QString& programFileName);

// The update copy beside the program.
QString UpdateCopyPath(const QString& programFolder);
