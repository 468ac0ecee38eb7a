// The splash thread, its state, and the GUI-thread window that shows it.

#include "splash/CSplashThread.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/os.h"
#include "gdi/gdi.h"
#include "gdi/graphics.h"
#include "ui/controls.h"

namespace {

constexpr char16_t kSplashClass[] = u"SplashWnd";
// The highest byte is the alpha, and FF makes the text opaque.
constexpr os::ARGB kStatusColour = 0xFF1A5276;

// Failures of the splash go to the developer's output only, never to the user.
void DebugOutput(const char* text) { std::fputs(text, stderr); }

// The bar's step: past the high end it starts again from the low end.
int StepIt(int pos, int step) {
    // With pos 95 and step 10 the sum is 105, so the bar goes on at 5, while exactly 100 stays
    // 100. A negative step stops at 0: 5 with step -10 gives -5, clamped to 0.
    int next = pos + step;
    if (next > 100) next = next - 100;
    return std::clamp(next, 0, 100);
}

}  // namespace

// The body of the std::thread. It publishes the thread's id, runs threadProc, empties the queue
// and sets ended_ last, so whoever waits for ended_ finds no posted text still owned by the queue.
std::uint32_t RunSplashThread(CSplashThread* self) {
    {
        std::lock_guard lock(self->mutex_);
        self->threadId = os::GetCurrentThreadId();
    }
    self->threadProc(self);
    // Texts that were posted but never read are freed with the queue.
    for (const os::Msg& m : os::CloseThreadQueue())
        if (m.message == WM_SPLASHTEXT) delete reinterpret_cast<std::u16string*>(m.lParam);
    {
        std::lock_guard lock(self->mutex_);
        // Set under the mutex so that a waiter between its test and its sleep cannot miss it. From
        // here on Post refuses messages.
        self->ended_ = true;
    }
    self->signal_.notify_all();
    return 0;
}

// The message loop of the splash thread. With an empty picture it returns before SignalStarted, so
// StartSplashThread waits out startWait and reports failure.
std::uint32_t SplashThreadProc(CSplashThread* self) {
    if (self->picture.Empty()) return 0;
    os::Msg msg;
    // Peeking makes the queue exist before SignalStarted lets the GUI thread post to it; nothing
    // is taken out.
    os::PeekMessage(&msg, nullptr, 0, 0, os::PM_NOREMOVE);  // the thread's queue
    self->SignalStarted();
    // The flag is read between messages only, so a thread blocked in GetMessage needs a message to
    // notice it. StopSplashThread posts WM_NULL for that.
    while (!self->StopRequested()) {
        const os::BOOL got = os::GetMessage(&msg, nullptr, 0, 0);
        if (got == 0 || msg.message == os::WM_QUIT) break;
        if (got == -1) continue;
        self->OnThreadMessage(msg);
    }
    if (self->timer) os::KillTimer(nullptr, self->timer);
    self->timer = 0;
    return 0;
}

// Destroying a std::thread that is still joinable ends the program, so the thread is stopped and
// joined first.
CSplashThread::~CSplashThread() { StopSplashThread(); }

void CSplashThread::SignalStarted() {
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    signal_.notify_all();
}

// Call it with mutex_ held, as OnThreadMessage does: the counter is guarded by it and
// WaitForChange compares it.
void CSplashThread::Changed() {
    ++changes_;
    signal_.notify_all();
}

// Returns a copy, so the GUI thread can draw from one consistent state without holding the lock.
SplashState CSplashThread::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// Counts from the moment of the call: a change made earlier does not end the wait. The end of the
// thread does, as no change would follow.
void CSplashThread::WaitForChange(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = changes_;
    signal_.wait_for(lock, limit, [&] { return changes_ != seen || ended_; });
}

