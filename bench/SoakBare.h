#pragma once

#include <QString>

struct SoakOptions {
    int cycles = 300;
    int every = 50;         // a sample every this many cycles
    int outageEvery = 100;  // a portal outage every this many cycles (0: none)
    int flashEvery = 10;    // a Flash popup every this many cycles (0: none)
    int switchEvery = 50;   // an account switch and a sign-out/sign-in every this many (0: none)
    int idleSeconds = 60;
};

// The baseline: a plain QWebEngineView loading the account's page once per cycle, printing a sample
// line every `every` cycles, then "idle <own> <engine>" CPU seconds over the idle time, visible.
int RunBareWindow(const QString& ssid, const SoakOptions& options);
