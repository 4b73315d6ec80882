#pragma once

#include "session/UpgradeCheck.h"

// The upgrade check's view of this program: its version, its file and the pinned publisher keys.
session::UpgradeContext ProgramUpgradeContext();
