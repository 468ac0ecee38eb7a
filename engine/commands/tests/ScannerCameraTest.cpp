// The scanner and camera bindings against stand-in libraries built beside
// the tests: the manager's triplets (selection, cancel, two pending
// pictures), the camera's devices and pixels, a library without one of its
// functions, and the default frame without the library.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "commands/tools/CLibTIS.h"
#include "commands/tools/DrScannedPicture.h"
#include "commands/tools/DrTwain.h"
#include "commands/tests/CommandTestSupport.h"
#include "core/window.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CameraFrame.h"
#include "sys/library.h"
#include "view/DrPaintContext.h"
#include "view/DrWindowHooks.h"

namespace {

struct Received {
    bool sourceOpen;
    size_t size;
};
std::vector<Received> g_received;

// Takes ownership of the picture passed in wParam. The source's state is asked for here, during
// delivery, because by the time the tests look at the list the session is already closed. A null
// picture is recorded with size 0.
os::LRESULT ReceiverProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    if (message == kScannedPictureMessage) {
        std::unique_ptr<DrScannedPicture> picture(reinterpret_cast<DrScannedPicture*>(wParam));
        g_received.push_back({TwainSourceOpen(), picture ? picture->size : 0});
        // The pixel bytes are a separate array and are freed by hand, before the smart pointer
        // frees the picture itself.
        if (picture) delete[] picture->bytes;
        return 1;
    }
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}

class ScannerTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        // The list is global because the window procedure is a plain function, so entries of an
        // earlier test have to go first.
        g_received.clear();
        os::WNDCLASS wc;
        wc.lpfnWndProc = &ReceiverProc;
        wc.lpszClassName = u"ScannerReceiver";
        os::RegisterClass(&wc);
        receiver = os::CreateWindow(u"ScannerReceiver", u"", os::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
    }
    void TearDown() override {
        os::DestroyWindow(receiver);
        // The library name is kept outside the fixture and would otherwise carry over to the next
        // test.
        SetTwainLibraryName(u"TWAIN_32.DLL");
        CommandTest::TearDown();
    }
    os::HWND receiver = nullptr;
};

TEST_F(ScannerTest, WithoutTheManagerTheUserIsTold) {
    SetTwainLibraryName(u"/no/such/folder/TWAIN_32.DLL");
    // The answer is arranged before the call that opens the box. The message names the file
    // without the folder set above.
    AnswerMessageBox();
    TwainAcquire(receiver);
    EXPECT_EQ(lastMessage, u"The file TWAIN_32.DLL is not found");
    EXPECT_FALSE(TwainState().managerOpen);
}

#ifdef FAKE_TWAIN_LIBRARY
class FakeManager : public ScannerTest {
public:
    void SetUp() override {
        ScannerTest::SetUp();
        const std::string path = FAKE_TWAIN_LIBRARY;
        SetTwainLibraryName(std::u16string(path.begin(), path.end()));
        // A second load of the same path gives the same module, so the counters read here are the
        // ones the code under test moves. The extra reference also keeps them readable after the
        // manager is closed.
        module = os::LoadLibrary(std::u16string(path.begin(), path.end()).c_str());
        ASSERT_NE(module, nullptr);
        configure = os::GetProcAddressAs<void (*)(int, int)>(module, "FakeTwain_Configure");
        calls = os::GetProcAddressAs<int (*)(int)>(module, "FakeTwain_Calls");
        // A fatal failure here skips the test body, so the tests can call both pointers without
        // checking them.
        ASSERT_TRUE(configure && calls);
    }
    void TearDown() override {
        os::FreeLibrary(module);
        ScannerTest::TearDown();
    }
    // The scan message as the caller's loop would hand it on.
    bool Scan() {
        os::Msg msg;
        msg.hwnd = receiver;
        msg.message = 0x7777;
        return TwainProcessMessage(&msg, receiver);
    }
    os::HMODULE module = nullptr;
    void (*configure)(int, int) = nullptr;
    int (*calls)(int) = nullptr;
};

TEST_F(FakeManager, CancellingTheSelectionClosesTheManagerWithEveryFlagClear) {
    // The first argument is the answer to the source selection, the second the number of pictures
    // waiting.
    configure(kTwrcCancel, 0);
    TwainAcquire(receiver);
    const DrTwainState s = TwainState();
    EXPECT_FALSE(s.managerOpen || s.sourceOpen || s.sourceEnabled);
    EXPECT_EQ(calls(kTwMsgOpenDsm), 1);
    EXPECT_EQ(calls(kTwMsgUserSelect), 1);
    // The cancel comes between selecting and opening, so no source is opened, yet the manager
    // opened before it must still be closed once.
    EXPECT_EQ(calls(kTwMsgOpenDs), 0);
    EXPECT_EQ(calls(kTwMsgCloseDsm), 1);
    // The application's identity.
    EXPECT_STREQ(s.application->version.info, "TWAIN_32 Twacker 1.7.0.3 01/18/99");
    EXPECT_STREQ(s.application->productName, "TWACKER_32");
    const uint32_t groups = s.application->supportedGroups;
    EXPECT_EQ(groups, 3u);
}

