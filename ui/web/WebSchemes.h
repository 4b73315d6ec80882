#pragma once

// The launcher's own address schemes (the Flash player's, the bridge's waits) must be known to the
// web engine before it starts: call this before the QApplication is created.
void RegisterWebSchemes();
