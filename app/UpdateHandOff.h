#pragma once

#include <QString>

#include "platform/InstallLayout.h"

// Whether this start hands a pending update to the update copy: only the launcher under its
// regular file name does; the update copy itself carries on. A package install never does: the
// package manager updates it, and a pending mark in the player's Orvix.ini is his per-user
// install's.
bool ShouldHandOverUpdate(int updateFlag, const QString& programFileName,
                          platform::InstallKind install = platform::InstallKind::Own);

// The update copy beside the program.
QString UpdateCopyPath(const QString& programFolder);
