#pragma once

#include <QString>

#include "session/Diagnostics.h"

// The facts of this run as support asks for them. On the window's thread. A probe asks the
// desktop for its proxy and makes an OpenGL context to learn the GPU: a moment's work, for the
// player's copy; the start's line does without.
session::DiagnosticFacts GatherDiagnosticFacts(bool probe);

// Qt WebEngine reports its graphics set-up once, as it starts, as a message of its own; the
// program's message handler hands it here.
void RememberEngineGraphics(const QString& report);
