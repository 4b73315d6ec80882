#pragma once

// Whether a compositor draws the desktop, so that what a window leaves see-through shows what lies
// behind it: always on Wayland; on X11 while a compositing manager holds the screen's
// _NET_WM_CM_S<n> selection. False elsewhere (the offscreen platform, a bare X server), where
// see-through parts would show black.
bool DesktopComposites();
