/*
 * Exercises the KEY=value settings file: DrEngineSettings formats and writes it, reads it back,
 * and decides which values to accept. The SEL_ values are held in the shared SelSettings() and not
 * in the object, so the fixture resets them on both sides of each test. Several tests read a
 * number of files into the same object, and each Read starts from what the previous one left, so
 * the order of those reads is part of what is checked.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/IoFile.h"
#include "database/aids/DrSelSettings.h"
#include "environment/DrEngineSettings.h"
#include "EnvTestSupport.h"

namespace {

class EngineSettingsTest : public EnvFolderTest {
protected:
    void SetUp() override {
        EnvFolderTest::SetUp();
        SelSettings() = DrSelSettings();
    }
    void TearDown() override {
        SelSettings() = DrSelSettings();
        EnvFolderTest::TearDown();
    }
    // getline drops the line feed and yields no extra empty line after the last one. A carriage
    // return would stay in the line.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Cuts at the first equals sign, so one inside a value does no harm. A line without any is
    // returned whole.
    static std::vector<std::string> Keys(const std::string& text) {
        std::vector<std::string> keys;
        for (const std::string& line : Lines(text)) keys.push_back(line.substr(0, line.find('=')));
        return keys;
    }
    DrEngineSettings s;
};

TEST_F(EngineSettingsTest, WritesEveryKeyInOrder) {
    s.lastDir = u"/home/u/drawings";
    // A number other than zero brings in the three CBDIB keys, which makes 102 keys. With zero,
    // further down, they are left out and 99 remain.
    s.clipPictureNumber = 3;
    s.clipPictureBase = u"/tmp/clip";
    s.clipPictureExt = u"bmp";
    const std::string text = s.Format();
    const std::vector<std::string> keys = Keys(text);
    ASSERT_EQ(keys.size(), 102u);
    const std::vector<std::string> head(keys.begin(), keys.begin() + 13);
    EXPECT_EQ(head, (std::vector<std::string>{"LASTDIR", "PNTSDIR", "PRNRAS_ON", "PRNRAS_SAVEFILE",
                                              "PRNRAS_FILENAME", "CBDIBFIL", "CBDIBNUM", "CBDIBEXT",
                                              "LTYPEVIEWMIN", "LTYPEVIEWMAX", "ORDSEQ_AUTO",
                                              "SEL_PICKBOXSIZE", "SEL_PICKBYRECT"}));
    // Keys at chosen positions: one added or lost earlier in the list shifts all that follow.
    EXPECT_EQ(keys[28], "SEL_GRIPNUM");
    EXPECT_EQ(keys[29], "DGLAY_X");
    EXPECT_EQ(keys[46], "LAYORD_X");
    EXPECT_EQ(keys[75], "DGTS_TEXT");
    EXPECT_EQ(keys[90], "DGPS_TEXT");
    EXPECT_EQ(keys[95], "DGDPR_FW");
    EXPECT_EQ(keys[101], "DGPLUG_COLW3");
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[0], "LASTDIR=/home/u/drawings");
    EXPECT_EQ(lines[2], "PRNRAS_ON=1");
    EXPECT_EQ(lines[6], "CBDIBNUM=3");
    EXPECT_EQ(lines[8], "LTYPEVIEWMIN=10");
    EXPECT_EQ(lines[10], "ORDSEQ_AUTO=0");
    EXPECT_EQ(lines[19], "SEL_COLORL1=16711935");
    EXPECT_EQ(lines[31], "DGLAY_W=600");
    EXPECT_EQ(text.find('\r'), std::string::npos);

    s.clipPictureNumber = 0;
    EXPECT_EQ(Keys(s.Format()).size(), 99u);
}

TEST_F(EngineSettingsTest, ClipboardPicturesNeedBothTexts) {
    // Starts from 5 so that the zero expected below must come from Read. The first file lacks the
    // extension, so its number 4 is not taken.
    s.clipPictureNumber = 5;
    ASSERT_TRUE(s.Read(Write("a.cfg", "CBDIBFIL=/tmp/clip\nCBDIBNUM=4\n").c_str()));
    EXPECT_EQ(s.clipPictureNumber, 0);
    EXPECT_EQ(Keys(s.Format()).size(), 99u);
    ASSERT_TRUE(s.Read(Write("b.cfg", "CBDIBFIL=/tmp/clip\nCBDIBEXT=png\nCBDIBNUM=4\n").c_str()));
    EXPECT_EQ(s.clipPictureNumber, 4);
    EXPECT_EQ(s.clipPictureExt, u"png");
    // The extension is cut to seven characters. Both texts are present, but the file has no
    // number, so the 4 from the previous read falls back to 0.
    ASSERT_TRUE(s.Read(Write("c.cfg", "CBDIBFIL=/tmp/clip\nCBDIBEXT=abcdefghij\n").c_str()));
    EXPECT_EQ(s.clipPictureExt, u"abcdefg");
    EXPECT_EQ(s.clipPictureNumber, 0);
}

// A print file name is kept only if it names an existing file; otherwise Printer.bmp takes its
// place. Unlike the numbers, a switch that is absent from the file doesn't keep its value but
// turns off: b.cfg has no PRNRAS_SAVEFILE, so printToFile goes from true to false.
TEST_F(EngineSettingsTest, PrintFileAndRasterSwitches) {
    const std::u16string existing = Write("out.bmp", "BM");
    const std::string existingUtf8 = (dir / "out.bmp").string();
    ASSERT_TRUE(s.Read(Write("a.cfg", "PRNRAS_FILENAME=" + existingUtf8 + "\nPRNRAS_SAVEFILE=1\n").c_str()));
    EXPECT_EQ(s.printFileName, existing);
    EXPECT_TRUE(s.printToFile);
    EXPECT_FALSE(s.printToRaster);  // absent from an existing file

    ASSERT_TRUE(s.Read(Write("b.cfg", "PRNRAS_ON=1\nPRNRAS_FILENAME=" + (dir / "gone.bmp").string() + "\n").c_str()));
    EXPECT_EQ(s.printFileName, Path("Printer.bmp"));
    EXPECT_TRUE(s.printToRaster);
    EXPECT_FALSE(s.printToFile);
    ASSERT_TRUE(s.Read(Write("c.cfg", "PRNRAS_ON=0\nPRNRAS_FILENAME=" + dir.string() + "\n").c_str()));
    EXPECT_EQ(s.printFileName, Path("Printer.bmp"));  // a folder is no file
    EXPECT_FALSE(s.printToRaster);
}

TEST_F(EngineSettingsTest, FirstOccurrenceWinsAndCaseIsIgnored) {
    // The first line wins although its key is in lower case, giving 700 and not 800.
    ASSERT_TRUE(s.Read(Write("a.cfg", "dglay_w=700\nDGLAY_W=800\nLASTDIR=/first\nLASTDIR=/second\n").c_str()));
    EXPECT_EQ(s.layers.width, 700);
    EXPECT_EQ(s.lastDir, u"/first");
}

TEST_F(EngineSettingsTest, CrLfReadsLikeLf) {
    const std::string lf = "LASTDIR=/a/b\nSEL_GRIPSIZE=7\nDGTS_TEXT=Sample\nDGIMG_COLW2=55\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    DrEngineSettings other;
    ASSERT_TRUE(s.Read(Write("lf.cfg", lf).c_str()));
    // Both objects read SEL_ values into the same shared settings, so the first result is copied
    // and the settings are reset. The second read must then set the grip size 7 by itself.
    const DrSelSettings afterLf = SelSettings();
    SelSettings() = DrSelSettings();
    ASSERT_TRUE(other.Read(Write("crlf.cfg", crlf).c_str()));
    EXPECT_EQ(other.Format(), s.Format());
    // Compared apart from the Format texts, as both of those take their SEL_ lines from the shared
    // settings and would agree on them in any case.
    EXPECT_EQ(SelSettings().gripSize, afterLf.gripSize);
    EXPECT_EQ(other.lastDir, u"/a/b");
    EXPECT_EQ(other.textStylesSample, u"Sample");
    EXPECT_EQ(other.imagesColumns[2], 55);
}

TEST_F(EngineSettingsTest, NonAsciiTextsSurviveWriteAndRead) {
    s.lastDir = u"/home/u/\u00e4\u00f6\u20ac";
    s.pointStylesText = u"\u00df pt";
    ASSERT_TRUE(s.Write(Path("Draft.cfg").c_str()));
    // Write must leave no temporary file next to the finished one.
    EXPECT_TRUE(TemporaryFilesBeside((dir / "Draft.cfg").string()).empty());
    // The file is UTF-8: the two umlauts take two bytes each and the euro sign three.
    EXPECT_NE(Read(dir / "Draft.cfg").find("LASTDIR=/home/u/\xc3\xa4\xc3\xb6\xe2\x82\xac\n"), std::string::npos);
    DrEngineSettings back;
    ASSERT_TRUE(back.Read(Path("Draft.cfg").c_str()));
    EXPECT_EQ(back.lastDir, s.lastDir);
    EXPECT_EQ(back.pointStylesText, s.pointStylesText);
}

TEST_F(EngineSettingsTest, LongTextsAreCutAtACharacterBoundary) {
    // The 200 characters would need 400 bytes. The value is cut to 254, which is 127 whole
    // characters, so no two-byte sequence is split.
    s.lastDir = std::u16string(200, u'\u00e4');  // two bytes each
    const std::string line = Lines(s.Format())[0];
    EXPECT_EQ(line.size(), std::string("LASTDIR=").size() + 254);
}

// Numbers outside a setting's range, or no numbers at all, keep the value.
TEST_F(EngineSettingsTest, BadNumbersKeepTheCurrentValue) {
    // Good values are mixed in to show that a bad line doesn't stop the reading: SEL_GRIPENTLIM,
    // SEL_PICKADD and LTYPEVIEWMAX are taken. A position may be negative, so DGLAY_X becomes -20,
    // while a width of -5 or a height of 0 is refused. Trailing letters spoil a number, so 12x
    // leaves the column at 0, and an empty value leaves the width at 600.
    const std::string file =
        "SEL_GRIPSIZE=abc\nSEL_PICKBOXSIZE=1000\nSEL_GRIPENTLIM=20\nSEL_PICKADD=1\nSEL_HATCHFILL=x\n"
        "DGLAY_W=-5\nDGLAY_H=0\nDGLAY_X=-20\nDGIMG_COLW0=-1\nDGTS_COLW1=12x\nDGPS_W=\n"
        "LTYPEVIEWMIN=0\nLTYPEVIEWMAX=5000\nCBDIBFIL=f\nCBDIBEXT=e\nCBDIBNUM=-3\n";
    ASSERT_TRUE(s.Read(Write("a.cfg", file).c_str()));
    const DrSelSettings& sel = SelSettings();
    EXPECT_EQ(sel.gripSize, 4);
    EXPECT_EQ(sel.pickBoxSize, 4);
    EXPECT_EQ(sel.gripEntityLimit, 20);
    EXPECT_TRUE(sel.pickAdd);
    EXPECT_TRUE(sel.hatchFill);
    EXPECT_EQ(s.layers.width, 600);
    EXPECT_EQ(s.layers.height, 400);
    EXPECT_EQ(s.layers.x, -20);
    EXPECT_EQ(s.imagesColumns[0], 0);
    EXPECT_EQ(s.textStylesColumns[1], 0);
    EXPECT_EQ(s.pointStyles.width, 600);
    EXPECT_EQ(s.linetypeViewMin, 10);
    EXPECT_EQ(s.linetypeViewMax, 5000);
    // Both clipboard texts are there this time, so it is the negative number alone that leaves
    // this at 0.
    EXPECT_EQ(s.clipPictureNumber, 0);

    ASSERT_TRUE(s.Read(Write("b.cfg", "LTYPEVIEWMIN=3000\nLTYPEVIEWMAX=7000\n").c_str()));
    EXPECT_EQ(s.linetypeViewMin, 3000);
    EXPECT_EQ(s.linetypeViewMax, 7000);
    // The 5000 that a.cfg could set is not taken now that the current maximum is 7000.
    ASSERT_TRUE(s.Read(Write("c.cfg", "LTYPEVIEWMAX=5000\n").c_str()));
    EXPECT_EQ(s.linetypeViewMax, 7000);
}

TEST_F(EngineSettingsTest, MissingFileChangesNothing) {
    s.lastDir = u"/keep";
    // Set to true because an existing file without PRNRAS_ON would turn it off. A missing file
    // makes Read return false and leaves even the switches alone.
    s.printToRaster = true;
    EXPECT_FALSE(s.Read(Path("none.cfg").c_str()));
    EXPECT_EQ(s.lastDir, u"/keep");
    EXPECT_TRUE(s.printToRaster);
    // Write fails when the folder doesn't exist; it doesn't create one.
    EXPECT_FALSE(s.Write(Path("no/such/folder.cfg").c_str()));
}

}  // namespace