TEST_F(FakeManager, TwoPendingPicturesArriveBeforeTheSourceCloses) {
    configure(kTwrcSuccess, 2);
    TwainAcquire(receiver);
    ASSERT_TRUE(TwainState().sourceEnabled);
    const uint32_t id = TwainState().source->id;
    EXPECT_EQ(id, 7u);
    // Another message is not the source's.
    os::Msg other;
    other.message = os::WM_NULL;
    EXPECT_FALSE(TwainProcessMessage(&other, receiver));
    // Acquiring again while enabled changes nothing.
    TwainAcquire(receiver);
    EXPECT_EQ(calls(kTwMsgEnableDs), 1);

    // One message brings in both pictures and then shuts everything down: source disabled, source
    // closed, manager closed, each once.
    EXPECT_TRUE(Scan());
    ASSERT_EQ(g_received.size(), 2u);
    for (const Received& r : g_received) {
        EXPECT_TRUE(r.sourceOpen);
        EXPECT_EQ(r.size, 56u);
    }
    const DrTwainState s = TwainState();
    EXPECT_FALSE(s.managerOpen || s.sourceOpen || s.sourceEnabled);
    EXPECT_EQ(calls(kTwMsgDisableDs), 1);
    EXPECT_EQ(calls(kTwMsgCloseDs), 1);
    EXPECT_EQ(calls(kTwMsgCloseDsm), 1);
    // The source's id, 7 while it was open, is cleared with the session.
    const uint32_t cleared = TwainState().source->id;
    EXPECT_EQ(cleared, 0u);
    // Nothing open: no message is the source's.
    EXPECT_FALSE(Scan());
}
#endif

// ---- Camera ----

class CameraTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The library object and the default frame are shared by the camera tests, so a device or
        // library left open would change what the next test sees.
        TisLibrary().Close();
        TisLibrary().SetLibraryPath(u"");
        DefaultCameraFrame().Create(0, 0, 0, nullptr, false);
    }
    static std::u16string Path(const char* path) {
        const std::string p = path;
        return {p.begin(), p.end()};
    }
};

TEST_F(CameraTest, WithoutTheLibraryTheCurrentFrameIsTheDefaultFrame) {
    TisLibrary().SetLibraryPath(u"/no/such/folder/tisgrabber_x64.dll");
    EXPECT_FALSE(TisLibrary().Load(nullptr, false));
    EXPECT_FALSE(TisLibrary().OpenDevice(u""));
    EXPECT_FALSE(TisLibrary().Snap());
    EXPECT_FALSE(TisLibrary().CloseDevice());
    EXPECT_FALSE(TisLibrary().Close());
    // Callers get a frame with pixels even when nothing could be loaded, so they need no null
    // check. The painter's hook below differs and does return null.
    const CWvDib* frame = TisLibrary().CurrentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame, &DefaultCameraFrame());
    EXPECT_TRUE(frame->HasPixels());
    // Without a camera object the camera entities' painter gets no picture
    // (they draw their outline only).
    RegisterCameraFrames();
    // Both start at values other than the expected ones, so Frame must have written them.
    bool open = true;
    int32_t interval = -1;
    EXPECT_EQ(ViewHooks().cameraFrames->Frame(open, interval), nullptr);
    EXPECT_FALSE(open);
    EXPECT_EQ(interval, 0);
    // The hook is global and the teardown does not reset it.
    ViewHooks().cameraFrames = nullptr;
}

