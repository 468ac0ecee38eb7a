// The camera functions and the camera object's engine-wide properties 80-91
// against the stand-in camera library of the command tests: the lifecycle
// from binding to closing, the properties with and without a camera object,
// and pictures taken into image records.
#include <string>

#include "CreateTestSupport.h"
#include "api/image/ApiCamera.h"
#include "commands/tools/CLibTIS.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CameraFrame.h"
#include "entities/raster/DrDbImage.h"

#ifdef FAKE_TIS_LIBRARY
namespace {

std::u16string Path(const char* path) {
    const std::string p = path;
    return {p.begin(), p.end()};
}

class CameraApiTest : public CreateApiTest {
protected:
    void SetUp() override {
        CreateApiTest::SetUp();
        RegisterApiHooks();
        SetCameraLibraryPath(Path(FAKE_TIS_LIBRARY));
        DefaultCameraFrame().Create(0, 0, 0, nullptr, false);
    }
    void TearDown() override {
        drTIS_CloseLibrary();
        SetCameraLibraryPath(u"");
        DefaultCameraFrame().Create(0, 0, 0, nullptr, false);
        CreateApiTest::TearDown();
    }
    static std::u16string Str(int id) { return drPropGetStr(nullptr, id); }
};

TEST_F(CameraApiTest, FromBindingToClosing) {
    EXPECT_EQ(drTIS_CloseLibrary(), 0);
    // Refused initialisations make no camera object.
    EXPECT_EQ(drTIS_InitLibrary(u"refuse", 0), 0);
    EXPECT_EQ(drTIS_InitLibrary(std::u16string(255, u'x').c_str(), 0), 0);
    EXPECT_EQ(TisLibrary().GetDevice(), nullptr);
    EXPECT_FALSE(DefaultCameraFrame().HasPixels());

    ASSERT_EQ(drTIS_InitLibrary(std::u16string(254, u'x').c_str(), 0), 1);
    const DrCaptureDevice* object = TisLibrary().GetDevice();
    ASSERT_NE(object, nullptr);
    const CWvDib& frame = DefaultCameraFrame();
    ASSERT_TRUE(frame.HasPixels());
    EXPECT_EQ(frame.GetWidth(), 320);
    EXPECT_EQ(frame.GetRowCount(), 240u);
    const uint8_t* framePixels = frame.GetBits();
    // A second binding keeps the object and the frame.
    EXPECT_EQ(drTIS_InitLibrary(nullptr, 0), 1);
    EXPECT_EQ(TisLibrary().GetDevice(), object);
    EXPECT_EQ(frame.GetBits(), framePixels);

    // No device yet: no picture to take.
    EXPECT_EQ(drCameraShot(), 0);
    EXPECT_EQ(drCameraDisconnect(), 0);
    EXPECT_EQ(drDrwAddImageCam(drawing.get(), u"cam"), nullptr);

    EXPECT_EQ(drCameraConnect(u"No Such Cam"), 0);
    ASSERT_EQ(drCameraConnect(u"uB"), 1);
    EXPECT_EQ(drCameraConnect(u"Cam A"), 0);  // one device at a time
    EXPECT_EQ(std::u16string(object->uniqueName), u"unique Cam B");
    EXPECT_EQ(std::u16string(object->displayName), u"shown Cam B");
    const uint8_t first = object->image->GetBits()[0];
    ASSERT_EQ(drCameraShot(), 1);
    const uint8_t second = object->image->GetBits()[0];
    EXPECT_EQ(second, uint8_t(first + 1));

    // The picture goes into new and existing image records.
    auto* record = static_cast<DrDbImage*>(drDrwAddImageCam(drawing.get(), u"cam"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::u16string(record->GetName()), u"cam");
    ASSERT_NE(record->GetDib(), nullptr);
    EXPECT_EQ(record->GetDib()->GetWidth(), 4);
    EXPECT_EQ(record->GetDib()->GetBits()[5], second);
    EXPECT_EQ(drDrwAddImageCam(drawing.get(), u"cam"), nullptr);  // the name is taken
    EXPECT_EQ(drDrwAddImageCam(nullptr, u"other"), nullptr);
    ASSERT_EQ(drCameraShot(), 1);
    ASSERT_EQ(drImageLoadCamera(record), 1);
    EXPECT_EQ(record->GetDib()->GetBits()[0], uint8_t(second + 1));

    ASSERT_EQ(drCameraDisconnect(), 1);
    EXPECT_EQ(drCameraDisconnect(), 0);
    EXPECT_EQ(drCameraShot(), 0);
    EXPECT_EQ(drImageLoadCamera(record), 0);  // the object stays, without a device
    EXPECT_EQ(drDrwAddImageCam(drawing.get(), u"later"), nullptr);
    EXPECT_EQ(TisLibrary().GetDevice(), object);

    ASSERT_EQ(drCameraConnect(u""), 1);  // the first device of the list
    EXPECT_EQ(Str(84), u"Cam A");
    EXPECT_EQ(drTIS_CloseLibrary(), 1);  // closes the device itself
    EXPECT_EQ(TisLibrary().GetDevice(), nullptr);
    EXPECT_EQ(drTIS_CloseLibrary(), 0);
    EXPECT_EQ(drCameraConnect(u""), 0);
    EXPECT_EQ(drCameraShot(), 0);
}

TEST_F(CameraApiTest, PropertiesOfTheCameraObject) {
    // Without a camera object: cleared answers, refused puts.
    PropSlots().intValue = 77;
    EXPECT_EQ(drPropGetInt(nullptr, 85), 0);
    EXPECT_EQ(drPropGetInt(nullptr, 80), 0);
    EXPECT_EQ(Str(84), u"");
    EXPECT_EQ(drPropPutInt(nullptr, 85, 500), 0);
    EXPECT_EQ(drPropPutInt(nullptr, 81, 1), 0);

    ASSERT_EQ(drTIS_InitLibrary(nullptr, 0), 1);
    EXPECT_EQ(drPropGetInt(nullptr, 80), 100 + kPropInt);
    EXPECT_EQ(drPropGetInt(nullptr, 85), 1000);
    EXPECT_EQ(drPropPutInt(nullptr, 85, 39), 0);
    EXPECT_EQ(drPropPutInt(nullptr, 85, 1), 0);
    EXPECT_EQ(drPropGetInt(nullptr, 85), 1000);
    EXPECT_EQ(drPropPutInt(nullptr, 85, 40), 1);
    EXPECT_EQ(drPropGetInt(nullptr, 85), 40);
    EXPECT_EQ(drPropPutInt(nullptr, 85, 0), 1);
    EXPECT_EQ(drPropPutStr(nullptr, 85, u"100"), 0);
    EXPECT_EQ(drPropPutInt(nullptr, 83, 1), 0);  // read only

    // The device index picks the name of 82.
    EXPECT_EQ(drPropGetInt(nullptr, 81), 0);
    EXPECT_EQ(Str(82), u"Cam A");
    ASSERT_EQ(drPropPutInt(nullptr, 81, 1), 1);
    EXPECT_EQ(Str(82), u"Cam B");
    ASSERT_EQ(drPropPutInt(nullptr, 81, 2), 1);
    EXPECT_EQ(Str(82), u"");
    ASSERT_EQ(drPropPutInt(nullptr, 81, -1), 1);
    EXPECT_EQ(Str(82), u"");

    EXPECT_EQ(drPropGetBool(nullptr, 83), 0);
    ASSERT_EQ(drCameraConnect(u"Cam B"), 1);
    EXPECT_EQ(drPropGetBool(nullptr, 83), 1);
    EXPECT_EQ(Str(84), u"Cam B");
    EXPECT_EQ(drPropGetInt(nullptr, 86), 4);
    EXPECT_EQ(drPropGetInt(nullptr, 87), 2);
    EXPECT_EQ(drPropGetInt(nullptr, 88), 24);
    EXPECT_EQ(drPropGetInt(nullptr, 89), 2);
    EXPECT_EQ(drPropGetInt(nullptr, 91), 12);
    void* pixels = TisLibrary().GetDevice()->image->GetBits();
    EXPECT_EQ(drPropGetHandle(nullptr, 90), pixels);
    EXPECT_EQ(PropSlots().int64Value, int64_t(reinterpret_cast<intptr_t>(pixels)));
}

TEST_F(CameraApiTest, ALibraryWithoutTheQueryAnswersMinusOne) {
    SetCameraLibraryPath(Path(FAKE_TIS_NOQUERY_LIBRARY));
    ASSERT_EQ(drTIS_InitLibrary(nullptr, 0), 1);
    EXPECT_EQ(drPropGetInt(nullptr, 80), -1);
}

}  // namespace
#endif
