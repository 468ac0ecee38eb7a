/*
 * Binds a camera library at run time and supplies its pictures to the camera entities. Load has to
 * succeed before OpenDevice can work; OpenDevice fills the shared device record and takes a first
 * picture, Snap refreshes the image, and CloseDevice and Close take the steps back in reverse. A
 * non-null grabber marks the device as open throughout. The view asks CameraFrames, which snaps
 * when the interval has run out and hands on CurrentFrame, a default picture standing in while no
 * camera image is available.
 */
#include "commands/tools/CLibTIS.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "base/TextHelpers.h"
#include "core/constants.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CameraFrame.h"
#include "core/platform.h"
#include "ui/msgbox.h"
#include "view/DrPaintContext.h"
#include "view/DrWindowHooks.h"

// The pointers lead into the loaded module, so the table lives and dies with it: Load fills it and
// Unload drops it.
struct CLibTIS::Functions {
    int (*InitLibrary)(const char*) = nullptr;
    void (*CloseLibrary)() = nullptr;
    void* (*CreateGrabber)() = nullptr;
    void (*ReleaseGrabber)(void**) = nullptr;
    int (*OpenVideoCaptureDevice)(void*, const char*) = nullptr;
    void (*CloseVideoCaptureDevice)(void*) = nullptr;
    int (*OpenDevByUniqueName)(void*, const char*) = nullptr;
    int (*OpenDevByDisplayName)(void*, const char*) = nullptr;
    int (*GetDeviceCount)() = nullptr;
    const char* (*GetDevice)(int) = nullptr;
    const char* (*GetDeviceName)(void*) = nullptr;
    const char* (*GetUniqueNamefromList)(int) = nullptr;
    int (*GetUniqueName)(void*, char*, int) = nullptr;
    int (*GetDisplayName)(void*, char*, int) = nullptr;
    void* (*ShowDeviceSelectionDialog)(void*) = nullptr;
    int (*ShowPropertyDialog)(void*) = nullptr;
    int (*StartLive)(void*, int) = nullptr;
    int (*StopLive)(void*) = nullptr;
    int (*SnapImage)(void*, int) = nullptr;
    int (*SaveImage)(void*, const char*, int, long) = nullptr;
    int (*GetImageDescription)(void*, long*, long*, int*, int*) = nullptr;
    int (*SetFormat)(void*, int) = nullptr;
    unsigned char* (*GetImagePtr)(void*) = nullptr;
};

namespace {

// At this limit a 32-bit picture takes 16384 x 16384 x 4 = 2^30 bytes, which still fits a signed
// 32-bit size.
constexpr int32_t kLargestSide = 16384;
constexpr size_t kNarrowNameLimit = 250;
constexpr size_t kInitTextLimit = 254;
constexpr size_t kDeviceNameLimit = 124;

// Binds one function by name; false names the missing one.
template <class F>
bool Bind(os::HMODULE library, const char* name, F& out, const char*& missing) {
    // After the first failure the remaining calls do nothing, so missing keeps the first absent
    // name and Load needs a single check after all the bindings.
    if (missing) return false;
    out = os::GetProcAddressAs<F>(library, name);
    if (!out) missing = name;
    return out != nullptr;
}

void ShowMessage(const std::u16string& text) {
    os::MessageBox(nullptr, text.c_str(), u"CLibTIS", os::MB_OK | os::MB_ICONERROR);
}

// Engine text as the system's 8-bit page; units it lacks become '?'.
std::string Narrow(const char16_t* text, size_t limit) {
    // Units below 0x100 keep their value as one byte, so U+00E9 passes and U+20AC becomes '?'.
    // Null gives an empty text, and anything past the limit is cut.
    std::string out;
    for (const char16_t* p = text; p && *p && out.size() < limit; ++p) out += *p < 0x100 ? char(*p) : '?';
    return out;
}

std::u16string Wide(const char* text, size_t limit) {
    if (!text) return {};
    char16_t buffer[CLibTIS::kNameBuffer] = {};
    // The size includes the terminator, hence limit + 1, and is capped at the buffer whatever
    // limit the caller gives.
    MultiByteToWideCodePage(text, buffer, std::min(limit + 1, CLibTIS::kNameBuffer), 0);
    return buffer;
}

void CopyName(const std::u16string& name, char16_t (&field)[DrCaptureDevice::kNameCapacity]) {
    // Cuts the name to leave room for the terminator in the fixed field.
    const size_t n = std::min(name.size(), DrCaptureDevice::kNameCapacity - 1);
    name.copy(field, n);
    field[n] = 0;
}

// A name the library wrote into a buffer of n bytes (not always terminated).
std::u16string WideBuffer(const char* text, size_t n, size_t limit) {
    // strnlen stops at the end of the buffer, and the string built from it supplies the terminator
    // that Wide relies on.
    return Wide(std::string(text, strnlen(text, n)).c_str(), limit);
}

// Without a camera object the camera entities draw their outline only.
class CameraFrames : public DrCameraFrames {
public:
    const CWvDib* Frame(bool& deviceOpen, int32_t& intervalMs) override {
        CLibTIS& tis = TisLibrary();
        deviceOpen = false;
        intervalMs = 0;
        // No device object means no frame at all; an object without an open camera still gets the
        // default picture below.
        if (!tis.GetDevice()) return nullptr;
        deviceOpen = tis.IsConnected();
        intervalMs = deviceOpen ? tis.GetDevice()->snapInterval : 0;
        if (deviceOpen) {
            const uint32_t now = os::GetTickCount();
            // The unsigned difference stays right when the tick count wraps: now 5 and last
            // 0xFFFFFFF0 give 21. Requests within the interval reuse the last picture.
            if (now - last > uint32_t(intervalMs)) {
                tis.Snap();
                last = now;
            }
        }
        return tis.CurrentFrame();
    }
    uint32_t last = 0;
};

}  // namespace

