#pragma once

// How long a test waits for what it started outside its own code to be ready: another process, a
// server, a window that the window manager maps or activates, a tray. On a cold machine under load
// that can take seconds where a warm one takes milliseconds; a wait that is met returns at once, so
// only a failing test waits this long.
inline constexpr int readyDeadlineMs = 20000;
