// CLibTIS: the engine's binding to the outside camera library
// ("tisgrabber_x64.dll" in the engine's folder), bound by name at run time,
// and the one capture device record on top of it: connect a device, take a
// snapshot into the device image, disconnect, close. Without the library
// (or with one that lacks a function) every operation answers false and
// the current frame is the default frame. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sys/library.h"

class CWvDib;

// The capture device record (the engine's camera object): the open device
// (no grabber: none connected), its name, unique name and display name, the
// image description, the device image, the index of the device the host
// chose and the snapshot interval.
struct DrCaptureDevice {
    static constexpr size_t kNameCapacity = 128;

    DrCaptureDevice();
    ~DrCaptureDevice();

    void* grabber = nullptr;
    char16_t name[kNameCapacity] = {};
    char16_t uniqueName[kNameCapacity] = {};
    char16_t displayName[kNameCapacity] = {};
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t colourCode = 0;
    std::unique_ptr<CWvDib> image;
    int32_t snapInterval = 1000;  // milliseconds
    int32_t deviceIndex = 0;
};

class CLibTIS {
public:
    static constexpr int kFunctionCount = 23;
    static constexpr size_t kNameBuffer = 512;

    // The library file: "<engine folder>\tisgrabber_x64.dll" by default.
    void SetLibraryPath(const std::u16string& path) { m_path = path; }
    const std::u16string& GetLibraryPath() const { return m_path; }

    // Binds every function and initialises the library with the host's text
    // (none for an empty text); messages only when asked. True at once when
    // already loaded. A successful load creates the device record.
    bool Load(const char16_t* initText, bool showMessages);
    // Closes the device, destroys the record, closes and frees the library;
    // false when it was not loaded.
    bool Close();
    bool IsLoaded() const { return m_loaded; }

    // "<Dialog>" lets the user choose; an empty name is device 0; otherwise
    // the device name, or the unique name of one in the list.
    bool OpenDevice(const char16_t* name);
    bool Snap();
    bool CloseDevice();
    bool IsConnected() const { return m_device && m_device->grabber; }
    DrCaptureDevice* GetDevice() const { return m_device.get(); }

    // The device image while a device is connected, else the default frame.
    const CWvDib* CurrentFrame();

    // The name of device index of the library's list (empty when the library
    // is not loaded, the index is negative or the library knows none).
    std::u16string DeviceNameAt(int32_t index) const;
    // The library's optional query entry point "IC_QueryValue" called with 0
    // and the value kind: -1 when the library lacks it; false when the
    // library is not loaded.
    bool QueryValue(int32_t kind, int32_t& value) const;

    // The library's colour code of an image format.
    static int32_t ColourCode(int32_t format);

    struct Functions;

private:
    void Unload();

    std::u16string m_path;
    os::HMODULE m_library = nullptr;
    bool m_loaded = false;
    char16_t m_lastName[kNameBuffer] = {};
    std::unique_ptr<Functions> m_fn;
    std::unique_ptr<DrCaptureDevice> m_device;
};

// The one binding of the engine.
CLibTIS& TisLibrary();
// The default camera frame, filled when it has no pixels yet: the engine's
// packed picture, else the 320 x 240 test pattern.
const CWvDib& FillDefaultCameraFrame();
// The picture of a connected camera as the camera entities show it: the
// current frame, a new snapshot once the device's interval has passed.
void RegisterCameraFrames();