// The image object exists from the start, so OpenDevice and Snap can use it without a null check.
DrCaptureDevice::DrCaptureDevice() : image(std::make_unique<CWvDib>()) {}
DrCaptureDevice::~DrCaptureDevice() = default;

CLibTIS& TisLibrary() {
    // Created on first use and shared by all callers, so there is one library and one open device
    // per process.
    static CLibTIS library;
    return library;
}

// The test pattern is 320 x 240 at 24 bits, byte i being i x 37 mod 256.
const CWvDib& FillDefaultCameraFrame() {
    CWvDib& frame = DefaultCameraFrame();
    // The shared frame is filled once; later calls return it as it is. The built-in picture is
    // tried first, and the pattern is used when that is empty or does not load.
    if (frame.HasPixels()) return frame;
    const std::span<const uint8_t> packed = BuiltInCameraPicture();
    if (!packed.empty() && LoadCameraFrameFromPackedBmp(packed.data(), packed.size())) return frame;
    constexpr size_t kBytes = 320 * 240 * 3;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[kBytes]);
    // Byte 7, for example, is 7 x 37 = 259, and mod 256 that is 3.
    for (size_t i = 0; i < kBytes; ++i) bytes[i] = uint8_t(i * 37 % 256);
    frame.Create(320, 240, 24, bytes.get(), false);
    return frame;
}

void RegisterCameraFrames() {
    // Static because the hook keeps a bare pointer to it after this function returns.
    static CameraFrames frames;
    ViewHooks().cameraFrames = &frames;
}

int32_t CLibTIS::ColourCode(int32_t format) {
    // Formats 0 to 4 move up by one, which frees 0 to mean an unknown format.
    switch (format) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 0x10000: return 0x10000;
    default: return 0;
    }
}

// Also used by Load to back out halfway, so it copes with a library that was opened but not
// initialised. The device object is left alone; Close resets it first.
void CLibTIS::Unload() {
    if (m_library) os::FreeLibrary(m_library);
    m_library = nullptr;
    m_fn.reset();
    m_loaded = false;
}

