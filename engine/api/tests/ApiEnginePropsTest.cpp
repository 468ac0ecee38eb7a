/*
 * Tests the engine-wide properties that the drPropPut and drPropGet functions reach by number when
 * the object argument is null. A put answers 1 or 0, and the tests then read the number back, or
 * look at the global settings object behind it, to see whether the value was kept, cut or refused.
 * Those settings objects are shared by the whole process, so the EngineProps fixture copies them
 * before each test and puts them back afterwards. EngineFolders adds a temporary folder tree for
 * the tests that need real paths.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ApiTestSupport.h"
#include "api/DrPropDispatch.h"
#include "core/message.h"
#include "gdi/icon.h"
#include "view/panels/DrFrames.h"
#include "api/DrPaintOptions.h"
#include "database/aids/DrSelSettings.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrEnvironment.h"
#include "view/DrViewOptions.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"

namespace {

// A 2 x 2 24-bit BMP file (rows of 8 bytes) in the test folder; its path.
std::string WriteBmp(const char* name) {
    // The lengths 12 and 16 are passed because the literals hold zero bytes, at which a plain
    // string conversion would stop. The size field 0x46 is 70: 14 bytes of file header, 40 of info
    // header and 16 of pixels. The pixels start at 0x36, which is 54.
    std::string bmp = std::string("BM") + std::string("\x46\0\0\0\0\0\0\0\x36\0\0\0", 12);
    bmp += std::string("\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0", 16) + std::string(24, '\0');
    bmp += std::string(16, '\x7f');
    const std::string path = std::string(::testing::TempDir()) + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bmp.data(), 1, bmp.size(), f);
        std::fclose(f);
    }
    return path;
}

namespace fs = std::filesystem;

std::u16string U16(const fs::path& p) { return p.u16string(); }

class EngineProps : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        saved = Environment();
        savedFolders = EnvFolders();
        savedSettings = EngineSettings();
        savedSel = SelSettings();
        savedPaint = PaintOptions();
        savedView = ViewOptions();
    }
    void TearDown() override {
        Environment() = saved;
        EnvFolders() = savedFolders;
        EngineSettings() = savedSettings;
        SelSettings() = savedSel;
        PaintOptions() = savedPaint;
        ViewOptions() = savedView;
        ApiTest::TearDown();
    }
    DrEnvironment saved;
    DrEnvFolders savedFolders;
    DrEngineSettings savedSettings;
    DrSelSettings savedSel;
    DrPaintOptions savedPaint;
    DrViewOptions savedView;
};

// An engine folder with a folder beside it, and the root they share.
class EngineFolders : public EngineProps {
protected:
    void SetUp() override {
        EngineProps::SetUp();
        ASSERT_FALSE(temp.path().empty());
        root = temp.path();
        fs::create_directories(root / "engine" / "sub");
        fs::create_directories(root / "x");
        fs::create_directories(root / ".hidden");
        // Set after EngineProps has saved the folders, so the temporary path is gone again once
        // the test ends.
        EnvFolders().engine = U16(root / "engine");
    }
    void TearDown() override {
        // ConfigurationFolderMustBeWritable takes the write right from this folder; it is given
        // back before the tree is removed.
        fs::permissions(root / "x", fs::perms::owner_all);
        fs::remove_all(root);
        EngineProps::TearDown();
    }
    std::u16string Folder(int id) { return drPropGetStr(nullptr, id); }
    os::testing::TempFolder temp;
    fs::path root;
};

TEST_F(EngineFolders, RelativeFolderTextsResolveAgainstTheEngineFolder) {
    const std::u16string engine = U16(root / "engine");
    const std::u16string beside = U16(root / "x");
    // A result of 0 marks a refused text, and its folder column is not used. Both kinds of slash
    // work as separators. The folder .hidden exists and is refused all the same, while missing was
    // never created, and three dots do not count as a way up.
    const struct { const char16_t* text; int result; std::u16string folder; } cases[] = {
        {u".", 1, engine},
        {u".\\sub", 1, U16(root / "engine" / "sub")},
        {u"./sub", 1, U16(root / "engine" / "sub")},
        {u"..", 1, U16(root)},
        {u"..\\x", 1, beside},
        {u"../x", 1, beside},
        {u"../missing", 0, {}},
        {u".x", 0, {}},
        {u"...", 0, {}},
        {u"../.hidden", 0, {}},
        {u"", 0, {}},
    };
    for (const auto& c : cases) {
        // Id 13 reads and writes this field. Resetting it each time makes a refused text show as
        // an untouched value instead of the folder from the row before.
        EnvFolders().fonts = u"before";
        EXPECT_EQ(drPropPutStr(nullptr, 13, c.text), c.result) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(Folder(13), c.result ? c.folder : u"before");
    }
    // An absolute text stands as it is.
    EXPECT_EQ(drPropPutStr(nullptr, 16, beside.c_str()), 1);
    EXPECT_EQ(Folder(16), beside);
    EXPECT_EQ(drPropPutStr(nullptr, 14, u"../x"), 1);
    EXPECT_EQ(Folder(14), beside);
    // Only texts are folders.
    EXPECT_EQ(drPropPutInt(nullptr, 13, 1), 0);
    EXPECT_EQ(drPropPutStr(nullptr, 11, engine.c_str()), 0);
    EXPECT_EQ(Folder(11), engine);
}

TEST_F(EngineFolders, ConfigurationFolderMustBeWritable) {
    fs::permissions(root / "x", fs::perms::owner_read | fs::perms::owner_exec);
    std::u16string readOnly = U16(root / "x");
    if (access((root / "x").c_str(), W_OK) == 0) readOnly = u"/proc/sys";  // root writes anywhere
    if (access("/proc/sys", W_OK) == 0 && readOnly == u"/proc/sys") GTEST_SKIP() << "no read-only folder";
    EnvFolders().config = u"before";
    EXPECT_EQ(drPropPutStr(nullptr, 17, readOnly.c_str()), 0);
    EXPECT_EQ(Folder(17), u"before");
    // The same folder is accepted here, so the need for write access belongs to id 17 and not to
    // folder properties in general.
    EXPECT_EQ(drPropPutStr(nullptr, 13, readOnly.c_str()), 1);
    EXPECT_EQ(drPropPutStr(nullptr, 17, u"."), 1);
    EXPECT_EQ(Folder(17), U16(root / "engine"));
}

TEST_F(EngineProps, ValuesAreCheckedBeforeTheyAreKept) {
    // id, value put as int or double, result, value read back.
    const struct { int id; bool isDouble; double value; int result; double after; } cases[] = {
        {228, false, 0, 0, 6}, {228, false, 16, 0, 6}, {228, false, 15, 1, 15},
        {229, false, 0, 0, 8}, {229, false, 16, 0, 8}, {229, false, 15, 1, 15},
        {37, false, 9, 0, 50}, {37, false, 100, 1, 100},
        {203, false, 149, 0, 400}, {203, false, 150, 1, 150}, {201, false, -1, 0, 0},
        {41, false, 2, 0, 2}, {41, false, 3, 1, 3}, {41, false, 15, 1, 15}, {41, false, 16, 0, 15},
        {51, false, 1, 0, 4}, {51, false, 15, 1, 15},
        {67, false, 51, 0, 10}, {67, false, 50, 1, 50},
        {141, false, 13, 0, 0}, {141, false, 12, 1, 12},
        {146, true, 1.3, 0, 0}, {146, true, -1.2, 1, -1.2},
        {142, true, 0, 0, 3}, {143, true, 10.5, 0, 1}, {168, true, 3, 1, 3},
        {166, false, 4, 0, 1}, {163, true, 0.6, 0, 0},
        {232, true, -1, 0, 0.01}, {233, false, -5, 1, -5},
    };
    // The rows run in order on one state, so a refused put must leave what earlier rows left. Id
    // 228 begins at 6, refuses 0 and 16, then keeps 15; id 41 keeps 15, then refuses 16 and still
    // reads 15. Changing a default breaks the rows that expect it after a refusal.
    for (const auto& c : cases) {
        const int result = c.isDouble ? drPropPutFloat(nullptr, c.id, c.value) : drPropPutInt(nullptr, c.id, int32_t(c.value));
        EXPECT_EQ(result, c.result) << c.id << " " << c.value;
        const double after = c.isDouble ? drPropGetFloat(nullptr, c.id) : drPropGetInt(nullptr, c.id);
        EXPECT_DOUBLE_EQ(after, c.after) << c.id;
    }
}

TEST_F(EngineProps, NamesAndTextsAreCut) {
    const std::u16string forty(40, u'n');
    // Forty characters are put and 31 come back; the put still answers 1, so the caller is not
    // told about the cut.
    EXPECT_EQ(drPropPutStr(nullptr, 3, forty.c_str()), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 3)), forty.substr(0, 31));
    EXPECT_EQ(Environment().messageCaption, forty.substr(0, 31));
    EXPECT_EQ(drPropPutStr(nullptr, 10, forty.c_str()), 1);
    EXPECT_EQ(drPropGetStr2(nullptr, 10), 31);

    EXPECT_EQ(drPropPutStr(nullptr, 35, u"dwgx"), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 35)), u"dwgx");
    EXPECT_EQ(drPropPutStr(nullptr, 35, u""), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 35)), u"qdt");

    EXPECT_EQ(drPropPutStr(nullptr, 23, u"7.5"), 1);
    EXPECT_EQ(ValueBoxText(), u"7.5");
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 23)), u"7.5");
}

TEST_F(EngineProps, FixedAndSpecialIds) {
    EXPECT_EQ(drPropGetInt(nullptr, 32), 27);
    EXPECT_EQ(drPropPutInt(nullptr, 32, 30), 0);
    EXPECT_EQ(drPropPutInt(nullptr, 18, 1), 0);
    EXPECT_EQ(drPropGetStr2(nullptr, 18), 0);
    // The version text also sets the bool slot.
    EXPECT_GT(drPropGetStr2(nullptr, 2), 0);
    EXPECT_TRUE(PropSlots().boolValue);

    // Entity iteration: the switch reads the inverse of the skip flag.
    EXPECT_EQ(drPropPutBool(nullptr, 30, 1), 1);
    EXPECT_FALSE(Environment().skipErased);
    EXPECT_EQ(drPropGetBool(nullptr, 30), 1);

    // The raster file's switch takes only bools; its name only texts.
    EXPECT_EQ(drPropPutInt(nullptr, 26, 1), 0);
    EXPECT_EQ(drPropPutBool(nullptr, 26, 1), 1);
    EXPECT_EQ(drPropGetBool(nullptr, 26), 1);
    EXPECT_EQ(drPropPutStr(nullptr, 26, u"out.bmp"), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 26)), u"out.bmp");

    // Icons: handles are kept, ints refused, picture files loaded at 16 or 32.
    int icon = 0;
    EXPECT_EQ(drPropPutHandle(nullptr, 20, &icon), 1);
    EXPECT_EQ(drPropGetHandle(nullptr, 20), &icon);
    // A value left in the 64-bit slot must not become the icon when an int is put, so the handle
    // from before is still expected.
    PropSlots().int64Value = 1234;
    EXPECT_EQ(drPropPutInt(nullptr, 20, 1), 0);
    EXPECT_EQ(drPropPutInt(nullptr, 21, 1), 0);
    EXPECT_EQ(drPropGetHandle(nullptr, 20), &icon);
    EXPECT_EQ(drPropPutStr(nullptr, 21, u"/no/such.ico"), 0);
    {
        const std::string path = WriteBmp("icon.bmp");
        const std::u16string name(path.begin(), path.end());
        ASSERT_EQ(drPropPutStr(nullptr, 21, name.c_str()), 1);
        int w = 0, h = 0;
        ASSERT_TRUE(os::GetIconPixels(static_cast<os::HICON>(drPropGetHandle(nullptr, 21)), &w, &h, nullptr));
        // The file holds a 2 x 2 picture, so a size of 32 shows that loading scales it for id 21.
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 32);
        std::remove(path.c_str());
    }
    EXPECT_EQ(drPropPutStr(nullptr, 20, u""), 1);
    EXPECT_EQ(drPropGetHandle(nullptr, 20), nullptr);

    // The rulers' corner picture: always 0, the handle 1 keeps the built-in one.
    const os::HBITMAP builtIn = GetRulerCornerPicture();
    // Puts on id 22 answer 0 even when they take effect, so the outcome has to be read from the
    // environment and from GetRulerCornerPicture.
    EXPECT_EQ(drPropPutHandle(nullptr, 22, &icon), 0);
    EXPECT_EQ(Environment().cornerPicture, &icon);
    EXPECT_EQ(GetRulerCornerPicture(), reinterpret_cast<os::HBITMAP>(&icon));
    EXPECT_EQ(drPropPutInt(nullptr, 22, 1), 0);
    EXPECT_EQ(Environment().cornerPicture, nullptr);
    EXPECT_EQ(GetRulerCornerPicture(), builtIn);
    // A picture file becomes the corner picture; a missing one leaves the
    // built-in picture.
    {
        const std::string path = WriteBmp("corner.bmp");
        const std::u16string name(path.begin(), path.end());
        EXPECT_EQ(drPropPutStr(nullptr, 22, name.c_str()), 0);
        EXPECT_NE(GetRulerCornerPicture(), builtIn);
        EXPECT_NE(GetRulerCornerPicture(), nullptr);
        EXPECT_EQ(drPropPutStr(nullptr, 22, u"/no/such/picture.bmp"), 0);
        EXPECT_EQ(GetRulerCornerPicture(), builtIn);
        std::remove(path.c_str());
    }

    // No camera: gets answer with cleared slots, puts fail.
    EXPECT_EQ(drPropGetStr2(nullptr, 82), 0);
    EXPECT_EQ(drPropPutInt(nullptr, 85, 1000), 0);
    // A camera object answers through its handler.
    PropHandlers().camera.put = [](void*, int id, int) { return id == 85 && PropSlots().intValue >= 40; };
    PropHandlers().camera.get = [](void*, int id, int) {
        // A getter works the other way round: it leaves its answer in the slot and drPropGetInt
        // returns it, so id 86 reads as 86.
        PropSlots().intValue = id;
        return true;
    };
    EXPECT_EQ(drPropPutInt(nullptr, 85, 39), 0);
    EXPECT_EQ(drPropPutInt(nullptr, 85, 1000), 1);
    EXPECT_EQ(drPropGetInt(nullptr, 86), 86);
    // EngineProps does not save the handlers, so they are cleared by hand to keep them from later
    // tests.
    PropHandlers().camera = {};

    // Paint text angle is kept normalised.
    EXPECT_EQ(drPropPutFloat(nullptr, 145, -kGePi), 1);
    // Minus pi and pi are the same direction; the kept value is the positive one, and the
    // tolerance allows for rounding.
    EXPECT_NEAR(drPropGetFloat(nullptr, 145), kGePi, 1e-12);
}

TEST_F(EngineProps, InsertDefaultsTakeOnlyBlocks) {
    int notABlock = 0;
    EXPECT_EQ(drPropPutHandle(nullptr, 5531, &notABlock), 0);
    EXPECT_EQ(drPropPutFloat(nullptr, 5534, 2.0), 1);
    // A put of 2.0 on 5534 is also what 5535 and 5536 read afterwards. Putting 0.0 on 5535 alone
    // is refused.
    EXPECT_EQ(drPropGetFloat(nullptr, 5535), 2.0);
    EXPECT_EQ(drPropGetFloat(nullptr, 5536), 2.0);
    EXPECT_EQ(drPropPutFloat(nullptr, 5535, 0.0), 0);
    EXPECT_EQ(drPropPutBool(nullptr, 5547, 1), 1);
    EXPECT_EQ(drPropGetBool(nullptr, 5547), 1);
    EXPECT_EQ(drPropPutHandle(nullptr, 5548, &notABlock), 0);
}

}  // namespace
