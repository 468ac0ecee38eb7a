// The start-up splash: the composed picture, the fixed script of progress
// steps and pauses, and the splash's life from start to stop.
#pragma once

#include "core/types.h"
#include "imaging/imaging.h"

class CSplashThread;

// Resources of ResourceModule: the two background pictures and the logo.
inline constexpr int kSplashPictureA = 698, kSplashPictureB = 694, kSplashLogo = 677;

// Composes, shows the splash (its window in `instance`), runs the script and
// ends the splash; returns when the splash has gone. The script's pauses
// pump the splash window; they run on the back-end clock (headless, where
// only tests move the clock, they take no time) and wait not at all without
// `pauses`, for tests that start the program on a screen.
void ShowStartupSplash(os::HINSTANCE instance, bool pauses);
// The composed splash picture (empty without both background pictures).
void BuildSplashPicture(os::imaging::Picture& picture);
// The title, the logo and the notices, drawn onto the picture in place.
void ComposeSplashImage(os::imaging::Picture& picture);
// Starts the splash's thread and runs the eleven steps with their pauses.
void RunSplashScript(CSplashThread& splash);

// One step of the script: a message to the splash thread, its text (for
// WM_SPLASHTEXT) and the pause after it.
struct SplashStep {
    os::UINT message;
    os::WPARAM wParam;
    os::LPARAM lParam;
    const char16_t* text;  // null: no text object
    unsigned pauseMs;
};
inline constexpr int kSplashStepCount = 11;
extern const SplashStep kSplashScript[kSplashStepCount];
