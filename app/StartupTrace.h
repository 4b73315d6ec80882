#pragma once

class COrvixDlg;

// With ORVIX_TRACE_STARTUP set, prints to stderr when the main window is first exposed on screen
// and when its page first completes, as milliseconds since the Unix epoch ("orvix.startup:
// window-shown 17…"), for the start-up benchmark. Call it before the window is shown. Nothing
// otherwise.
void TraceStartup(COrvixDlg& dialog);
