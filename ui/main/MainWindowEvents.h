#pragma once

#include <QEvent>

#include "session/Notice.h"

// The main window's private messages, numbered from WM_USER as the portal's other clients know
// them. Workers post them; the window handles them on its own thread.
inline constexpr int WM_USER = 0x0400;
inline constexpr auto WM_REFRESH_SERVERLIST = static_cast<QEvent::Type>(WM_USER + 1000);
inline constexpr auto WM_TRAY_NOTIFY = static_cast<QEvent::Type>(WM_USER + 1001);
inline constexpr auto WM_SIGNED_IN = static_cast<QEvent::Type>(WM_USER + 1002);
inline constexpr auto WM_SHOW_WINDOW = static_cast<QEvent::Type>(WM_USER + 1003);

// Timers of the main window: notices about every hour, the server list's pass every minute.
inline constexpr int kNoticeTimerId = 0;
inline constexpr int kNoticeTimerPeriodMs = session::kNoticePollPeriodMs;
inline constexpr int kServerListTimerId = 1;
inline constexpr int kServerListTimerPeriodMs = 60000;