bool CLibTIS::Load(const char16_t* initText, bool showMessages) {
    // A repeated call succeeds without looking at the new initialisation text.
    if (m_loaded) return true;
    m_library = os::LoadLibrary(m_path.c_str());
    if (!m_library) {
        if (showMessages) ShowMessage(u"Can not load TIS library");
        return false;
    }
    m_fn = std::make_unique<Functions>();
    Functions& f = *m_fn;
    const char* missing = nullptr;
    Bind(m_library, "IC_InitLibrary", f.InitLibrary, missing);
    Bind(m_library, "IC_CloseLibrary", f.CloseLibrary, missing);
    Bind(m_library, "IC_CreateGrabber", f.CreateGrabber, missing);
    Bind(m_library, "IC_ReleaseGrabber", f.ReleaseGrabber, missing);
    Bind(m_library, "IC_OpenVideoCaptureDevice", f.OpenVideoCaptureDevice, missing);
    Bind(m_library, "IC_CloseVideoCaptureDevice", f.CloseVideoCaptureDevice, missing);
    Bind(m_library, "IC_OpenDevByUniqueName", f.OpenDevByUniqueName, missing);
    Bind(m_library, "IC_OpenDevByDisplayName", f.OpenDevByDisplayName, missing);
    Bind(m_library, "IC_GetDeviceCount", f.GetDeviceCount, missing);
    Bind(m_library, "IC_GetDevice", f.GetDevice, missing);
    Bind(m_library, "IC_GetDeviceName", f.GetDeviceName, missing);
    Bind(m_library, "IC_GetUniqueNamefromList", f.GetUniqueNamefromList, missing);
    Bind(m_library, "IC_GetUniqueName", f.GetUniqueName, missing);
    Bind(m_library, "IC_GetDisplayName", f.GetDisplayName, missing);
    Bind(m_library, "IC_ShowDeviceSelectionDialog", f.ShowDeviceSelectionDialog, missing);
    Bind(m_library, "IC_ShowPropertyDialog", f.ShowPropertyDialog, missing);
    Bind(m_library, "IC_StartLive", f.StartLive, missing);
    Bind(m_library, "IC_StopLive", f.StopLive, missing);
    Bind(m_library, "IC_SnapImage", f.SnapImage, missing);
    Bind(m_library, "IC_SaveImage", f.SaveImage, missing);
    Bind(m_library, "IC_GetImageDescription", f.GetImageDescription, missing);
    Bind(m_library, "IC_SetFormat", f.SetFormat, missing);
    Bind(m_library, "IC_GetImagePtr", f.GetImagePtr, missing);
    if (missing) {
        Unload();
        if (showMessages) {
            // The name points to a literal passed to Bind in this function, not into the library,
            // so it is still valid after Unload.
            const std::string name = missing;
            ShowMessage(u"Can not initialize TIS library\nCan not find function '" +
                        std::u16string(name.begin(), name.end()) + u"'");
        }
        return false;
    }
    // An initialisation text longer than the library takes is refused.
    const std::string text = Narrow(initText, kInitTextLimit + 1);
    // Narrow may go one unit past the limit so that an overlong text can be told apart: 300 units
    // come back as 255, which exceeds 254, while exactly 254 pass. An empty text goes to the
    // library as null.
    if (text.size() > kInitTextLimit || f.InitLibrary(text.empty() ? nullptr : text.c_str()) != 1) {
        Unload();
        if (showMessages) ShowMessage(u"Can not initialize TIS library");
        return false;
    }
    m_loaded = true;
    if (!m_device) m_device = std::make_unique<DrCaptureDevice>();
    return true;
}

bool CLibTIS::Close() {
    if (!m_loaded) return false;
    // The order matters: the device is closed while the function table still exists, and the
    // library's own shutdown runs before Unload frees the module and the table.
    CloseDevice();
    m_device.reset();
    m_fn->CloseLibrary();
    Unload();
    return true;
}