// Runs on the splash thread and draws nothing: it turns messages into changes of state_, which the
// GUI thread reads through State(). Only state_ needs the lock here; timer and stepsLeft are used
// outside it. The result is false for WM_QUIT alone.
bool CSplashThread::OnThreadMessage(const os::Msg& msg) {
    auto killTimer = [this] {
        if (timer) os::KillTimer(nullptr, timer);
        timer = 0;
    };
    switch (msg.message) {
    case os::WM_QUIT: return false;
    case WM_SPLASHTEXT: {
        // A position given outright ends a running auto-step, which would otherwise move the bar
        // on from it.
        killTimer();
        auto* text = reinterpret_cast<std::u16string*>(msg.lParam);
        std::lock_guard lock(mutex_);
        state_.barShown = true;
        state_.barPos = std::clamp(static_cast<int>(msg.wParam), 0, 100);
        // A null text moves the bar and keeps the old words. The message owns its string, so it is
        // deleted here whether or not it was used.
        if (text && *text != state_.statusText) state_.statusText = *text;
        delete text;
        Changed();
        return true;
    }
    case WM_SPLASHAUTOSTEP: {
        // A stepping that is still running gives way to the new one.
        killTimer();
        // wParam packs the start in its low word and the end in its high word. From 0 to 100 in 4
        // steps gives a barStep of 25; in 3 steps integer division gives 33 and the bar ends at
        // 99.
        const int from = os::LOWORD(msg.wParam), to = os::HIWORD(msg.wParam);
        // The lower limit of 1 also keeps the division below from dividing by zero.
        const int steps = std::max<int>(1, static_cast<int>(std::clamp<os::LPARAM>(msg.lParam, 1, 100)));
        {
            std::lock_guard lock(mutex_);
            state_.barShown = true;
            state_.barPos = std::clamp(from, 0, 100);
            state_.barStep = (to - from) / steps;
            Changed();
        }
        stepsLeft = steps;
        // Without a window the timer's messages come to this thread's queue, one a second, so the
        // number of steps is also the duration in seconds.
        timer = os::SetTimer(nullptr, 0, 1000, nullptr);
        return true;
    }
    case os::WM_TIMER:
        // A tick that was queued before its timer was killed no longer matches the current id and
        // is dropped.
        if (timer && msg.wParam == timer) {
            {
                std::lock_guard lock(mutex_);
                state_.barPos = StepIt(state_.barPos, state_.barStep);
                Changed();
            }
            if (--stepsLeft <= 0) {
                killTimer();
                stepsLeft = 0;
                std::this_thread::yield();
            }
        }
        return true;
    case WM_SPLASHBARCOLOR: {
        std::lock_guard lock(mutex_);
        // A colour that arrives first makes the bar appear at 0; a bar already shown keeps its
        // position.
        if (!state_.barShown) {
            state_.barShown = true;
            state_.barPos = 0;
        }
        state_.barColor = static_cast<os::COLORREF>(msg.lParam);
        Changed();
        return true;
    }
    default:
        os::TranslateMessage(&msg);
        os::DispatchMessage(&msg);
        return true;
    }
}

// The id is copied under the lock and the post made outside it. False means that there is no
// running thread or that the post failed, and then whatever lParam points to still belongs to the
// caller.
bool CSplashThread::Post(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    std::uint32_t target;
    {
        std::lock_guard lock(mutex_);
        target = thread.joinable() && !ended_ ? threadId : 0;
    }
    return target && os::PostThreadMessage(target, message, wParam, lParam);
}

// Takes over the text in either case: the splash thread deletes it after a successful post, and it
// is deleted here after a failed one. The caller must not touch it afterwards.
bool CSplashThread::PostText(os::WPARAM position, std::u16string* text) {
    if (Post(WM_SPLASHTEXT, position, reinterpret_cast<os::LPARAM>(text))) return true;
    delete text;
    return false;
}

