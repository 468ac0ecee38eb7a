// The start-up splash's thread and window. The splash thread keeps what the
// splash shows (status text, bar position, step and colour) and is driven by
// posted thread messages; the splash window and its progress bar are
// GUI-thread windows that show that state while the GUI thread pumps them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/types.h"
#include "imaging/imaging.h"

// Messages posted to the splash thread (WM_SPLASHTEXT is also what the GUI
// thread sends the splash window to show the thread's state).
inline constexpr os::UINT WM_SPLASHTEXT = 0x0400 + 2;      // position; null or a new std::u16string
inline constexpr os::UINT WM_SPLASHAUTOSTEP = 0x0400 + 4;  // MAKELONG(start, end); number of steps
inline constexpr os::UINT WM_SPLASHBARCOLOR = 0x0400 + 9;  // 0; COLORREF

// What the splash shows.
struct SplashState {
    std::u16string statusText;
    int barPos = 0;
    int barStep = 10;
    os::COLORREF barColor = 0xFF000000;  // CLR_DEFAULT: the bar's own colour
    bool barShown = false;               // made on the first text or colour
};

class CSplashThread;
using SplashProc = std::uint32_t (*)(CSplashThread* self);

std::uint32_t SplashThreadProc(CSplashThread* self);
os::LRESULT SplashWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

class CSplashThread {
public:
    CSplashThread() = default;
    ~CSplashThread();
    CSplashThread(const CSplashThread&) = delete;
    CSplashThread& operator=(const CSplashThread&) = delete;

    // Starts the thread and waits for it to be up (at most startWait), then
    // makes the splash window on the calling (GUI) thread. False when the
    // thread did not come up.
    bool StartSplashThread();
    // Posts WM_QUIT and waits stopWait for the thread; a thread that is still
    // running is then asked through the stop flag and waited for, the delay
    // reported on standard error. No thread is killed. Destroys the window.
    void StopSplashThread();

    // Posts a message to the thread; false when it reaches no thread.
    bool Post(os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    // Posts a status text to the thread, which takes it over; the text is
    // freed here when the post reaches no thread.
    bool PostText(os::WPARAM position, std::u16string* text);
    // The thread's reaction to one of its messages (false for WM_QUIT).
    bool OnThreadMessage(const os::Msg& msg);
    // Shows the thread's current state in the window and its bar.
    void ShowState();
    SplashState State() const;
    // Waits at most `limit` for the thread to change the state.
    void WaitForChange(std::chrono::milliseconds limit);
    bool StopRequested() const { return stopRequested_.load(); }
    // Called by the thread procedure once its queue exists.
    void SignalStarted();

    // Set by the creator before the thread starts.
    os::imaging::Picture picture;
    std::u16string title;
    os::HWND parent = nullptr;
    os::HINSTANCE instance = nullptr;
    std::chrono::milliseconds startWait{5000}, stopWait{9000};
    // Whether the script's pauses wait (see RunSplashScript).
    bool pauses = true;
    SplashProc threadProc = SplashThreadProc;

    // The creator's.
    std::thread thread;
    std::uint32_t threadId = 0;
    std::uint32_t guiThreadId = 0;
    // The window's (GUI thread).
    os::HWND window = nullptr;
    os::HWND progressBar = nullptr;
    std::u16string shownText;
    int paints = 0;
    // The thread's.
    os::UINT_PTR timer = 0;
    int stepsLeft = 0;

private:
    friend std::uint32_t RunSplashThread(CSplashThread* self);
    void Changed();
    bool CreateSplashWindow();

    mutable std::mutex mutex_;
    std::condition_variable signal_;
    bool started_ = false, ended_ = false;
    std::uint64_t changes_ = 0;
    SplashState state_;
    std::atomic<bool> stopRequested_{false};
};