#ifdef FAKE_TIS_LIBRARY
TEST_F(CameraTest, DevicesConnectSnapAndDisconnect) {
    TisLibrary().SetLibraryPath(Path(FAKE_TIS_LIBRARY));
    // A refused load must leave the object able to load again, which the next line relies on.
    EXPECT_FALSE(TisLibrary().Load(u"refuse", false));
    ASSERT_TRUE(TisLibrary().Load(nullptr, false));
    os::HMODULE module = os::LoadLibrary(Path(FAKE_TIS_LIBRARY).c_str());
    auto snaps = os::GetProcAddressAs<int (*)()>(module, "FakeTis_Snaps");
    auto grabbers = os::GetProcAddressAs<int (*)()>(module, "FakeTis_Grabbers");
    auto devices = os::GetProcAddressAs<void (*)(int)>(module, "FakeTis_SetDevices");
    ASSERT_TRUE(snaps && grabbers && devices);

    EXPECT_FALSE(TisLibrary().OpenDevice(u"No Such Cam"));
    EXPECT_EQ(grabbers(), 0);
    // By unique name; the first snapshot is taken at once.
    const int before = snaps();
    ASSERT_TRUE(TisLibrary().OpenDevice(u"uB"));
    // The reference is read again after CloseDevice, so that call must keep the device object
    // alive. Once Close has run, GetDevice returns null.
    const DrCaptureDevice& d = *TisLibrary().GetDevice();
    EXPECT_EQ(std::u16string(d.name), u"Cam B");
    EXPECT_EQ(std::u16string(d.uniqueName), u"unique Cam B");
    EXPECT_EQ(std::u16string(d.displayName), u"shown Cam B");
    EXPECT_EQ(d.width, 4);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.colourCode, 2);
    EXPECT_EQ(snaps(), before + 1);
    const CWvDib* frame = TisLibrary().CurrentFrame();
    ASSERT_NE(frame, &DefaultCameraFrame());
    // The picture's bytes carry the low eight bits of the snapshot number, so a stale picture
    // shows up as a wrong number. The second snapshot is checked the same way at another byte.
    EXPECT_EQ(frame->GetBits()[0], uint8_t(before + 1));
    // Connecting while connected fails without touching the device.
    EXPECT_FALSE(TisLibrary().OpenDevice(u"Cam A"));
    EXPECT_EQ(std::u16string(TisLibrary().GetDevice()->name), u"Cam B");
    EXPECT_TRUE(TisLibrary().Snap());
    EXPECT_EQ(TisLibrary().CurrentFrame()->GetBits()[5], uint8_t(before + 2));
    // The painter shows the device's picture and keeps refreshing it.
    RegisterCameraFrames();
    bool open = false;
    int32_t interval = 0;
    EXPECT_EQ(ViewHooks().cameraFrames->Frame(open, interval), TisLibrary().CurrentFrame());
    EXPECT_TRUE(open);
    EXPECT_EQ(interval, 1000);
    ViewHooks().cameraFrames = nullptr;
    EXPECT_TRUE(TisLibrary().CloseDevice());
    EXPECT_EQ(grabbers(), 0);
    EXPECT_EQ(std::u16string(d.uniqueName), u"");
    EXPECT_FALSE(TisLibrary().CloseDevice());
    EXPECT_EQ(TisLibrary().CurrentFrame(), &DefaultCameraFrame());
    // No devices attached: connecting fails at once.
    devices(0);
    EXPECT_FALSE(TisLibrary().OpenDevice(u""));
    // Puts devices back so that the same call that has just failed can succeed.
    devices(2);
    ASSERT_TRUE(TisLibrary().OpenDevice(u""));
    EXPECT_EQ(std::u16string(TisLibrary().GetDevice()->name), u"Cam A");
    // Close works with a device still connected; no CloseDevice is needed before it.
    EXPECT_TRUE(TisLibrary().Close());
    EXPECT_EQ(TisLibrary().GetDevice(), nullptr);
    os::FreeLibrary(module);
}

TEST_F(CameraTest, ALibraryWithoutAFunctionIsNamedInTheMessage) {
    std::u16string text, caption;
    // The script is set up before Load, whose second argument true makes it report a failure in a
    // message box. The text is read before OK closes the box.
    os::script::on(u"CLibTIS").run([&](os::HWND box) {
        text = os::GetDlgItemTextString(box, os::kMessageBoxText);
    }).click(os::IDOK);
    TisLibrary().SetLibraryPath(Path(FAKE_TIS_PARTIAL_LIBRARY));
    EXPECT_FALSE(TisLibrary().Load(nullptr, true));
    EXPECT_EQ(text, u"Can not initialize TIS library\nCan not find function 'IC_SnapImage'");
    // One missing function undoes the whole load, although the library file itself was found.
    EXPECT_FALSE(TisLibrary().IsLoaded());
    // The second box gets its own script entry.
    os::script::on(u"CLibTIS").run([&](os::HWND box) {
        text = os::GetDlgItemTextString(box, os::kMessageBoxText);
    }).click(os::IDOK);
    TisLibrary().SetLibraryPath(u"/no/such/folder/tisgrabber_x64.dll");
    EXPECT_FALSE(TisLibrary().Load(nullptr, true));
    EXPECT_EQ(text, u"Can not load TIS library");
}
#endif

}  // namespace
