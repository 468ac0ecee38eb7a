/*
 * Runs the plugin host against the libraries in the test plugin folder, from finding them through
 * filters, options, loading and saving by extension, previews and the state file. The test plugins
 * report back through environment variables: Ran tells whether a library's code has run, Call
 * gives what an entry point recorded. The fixture clears these variables and resets the
 * process-wide host, so serials start at 1 in each test. Discover has to come first, because the
 * tests reach plugins through the serials it hands out.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingLinks.h"
#include "environment/DrPlugFunctions.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPlugin.h"
#include "environment/DrStringResult.h"
#include "EnvTestSupport.h"

namespace {

// An entry point that was not called gives an empty string, which the tests use to show that a
// call did not happen.
std::string Call(const char* entry) {
    const char* v = std::getenv((std::string("FERRO_PLUGIN_CALL_") + entry).c_str());
    return v ? v : "";
}

// The pointer itself is the answer, so a variable set to an empty value counts as run.
bool Ran(const char* library) { return std::getenv((std::string("FERRO_PLUGIN_RAN_") + library).c_str()); }

class PlugHostTest : public EnvFolderTest {
protected:
    void SetUp() override {
        EnvFolderTest::SetUp();
        // Environment variables last as long as the process; left in place, they would show the
        // calls of an earlier test.
        for (const char* name : {"Plugin_TestIO", "Plugin_Zone", "plugin_lower", "Plugin_NoMarker"})
            unsetenv((std::string("FERRO_PLUGIN_RAN_") + name).c_str());
        for (const char* entry : {"LoadOptions", "SetOption", "GetPreview", "Import", "Export", "DlgOptions"})
            unsetenv((std::string("FERRO_PLUGIN_CALL_") + entry).c_str());
        const std::string folder = FERRO_TEST_PLUGIN_DIR;
        EnvFolders().engine.assign(folder.begin(), folder.end());
        PlugHost().Reset();
        // Makes the host reachable through DatabaseHooks().plugFiles, the way the load and save
        // test finds its interfaces.
        RegisterPlugHost();
    }
    void TearDown() override {
        PlugHost().Reset();
        EnvFolderTest::TearDown();
    }
    // Gives the plugins in list order. The pointers are borrowed from the host, so they are not to
    // be used after a Reset.
    static std::vector<const DrPlugin*> List() {
        std::vector<const DrPlugin*> out;
        for (const CWvObject* o = PlugHost().Plugins().GetHead(); o; o = o->m_next)
            out.push_back(static_cast<const DrPlugin*>(o));
        return out;
    }
    static std::vector<std::u16string> Exts(const std::vector<DrFileFilter>& list) {
        std::vector<std::u16string> out;
        for (const DrFileFilter& f : list) out.push_back(f.ext);
        return out;
    }
};

TEST_F(PlugHostTest, FindsMarkedPluginsWithTheExactPrefixAndNumbersAcceptedInterfaces) {
    EXPECT_EQ(PlugHost().Discover(), 3);
    const auto list = List();
    ASSERT_EQ(list.size(), 3u);
    // Interface 1 of Plugin_TestIO is of kind 5: skipped without a serial.
    EXPECT_EQ(list[0]->fileName, u"Plugin_TestIO");
    EXPECT_EQ(list[0]->Serial(), 1u);
    EXPECT_EQ(list[0]->kind, 2);
    EXPECT_EQ(list[0]->iface, 0);
    EXPECT_EQ(list[1]->fileName, u"Plugin_TestIO");
    EXPECT_EQ(list[1]->Serial(), 2u);
    EXPECT_EQ(list[1]->kind, 3);
    // The serial numbers the accepted interfaces across all libraries, while iface stays the index
    // inside its own library; so serial 2 goes with index 2 and index 1 has no serial.
    EXPECT_EQ(list[1]->iface, 2);
    EXPECT_EQ(list[2]->fileName, u"Plugin_Zone");
    EXPECT_EQ(list[2]->Serial(), 3u);
    EXPECT_TRUE(Ran("Plugin_TestIO"));
    EXPECT_TRUE(Ran("Plugin_Zone"));
    // Neither the wrong prefix nor the missing marker lets any code run.
    EXPECT_FALSE(Ran("plugin_lower"));
    EXPECT_FALSE(Ran("Plugin_NoMarker"));

    // Texts from the entry points and the version resource, bounded.
    const DrPlugin& io = *list[0];
    EXPECT_EQ(io.name, u"Test import");
    EXPECT_EQ(io.description, u"Reads and writes test files \u00e9");
    EXPECT_EQ(io.author, std::u16string(62, u'A'));
    EXPECT_EQ(io.copyright, u"Copyright Test");
    // Copied into vectors because comparing the arrays directly would compare addresses.
    EXPECT_EQ(std::vector<uint16_t>(io.version, io.version + 4), (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_GT(io.fileSize, 0u);
    EXPECT_GT(io.fileTime, 0u);
    EXPECT_TRUE(io.hasOptions);
    EXPECT_TRUE(io.enabled);
    EXPECT_EQ(static_cast<const DrPlugFileIO&>(io).extensions, u"abc,xyz");
    // The entry point receives the configuration folder, where the plugin can look for its
    // options.
    EXPECT_EQ(Call("LoadOptions"), std::string(EnvFolders().config.begin(), EnvFolders().config.end()));
    // Without DrPlug_GetIName the author is the company of the version resource.
    EXPECT_EQ(list[2]->author, u"Zone Company");
    EXPECT_TRUE(list[2]->name.empty());
    EXPECT_FALSE(list[2]->hasOptions);
}

TEST_F(PlugHostTest, DiscoveringAgainKeepsOneObjectPerInterfaceAndTheSerials) {
    ASSERT_EQ(PlugHost().Discover(), 3);
    const auto first = List();
    // The result counts new interfaces only, so a second search of the same folder gives 0 and
    // leaves the three objects in place.
    EXPECT_EQ(PlugHost().Discover(), 0);
    EXPECT_EQ(List(), first);
    EXPECT_EQ(PlugHost().FindBySerial(2), first[1]);
    EXPECT_EQ(PlugHost().FindBySerial(4), nullptr);
}

TEST_F(PlugHostTest, FilterListsHoldTheNativeTypeAndOneEntryPerEnabledExtension) {
    PlugHost().Discover();
    PlugHost().BuildFileDialogFilters();
    const auto& open = PlugHost().OpenFilters();
    // The native type leads, then the plugins in order of their serials. Plugin_TestIO reads two
    // extensions and so has two entries, which share one text.
    EXPECT_EQ(Exts(open), (std::vector<std::u16string>{u"qdt", u"abc", u"xyz", u"zon"}));
    EXPECT_EQ(open[0].text, u"Quorvant Design Data  (*.qdt)|*.qdt|");
    EXPECT_EQ(open[1].text, u"Test files  (*.abc;*.xyz)|*.abc;*.xyz|");
    EXPECT_EQ(open[2].text, open[1].text);
    // Export belongs to serial 2 with tio; abc, xyz and zon are for opening only.
    EXPECT_EQ(Exts(PlugHost().SaveFilters()), (std::vector<std::u16string>{u"qdt", u"tio"}));

    PlugHost().FindBySerial(2)->enabled = 0;
    PlugHost().FindBySerial(3)->enabled = 0;
    EXPECT_EQ(Exts(PlugHost().SaveFilters()).size(), 2u);  // until the lists are rebuilt
    PlugHost().BuildFileDialogFilters();
    EXPECT_EQ(Exts(PlugHost().SaveFilters()), std::vector<std::u16string>{u"qdt"});
    // zon goes with serial 3, while abc and xyz stay because serial 1, the import, is still
    // enabled.
    EXPECT_EQ(Exts(PlugHost().OpenFilters()), (std::vector<std::u16string>{u"qdt", u"abc", u"xyz"}));
}

TEST_F(PlugHostTest, OptionsGoToPluginsWithAnOptionsDialogEnabledOrNot) {
    PlugHost().Discover();
    PlugHost().FindBySerial(1)->enabled = 0;
    // The name matches in any case and the plugin's own result, 7, is passed through. The last
    // argument 5 reaches the plugin as 1, as the record below shows.
    EXPECT_EQ(drPlugSetOption(u"plugin_testio", u"MODE", u"1", 5), 7);
    EXPECT_EQ(Call("SetOption"), "MODE=1 1");
    // Cleared so that the check after the next call can only see a record made by that call.
    unsetenv("FERRO_PLUGIN_CALL_SetOption");
    // Plugin_Zone exports DrPlug_SetOption but has no options dialog.
    EXPECT_EQ(drPlugSetOption(u"Plugin_Zone", u"MODE", u"1", 0), 0);
    EXPECT_EQ(Call("SetOption"), "");
    EXPECT_EQ(drPlugSetOption(u"Plugin_None", u"MODE", u"1", 0), 0);

    // Copied into a string at once, because the result lies in the one shared buffer that the next
    // call writes over.
    EXPECT_EQ(std::u16string(drPlugGetOption(u"Plugin_TestIO", u"MODE")), u"fast");
    EXPECT_EQ(drPlugGetOption(u"Plugin_TestIO", u"MODE"), GetStringResultBuffer());
    EXPECT_EQ(std::u16string(drPlugGetOption(u"Plugin_TestIO", u"OTHER")), u"");
    CopyToStringResult(u"left over");
    // An unknown plugin gives an empty string that is not the shared buffer, so the pointer tells
    // it from a known plugin without a value.
    const char16_t* none = drPlugGetOption(u"Plugin_None", u"MODE");
    EXPECT_EQ(std::u16string(none), u"");
    EXPECT_NE(none, GetStringResultBuffer());
    EXPECT_EQ(GetStringResultBuffer()[0], 0);  // cleared all the same
    EXPECT_EQ(drPlugGetOption(u"Plugin_Zone", u"MODE"), GetStringResultBuffer());

    EXPECT_EQ(drPlugGetOption2(u"Plugin_None", u"MODE"), 0);
    // The result says whether the plugin is known, not whether it has the option: Plugin_Zone
    // offers no options and still gives 1. The text is left in the shared buffer.
    EXPECT_EQ(drPlugGetOption2(u"Plugin_Zone", u"MODE"), 1);
    EXPECT_EQ(drPlugGetOption2(u"PLUGIN_TESTIO", u"MODE"), 1);
    EXPECT_EQ(std::u16string(GetStringResultBuffer()), u"fast");
}

TEST_F(PlugHostTest, LoadAndSaveByNameGoThroughTheEnabledInterfaceOfTheExtension) {
    PlugHost().Discover();
    // The extension is in capitals, yet it must lead to the plugin that names xyz.
    const std::u16string in = Write("in.XYZ", "x"), out = Path("out.tio");
    DrDrawing drawing;
    char16_t text[256] = {};
    // The test import makes no model space, so the load itself is refused after the call.
    drawing.LoadFile(in.c_str(), text, nullptr, false);
    // The record holds the interface index and the path: import is index 0 of the library, export
    // index 2.
    EXPECT_EQ(Call("Import"), "0 " + std::string(in.begin(), in.end()));
    DrPlugFileInterface iface;
    // The lookup goes by direction and extension and fills in just the function for the direction
    // asked; abc can be imported but not exported, so asking for its export fails.
    ASSERT_TRUE(DatabaseHooks().plugFiles->Find(kPlugExport, u"TIO", iface));
    EXPECT_EQ(iface.index, 2);
    EXPECT_NE(iface.exportFn, nullptr);
    EXPECT_EQ(iface.importFn, nullptr);
    EXPECT_FALSE(DatabaseHooks().plugFiles->Find(kPlugExport, u"abc", iface));
    EXPECT_TRUE(drawing.SaveFile(out.c_str(), nullptr, 0, text, nullptr));
    EXPECT_EQ(Call("Export"), "2 " + std::string(out.begin(), out.end()));
    EXPECT_EQ(Read(dir / "out.tio"), "exported");

    // Takes effect at once: unlike the dialog lists, the lookup by extension needs no rebuilding
    // after a change of the flag.
    PlugHost().FindBySerial(1)->enabled = 0;
    unsetenv("FERRO_PLUGIN_CALL_Import");
    EXPECT_FALSE(drawing.LoadFile(in.c_str(), text, nullptr, false));
    EXPECT_EQ(Call("Import"), "");
}

// Builds a header of seven tag characters and a zero, then the payload size at offset 8 and the
// payload at offset 12. The text at the end puts bytes behind the preview, as in a file that goes
// on after it.
std::string NativeFile(const char* tag, int32_t size, const std::string& payload) {
    std::string b(tag, 7);
    b += '\0';
    // The size goes out low byte first; through the unsigned cast -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) b += char((uint32_t(size) >> (8 * i)) & 0xFF);
    return b + payload + "rest of the drawing";
}

std::string Deflated(const std::string& s) {
    // compressBound gives room for the worst case; compress2 then sets n to the real length, and
    // the string is cut to it.
    uLongf n = compressBound(s.size());
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()), s.size(), 6);
    out.resize(n);
    return out;
}

TEST_F(PlugHostTest, PreviewsComeFromThePluginOrTheNativeHeader) {
    PlugHost().Discover();
    std::vector<uint8_t> buffer(drplug::kPreviewCapacity);
    const std::u16string foreign = Write("a.abc", "x");
    // Returns the number of bytes placed in the buffer, here the 7 of "PICTURE"; the plugin is
    // told the capacity and has to stay within it.
    EXPECT_EQ(PlugHost().ReadFilePreview(foreign.c_str(), buffer.data(), drplug::kPreviewCapacity), 7);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 7), "PICTURE");
    EXPECT_EQ(Call("GetPreview"), std::string(foreign.begin(), foreign.end()) + " 512000");
    EXPECT_EQ(PlugHost().ReadFilePreview(Write("a.tio", "x").c_str(), buffer.data(), 512000), 0);  // export only
    EXPECT_EQ(PlugHost().ReadFilePreview(Write("a.zon", "x").c_str(), buffer.data(), 512000), 0);  // no entry point

    const std::string picture(5000, 'p');
    const std::string packed = Deflated(picture);
    const int32_t n = int32_t(packed.size());
    // For the native type the result is the inflated size, 5000, not the packed one. Version 157
    // is still read, while 158 is refused below.
    EXPECT_EQ(PlugHost().ReadFilePreview(Write("d.QDT", NativeFile("DRD0157", n, packed)).c_str(), buffer.data(),
                                         512000),
              5000);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5000), picture);
    // The cases built by NativeFile each spoil one thing. The size 400000 would fit the buffer and
    // merely runs past the end of the file, while 0x7FFFFFF0 exceeds both.
    struct Case {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"not DRD", NativeFile("DRX0157", n, packed)},
        {"version 0", NativeFile("DRD0000", n, packed)},
        {"version 158", NativeFile("DRD0158", n, packed)},
        {"no digits", NativeFile("DRD01a7", n, packed)},
        {"size 0", NativeFile("DRD0100", 0, packed)},
        {"negative size", NativeFile("DRD0100", -5, packed)},
        {"beyond the file", NativeFile("DRD0100", 400000, packed)},
        {"beyond the limit", NativeFile("DRD0100", 0x7FFFFFF0, packed)},
        {"damaged stream", NativeFile("DRD0100", n, std::string(size_t(n), 'z'))},
        {"short header", std::string("DRD01")},
    };
    for (const Case& c : refused)
        EXPECT_EQ(ReadNativePreview(Write("bad.qdt", c.bytes).c_str(), buffer.data(), 512000), 0) << c.what;
    // A picture larger than the buffer is refused, not cut.
    EXPECT_EQ(ReadNativePreview(Path("d.QDT").c_str(), buffer.data(), 4999), 0);
}

TEST_F(PlugHostTest, StateFileSwitchesInterfacesByNameIgnoringCase) {
    PlugHost().Discover();
    PlugHost().FindBySerial(2)->enabled = 0;
    ASSERT_TRUE(PlugHost().WriteStateFile(Path("Draft.plc").c_str()));
    EXPECT_EQ(Read(dir / "Draft.plc"), "Plugin_TestIO 0 1\nPlugin_TestIO 2 0\nPlugin_Zone 0 1\n");

    // Switched on again, so that the 0 found after reading can only come from the file.
    PlugHost().FindBySerial(2)->enabled = 1;
    const std::string longName = std::string(300, 'p') + "1";  // longer than the parse takes
    Write("state.plc",
          "PLUGIN_TESTIO 2 0\r\n"
          "plugin_zone 0 0\n"
          "Plugin_TestIO 0\n"            // two values only
          "Plugin_TestIO 7 0\n"          // no such interface
          + longName + " 0 0\n"
          "Plugin_TestIO 0 x\n");
    // Lines that cannot be used are passed over without making the read fail; a missing file does
    // make it fail.
    ASSERT_TRUE(PlugHost().ReadStateFile(Path("state.plc").c_str()));
    // Two of the unusable lines name this interface, "Plugin_TestIO 0" and "Plugin_TestIO 0 x".
    // That it stays on shows that neither a missing nor an unreadable flag is taken as 0.
    EXPECT_EQ(PlugHost().FindBySerial(1)->enabled, 1);
    EXPECT_EQ(PlugHost().FindBySerial(2)->enabled, 0);
    EXPECT_EQ(PlugHost().FindBySerial(3)->enabled, 0);
    EXPECT_FALSE(PlugHost().ReadStateFile(Path("missing.plc").c_str()));
}

}  // namespace