bool CSplashThread::StartSplashThread() {
    {
        std::lock_guard lock(mutex_);
        // Cleared before the thread exists; a flag left from an earlier run would otherwise
        // satisfy the waits at once.
        started_ = ended_ = false;
    }
    stopRequested_ = false;
    guiThreadId = os::GetCurrentThreadId();
    // An earlier thread must have been joined by now, because assigning over a joinable
    // std::thread ends the program.
    thread = std::thread(RunSplashThread, this);
    bool up;
    {
        std::unique_lock lock(mutex_);
        up = signal_.wait_for(lock, startWait, [this] { return started_; });
    }
    if (!up) {
        DebugOutput("Error starting SplashThread\n");
        return false;
    }
    // The window belongs to the thread that calls this, not to the splash thread, so its messages
    // are handled by the caller's loop.
    CreateSplashWindow();
    return true;
}

// Asks with WM_QUIT first and, if stopWait passes, with the stop flag as well, then waits without
// limit. Calling it again, or without a start, is harmless: the thread is then not joinable and
// the window is null.
void CSplashThread::StopSplashThread() {
    if (thread.joinable()) {
        std::uint32_t target;
        {
            std::lock_guard lock(mutex_);
            target = threadId;
        }
        os::PostThreadMessage(target, os::WM_QUIT, 0, 0);
        std::unique_lock lock(mutex_);
        if (!signal_.wait_for(lock, stopWait, [this] { return ended_; })) {
            // Asked again through the stop flag; the thread is waited for,
            // never killed.
            const auto asked = std::chrono::steady_clock::now();
            stopRequested_ = true;
            // The lock is let go during the post, since the ending thread needs it to set ended_.
            // WM_NULL does nothing itself but makes GetMessage return, so the loop reads the flag.
            lock.unlock();
            os::PostThreadMessage(target, os::WM_NULL, 0, 0);
            lock.lock();
            signal_.wait(lock, [this] { return ended_; });
            const auto late =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
            std::fprintf(stderr,
                         "The splash thread did not end %lld ms after WM_QUIT; it ended %lld ms after its stop flag\n",
                         static_cast<long long>(stopWait.count()), static_cast<long long>(late.count()));
        }
        lock.unlock();
        // Needed even though ended_ is set: the thread still calls notify_all on this object after
        // that, so the object must outlive it.
        thread.join();
    }
    // The window may already be gone, for instance with its parent, so the handle is tested first.
    // The progress bar is its child and goes with it.
    if (window && os::IsWindow(window)) os::DestroyWindow(window);
    window = progressBar = nullptr;
}