bool CLibTIS::OpenDevice(const char16_t* name) {
    // A device that is already open is not replaced; CloseDevice has to come first.
    if (!m_loaded || !m_device || m_device->grabber) return false;
    Functions& f = *m_fn;
    const int count = f.GetDeviceCount();
    if (count <= 0) return false;
    DrCaptureDevice& d = *m_device;
    d.name[0] = 0;
    std::string wanted = Narrow(name, kNarrowNameLimit);
    bool opened = false;
    if (wanted == "<Dialog>") {
        // The dialog supplies its own grabber. One that comes back without a device name counts as
        // not opened and is released in the failure branch below.
        d.grabber = f.ShowDeviceSelectionDialog(nullptr);
        const char* chosen = d.grabber ? f.GetDeviceName(d.grabber) : nullptr;
        opened = chosen && chosen[0];
    } else {
        // An empty request means the first device in the list.
        if (wanted.empty()) {
            const char* first = f.GetDevice(0);
            wanted = first ? std::string(first).substr(0, kNarrowNameLimit) : std::string();
        }
        d.grabber = f.CreateGrabber();
        if (d.grabber) {
            opened = f.OpenVideoCaptureDevice(d.grabber, wanted.c_str()) == 1;
            // The plain name is tried first and the unique names second. The search stops at the
            // first match, even if opening that device fails.
            for (int i = 0; !opened && i < count; ++i) {
                const char* unique = f.GetUniqueNamefromList(i);
                if (unique && wanted == unique) {
                    opened = f.OpenDevByUniqueName(d.grabber, wanted.c_str()) == 1;
                    break;
                }
            }
        }
    }
    if (opened) {
        const std::u16string deviceName = Wide(f.GetDeviceName(d.grabber), kDeviceNameLimit);
        // The copy takes the terminator along. Neither a later failure nor CloseDevice clears this
        // field, so the name outlasts the connection.
        std::memcpy(m_lastName, deviceName.c_str(), (deviceName.size() + 1) * sizeof(char16_t));
        CopyName(deviceName, d.name);
        // A device that reports an empty name is treated as a failed opening.
        opened = !deviceName.empty();
    }
    if (opened) {
        char buffer[DrCaptureDevice::kNameCapacity] = {};
        if (f.GetUniqueName(d.grabber, buffer, int(sizeof buffer)) == 1)
            CopyName(WideBuffer(buffer, sizeof buffer, kDeviceNameLimit), d.uniqueName);
        // Cleared so that nothing of the unique name can trail behind a display name the library
        // leaves unterminated.
        std::memset(buffer, 0, sizeof buffer);
        if (f.GetDisplayName(d.grabber, buffer, int(sizeof buffer)) == 1)
            CopyName(WideBuffer(buffer, sizeof buffer, kDeviceNameLimit), d.displayName);
    }
    long width = 0, height = 0;
    int bits = 0, format = 0;
    if (opened) {
        f.StartLive(d.grabber, 0);
        // The result is not checked; the variables start at 0, so a call that writes nothing fails
        // the size check that follows.
        f.GetImageDescription(d.grabber, &width, &height, &bits, &format);
        // The library's description sizes the image: only a sane one is taken.
        opened = width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
                 (bits == 8 || bits == 24 || bits == 32) && d.image->Create(int32_t(width), int32_t(height), bits,
                                                                             nullptr, false);
        // Live mode is stopped here because the shared failure branch is also reached by openings
        // that had not started it.
        if (!opened) f.StopLive(d.grabber);
    }
    // Every failure ends here, so a grabber obtained on the way is closed and released and the
    // record again reads as having no device.
    if (!opened) {
        if (d.grabber) {
            f.CloseVideoCaptureDevice(d.grabber);
            f.ReleaseGrabber(&d.grabber);
        }
        d.grabber = nullptr;
        d.name[0] = d.uniqueName[0] = d.displayName[0] = 0;
        return false;
    }
    d.width = int32_t(width);
    d.height = int32_t(height);
    d.bitsPerPixel = bits;
    d.colourCode = ColourCode(format);
    // Takes a picture at once, so the image just created without pixel data is filled before it is
    // first shown.
    Snap();
    return true;
}

bool CLibTIS::Snap() {
    if (!m_loaded || !m_device || !m_device->grabber) return false;
    m_fn->SnapImage(m_device->grabber, -1);
    // True tells that a device is open, not that a new picture arrived: when the library returns
    // no pixels, the previous ones stay.
    if (const unsigned char* pixels = m_fn->GetImagePtr(m_device->grabber)) m_device->image->SetPixels(pixels, 0);
    return true;
}

bool CLibTIS::CloseDevice() {
    if (!m_device || !m_device->grabber) return false;
    // The library is called only while it is loaded; the grabber and names are cleared in either
    // case.
    if (m_loaded) {
        m_fn->StopLive(m_device->grabber);
        m_fn->CloseVideoCaptureDevice(m_device->grabber);
        m_fn->ReleaseGrabber(&m_device->grabber);
    }
    m_device->grabber = nullptr;
    m_device->name[0] = m_device->uniqueName[0] = m_device->displayName[0] = 0;
    return true;
}

const CWvDib* CLibTIS::CurrentFrame() {
    // Both a missing connection and an image still without pixels lead to the default picture, so
    // the result is not null.
    if (IsConnected() && m_device->image->HasPixels()) return m_device->image.get();
    return &FillDefaultCameraFrame();
}

std::u16string CLibTIS::DeviceNameAt(int32_t index) const {
    if (!m_loaded || index < 0) return {};
    // Wide turns a null name from the library into an empty text.
    return Wide(m_fn->GetDevice(index), kDeviceNameLimit);
}

bool CLibTIS::QueryValue(int32_t kind, int32_t& value) const {
    if (!m_loaded) return false;
    // This function is optional, so it is looked up here and kept out of Load's bindings, where
    // its absence would refuse the whole library. Without it the value is -1 and the call still
    // returns true; false means that no library is loaded.
    auto query = os::GetProcAddressAs<int (*)(int, int)>(m_library, "IC_QueryValue");
    value = query ? query(0, kind) : -1;
    return true;
}
