#pragma once

// Keeps the screen size of the request fields equal to the toolkit's primary screen, now and
// whenever it changes, so that no request opens a display connection of its own. Without a real
// display (the offscreen platform) nothing is told and the fields say 0*0.
void FollowPrimaryScreen();
