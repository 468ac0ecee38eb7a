// The start-up splash: composing its picture, the script and the pauses.

#include "splash/StartupSplash.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "FerroluxApp.h"
#include "core/os.h"
#include "gdi/graphics.h"
#include "graphics/resources/CGdiPlusBitmapResource.h"
#include "splash/CSplashThread.h"
#include "sys/resources.h"
#include "ui/msgbox.h"

namespace {

constexpr char16_t kSplashTitle[] = u"Wait while application load its data...";
constexpr os::ARGB kNoticeColour = 0xFFFFD700, kAddressColour = 0xFF1B4F72;

constexpr char16_t kOwnershipNotice[] =
    u"Ferrolux and its documentation belong to the Ferrolux project\n"
    u"and are protected by copyright law and by international treaties.\n"
    u"Treat the program and everything that comes with it\n"
    u"like any other protected work, such as a book or a recording:\n"
    u"you may use it as its licence allows, and you may make\n"
    u"copies only for your own safe keeping.\n"
    u"Copying, passing on or changing it beyond that\n"
    u"is not allowed without the project's written consent.";
constexpr char16_t kDisclaimer[] =
    u"Ferrolux is a helping tool for the design of structures.\n"
    u"Its results must be reviewed and interpreted\n"
    u"by engineers experienced in structural design.\n"
    u"They are not an acceptable engineering design\n"
    u"without the approval of a licensed\n"
    u"professional engineer.";
constexpr char16_t kLiabilityNotice[] =
    u"In no event is the Ferrolux project liable for any damages whatsoever,\n"
    u"including lost business profits, business interruption or any other loss,\n"
    u"arising from the use of, or the inability to use, this software,\n"
    u"even when it was told that such damages could occur.";
constexpr char16_t kWebAddress[] = u"https://www.example.com/ferrolux";
constexpr char16_t kCreditLine[] = u"Made by the Ferrolux project";

os::imaging::Picture LoadJpegResource(int id) {
    return os::imaging::DecodeJpeg(os::FindResourceBytes(ResourceModule, id, u"JPG"));
}

// The back-end's clock, or real time where the back-end waits for real.
void Pause(CSplashThread& splash, unsigned ms) {
    const bool waits = splash.pauses && os::ActiveBackend() != os::BackendKind::Headless;
    const std::uint64_t end = os::GetTickCount64() + (waits ? ms : 0);
    for (;;) {
        // Only the splash window and its bar are served; everything else
        // waits for the main loop.
        os::Msg msg;
        for (os::HWND w : {splash.window, splash.progressBar})
            while (w && os::IsWindow(w) && os::PeekMessage(&msg, w, 0, 0, os::PM_REMOVE)) os::DispatchMessage(&msg);
        splash.ShowState();
        const std::uint64_t now = os::GetTickCount64();
        if (now >= end) return;
        splash.WaitForChange(std::chrono::milliseconds(std::min<std::uint64_t>(end - now, 16)));
    }
}

}  // namespace

const SplashStep kSplashScript[kSplashStepCount] = {
    {WM_SPLASHTEXT, 0, 0, u"Loading... (auto step stage)", 0},
    {WM_SPLASHAUTOSTEP, 0x00320000, 5, nullptr, 0},
    {WM_SPLASHBARCOLOR, 0, 0x00E9C185, nullptr, 1000},
    {WM_SPLASHBARCOLOR, 0, 0x00B0C948, nullptr, 0},
    {WM_SPLASHTEXT, 60, 0, u"Now here may be any string...", 500},
    {WM_SPLASHBARCOLOR, 0, 0x0085A016, nullptr, 0},
    {WM_SPLASHTEXT, 70, 0, u"Text may be set directly...", 500},
    {WM_SPLASHBARCOLOR, 0, 0x00549922, nullptr, 0},
    // String resource 693 of the program, which it does not define: empty.
    {WM_SPLASHTEXT, 80, 0, u"", 500},
    {WM_SPLASHBARCOLOR, 0, 0x00569B23, nullptr, 0},
    {WM_SPLASHTEXT, 100, 0, u"Done...", 500},
};

void ComposeSplashImage(os::imaging::Picture& picture) {
    if (picture.Empty()) return;
    os::Graphics g(picture.pixels.data(), picture.width, picture.height);
    g.SetAntiAlias(true);
    const os::GraphicsFont title{u"Arial", 48, true, true, false};
    g.DrawOutlinedText(u"Ferrolux 2021", title, 20, 20, 0xFF1F618D, 8,
                       os::VerticalGradient{20, 60, 0xFFFFFFFF, 0xFF0080FF});
    CGdiPlusBitmapResource logo;
    if (logo.Load(kSplashLogo, u"PNG", ResourceModule))
        g.DrawImage(logo.bitmap.pixels.data(), logo.bitmap.width, logo.bitmap.height,
                    picture.width - logo.bitmap.width - 8, picture.height - logo.bitmap.height - 8);
    const os::GraphicsFont notice{u"Arial", 14};
    const os::GraphicsFont small{u"Arial", 12};
    g.DrawString(kOwnershipNotice, notice, 20, 84, kNoticeColour);
    g.RotateTransform(-6);
    g.DrawString(kDisclaimer, notice, 420, 368, kNoticeColour);
    g.DrawString(kLiabilityNotice, notice, 52, 574, kNoticeColour);
    g.DrawString(kWebAddress, small, 108, 536, kAddressColour);
    g.DrawString(kCreditLine, small, 664, 672, kAddressColour);
    g.RotateTransform(6);
}

void BuildSplashPicture(os::imaging::Picture& picture) {
    picture = os::imaging::Picture{};
    os::imaging::Picture a = LoadJpegResource(kSplashPictureA);
    const os::imaging::Picture b = LoadJpegResource(kSplashPictureB);
    os::imaging::Emboss(a);
    os::imaging::BlendInto(a, b, 60);
    if (a.Empty()) return;
    picture = std::move(a);
    ComposeSplashImage(picture);
    os::imaging::RaisedFrame(picture, 4);
}

void RunSplashScript(CSplashThread& splash) {
    splash.StartSplashThread();
    for (const SplashStep& step : kSplashScript) {
        if (step.message == WM_SPLASHTEXT)
            splash.PostText(step.wParam, step.text ? new std::u16string(step.text) : nullptr);
        else
            splash.Post(step.message, step.wParam, step.lParam);
        if (step.pauseMs) Pause(splash, step.pauseMs);
    }
    Pause(splash, 0);
}

void ShowStartupSplash(os::HINSTANCE instance, bool pauses) {
    os::imaging::Picture composed;
    BuildSplashPicture(composed);
    if (composed.Empty()) {
        os::MessageBox(nullptr, u"Failed to load Image File", u"Failed", os::MB_ICONERROR);
        return;
    }
    CSplashThread splash;
    // The window shows an opaque copy.
    for (std::uint32_t& p : composed.pixels) p |= 0xFF000000u;
    splash.picture = std::move(composed);
    splash.title = kSplashTitle;
    splash.instance = instance;
    splash.pauses = pauses;
    RunSplashScript(splash);
    splash.StopSplashThread();
}
