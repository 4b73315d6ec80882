#pragma once

#include <QString>

#include "session/Diagnostics.h"

// The facts of this run as support asks for them. On the window's thread. A probe makes an OpenGL
// context to learn the GPU, a moment's work for the player's copy, and reports the desktop's
// proxy kind given (asked beforehand, off the window's thread); the start's line does without.
session::DiagnosticFacts GatherDiagnosticFacts(bool probe, const std::string& desktopProxy = "");

// The kind of proxy the desktop's settings give for the portal ("none", "http", "socks5"). Asking
// may fetch a proxy script over the network: never on the window's thread.
std::string DesktopProxyKind();

// Qt WebEngine reports its graphics set-up once, as it starts, as a message of its own; the
// program's message handler hands it here.
void RememberEngineGraphics(const QString& report);