bool CSplashThread::CreateSplashWindow() {
    os::WNDCLASSEX wc;
    // The class is registered by the first splash window and found here by later ones.
    if (!os::GetClassInfoEx(instance, kSplashClass, &wc)) {
        wc = os::WNDCLASSEX{};
        wc.style = os::CS_HREDRAW | os::CS_VREDRAW;
        wc.lpfnWndProc = &SplashWndProc;
        wc.hInstance = instance;
        wc.hCursor = os::LoadCursor(nullptr, os::IDC_APPSTARTING);
        wc.hbrBackground = reinterpret_cast<os::HBRUSH>(static_cast<std::uintptr_t>(os::COLOR_WINDOW + 1));
        wc.lpszClassName = kSplashClass;
        if (!os::RegisterClassEx(&wc)) {
            DebugOutput("Unable to register class SplashWnd\n");
            return false;
        }
    }
    // Centred on the whole monitor under the pointer, over its taskbar too.
    os::Point pointer;
    os::GetCursorPos(&pointer);
    os::MONITORINFO info;
    // The primary screen's size serves as the area if the monitor cannot be queried.
    os::Rect area{0, 0, os::GetSystemMetrics(os::SM_CXSCREEN), os::GetSystemMetrics(os::SM_CYSCREEN)};
    if (os::GetMonitorInfo(os::MonitorFromPoint(pointer, os::MONITOR_DEFAULTTONEAREST), &info)) area = info.rcMonitor;
    // Adding both edges keeps this right for monitors away from the origin: edges 1920 and 3840
    // with a picture 400 wide give 2680.
    const int x = (area.left + area.right - picture.width) / 2;
    const int y = (area.top + area.bottom - picture.height) / 2;
    // A splash without a title becomes a tool window, which has no taskbar button.
    window = os::CreateWindowEx(title.empty() ? os::WS_EX_TOOLWINDOW : 0, kSplashClass, title.c_str(),
                                os::WS_POPUP | os::WS_CLIPCHILDREN, x, y, picture.width, picture.height, parent,
                                nullptr, instance, nullptr);
    if (!window) {
        DebugOutput("Unable to create SplashWnd\n");
        return false;
    }
    // Messages sent during creation find no pointer and go to DefWindowProc. The pointer is stored
    // before the window is shown, so the first paint finds it.
    os::SetWindowLongPtr(window, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    os::ShowWindow(window, os::SW_SHOWNOACTIVATE);
    return true;
}

// Sent to the window, WM_SPLASHTEXT carries nothing and only means "read the state again"; its
// other use, with a string in lParam, is for the thread's queue.
void CSplashThread::ShowState() {
    if (window && os::IsWindow(window)) os::SendMessage(window, WM_SPLASHTEXT, 0, 0);
}

namespace {

// Takes its context from GetDC, since it also runs from a WM_PAINT sent directly, when there may
// be no update region to paint. The inner block ends the Graphics object before its context is
// released.
void PaintSplash(os::HWND hwnd, CSplashThread& self) {
    const os::HDC dc = os::GetDC(hwnd);
    {
        os::Graphics g(dc);
        g.SetAntiAlias(true);
        if (!self.picture.Empty())
            g.DrawImage(self.picture.pixels.data(), self.picture.width, self.picture.height, 0, 0);
        if (!self.shownText.empty()) {
            const os::GraphicsFont font{u"Arial", 12, false, false, true};
            g.DrawString(self.shownText, font, 2, float(self.picture.height - 50), kStatusColour);
        }
    }
    os::ReleaseDC(hwnd, dc);
    ++self.paints;
}

// Shows the thread's state: the bar is made on first need, then follows the
// position, step and colour; a new text repaints the window at once.
void ShowSplashState(os::HWND hwnd, CSplashThread& self) {
    // One copy is used throughout, so the messages sent below go out without the lock held.
    const SplashState state = self.State();
    if (state.barShown && !os::IsWindow(self.progressBar)) {
        os::Rect client;
        os::GetClientRect(hwnd, &client);
        self.progressBar =
            os::CreateWindowEx(0, u"msctls_progress32", u"", os::WS_CHILD | os::WS_VISIBLE, 4, client.bottom - 20,
                               client.right - 216, 16, hwnd, nullptr, self.instance, nullptr);
        os::SendMessage(self.progressBar, os::PBM_SETRANGE, 0, os::MAKELPARAM(0, 100));
    }
    if (os::IsWindow(self.progressBar)) {
        os::SendMessage(self.progressBar, os::PBM_SETSTEP, static_cast<os::WPARAM>(state.barStep), 0);
        os::SendMessage(self.progressBar, os::PBM_SETPOS, static_cast<os::WPARAM>(state.barPos), 0);
        os::SendMessage(self.progressBar, os::PBM_SETBARCOLOR, 0, static_cast<os::LPARAM>(state.barColor));
    }
    if (state.statusText != self.shownText) {
        self.shownText = state.statusText;
        // Sent rather than invalidated, so the new text is on screen when this call returns, even
        // if the GUI thread does not get back to its loop soon.
        os::SendMessage(hwnd, os::WM_PAINT, 0, 0);
    }
}

}  // namespace

os::LRESULT SplashWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    auto* self = reinterpret_cast<CSplashThread*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (!self) return os::DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case os::WM_PAINT:
        PaintSplash(hwnd, *self);
        // GetDC does not clear the update region as BeginPaint would; without this line WM_PAINT
        // would keep coming.
        os::ValidateRect(hwnd, nullptr);
        return 0;
    case WM_SPLASHTEXT: ShowSplashState(hwnd, *self); return 0;
    default: return os::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
