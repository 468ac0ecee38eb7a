/*
 * Checks how a paper record turns a size or an id into its stored state, and what it then yields
 * as rectangles, label texts and stream bytes. The record keeps the short side as width and the
 * long side as height whichever way the sheet lies, with orientation held apart. Most tests change
 * one record through several calls, so a later check often depends on what an earlier call left or
 * cleared. The text tests first fill a language table, from which the labels are drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/drawing/DrPaperSize.h"
#include "database/tests/DatabaseTestSupport.h"

namespace {

TEST(DrPaperSize, MatchedBySizeAndOrientation) {
    struct Case {
        double a, b;
        bool ok;
        int32_t id;
        double width, height;
        bool landscape;
    };
    // The first two numbers are the horizontal and vertical sides as passed in. 297 x 210 is found
    // as id 5 and stored as 210 x 297 with the landscape flag. A small difference is forgiven and
    // the table's size stored (210.05 becomes 210), while 210.2 is too far off and keeps its own
    // size under id 0.
    const Case cases[] = {
        {297, 210, true, 5, 210, 297, true},
        {210, 297, true, 5, 210, 297, false},
        {210.05, 297.09, true, 5, 210, 297, false},
        {210.2, 297, true, 0, 210.2, 297, false},
        {216, 279, true, 31, 216, 279, false},  // ANSI A, never Letter
        {432, 279, true, 32, 279, 432, true},   // ANSI B, never Ledger
        {216, 356, true, 37, 216, 356, false},
        {1000, 1414, true, 11, 1000, 1414, false},
        {500, 500, true, 0, 500, 500, true},   // equal sides count as landscape
        {0.99, 100, false, 5, 210, 297, false},
        {100, 0.5, false, 5, 210, 297, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
        // A new record for each row: the refused sizes, with a side below 1, must show the
        // untouched defaults of id 5, 210 x 297, portrait.
        DrPaperSize paper;
        EXPECT_EQ(paper.SetBySize(c.a, c.b), c.ok);
        EXPECT_EQ(paper.id, c.id);
        EXPECT_DOUBLE_EQ(paper.width, c.width);
        EXPECT_DOUBLE_EQ(paper.height, c.height);
        EXPECT_EQ(paper.IsLandscape(), c.landscape);
        EXPECT_EQ(paper.unlimited, 0);
    }
}

TEST(DrPaperSize, SetByIdAndSet) {
    DrPaperSize paper;
    EXPECT_FALSE(paper.SetById(8));
    EXPECT_FALSE(paper.SetById(0));
    EXPECT_FALSE(paper.SetById(-5));
    EXPECT_EQ(paper.id, 5);
    // Landscape is set first to show that a successful SetById returns the sheet to portrait.
    paper.SetLandscape(true);
    EXPECT_TRUE(paper.SetById(24));
    EXPECT_EQ(paper.width, 324);
    EXPECT_EQ(paper.height, 458);
    EXPECT_TRUE(paper.IsPortrait());

    // Id 100 is the unlimited sheet. Its rectangle is still finite, 100 on a side, so an origin of
    // 5, 6 ends at 105, 106.
    EXPECT_TRUE(paper.SetById(100));
    EXPECT_EQ(paper.unlimited, 1);
    EXPECT_EQ(paper.GetRectAt(5, 6).xmax, 105);
    EXPECT_EQ(paper.GetRectAt(5, 6).ymax, 106);

    DrPaperSize viaSet;
    // For id 100 the size passed along, 10 x 20, does not turn the sheet into a custom one.
    EXPECT_TRUE(viaSet.Set(100, false, 10, 20));
    EXPECT_EQ(viaSet.unlimited, 1);
    EXPECT_TRUE(viaSet.Set(3, true, 0, 0));  // no usable size: the id with the orientation
    EXPECT_EQ(viaSet.id, 3);
    EXPECT_EQ(viaSet.unlimited, 0);
    EXPECT_TRUE(viaSet.IsLandscape());
    EXPECT_TRUE(viaSet.Set(3, true, 148, 210));  // a usable size wins over id and flag
    EXPECT_EQ(viaSet.id, 6);
    EXPECT_TRUE(viaSet.IsPortrait());
    // An unknown id with no usable size is refused, and the record keeps id 6 from the call
    // before.
    EXPECT_FALSE(viaSet.Set(9, true, 0, 0));
    EXPECT_EQ(viaSet.id, 6);

    viaSet.SetDefault();
    EXPECT_EQ(viaSet.id, 5);
    EXPECT_TRUE(viaSet.IsPortrait());
}

TEST(DrPaperSize, Rectangles) {
    DrPaperSize a4;
    CGeRect portrait = a4.GetRectAt(10, 20);
    EXPECT_EQ(portrait.xmax, 220);
    EXPECT_EQ(portrait.ymax, 317);
    // Turning the sheet swaps the sides only in the rectangle: xmax becomes 10 + 297 and ymax 20 +
    // 210.
    a4.SetLandscape(true);
    CGeRect landscape = a4.GetRectAt(10, 20);
    EXPECT_EQ(landscape.xmin, 10);
    EXPECT_EQ(landscape.xmax, 307);
    EXPECT_EQ(landscape.ymax, 230);

    // The origin is given in millimetres too, so all four edges are divided by 25.4, not just the
    // sides.
    const CGeRect inches = GetPaperRect(a4, 10, 20, kLayoutUnitInches);
    EXPECT_NEAR(inches.xmin, 10 / 25.4, 1e-12);
    EXPECT_NEAR(inches.ymin, 20 / 25.4, 1e-12);
    EXPECT_NEAR(inches.xmax, 307 / 25.4, 1e-12);
    EXPECT_NEAR(inches.ymax, 230 / 25.4, 1e-12);
    const CGeRect mm = GetPaperRect(a4, -10, 0, 4);
    EXPECT_EQ(mm.xmin, -10);
    EXPECT_EQ(mm.xmax, 287);

    DrPaperSize unlimited;
    unlimited.SetById(100);
    const CGeRect sheet = GetPaperRect(unlimited, 0, 0, 4);
    EXPECT_EQ(sheet.xmax, 100);
    EXPECT_EQ(sheet.ymax, 100);
}

class DrPaperSizeText : public LangTableFixture {
protected:
    void SetUp() override {
        AddText(u"PAPER_A3", u"A3,  297 x 420");
        AddText(u"PAPER_CUSTOM", u"User-defined");
        AddText(u"PAPER_UNLIMITED", u"Unlimited");
        AddText(u"DG_PG_BOOK", u"Book");
        AddText(u"DG_PG_ALBUM", u"Album");
    }
    // The buffer starts uninitialised, so GetText has to end the string even when it has nothing
    // to say, as it does when layout is false.
    static std::u16string Text(const DrPaperSize& paper, bool layout) {
        char16_t text[300];
        paper.GetText(layout, text, 300);
        return text;
    }
};

TEST_F(DrPaperSizeText, LabelsAndTexts) {
    DrPaperSize paper;
    paper.SetById(4);
    EXPECT_EQ(std::u16string(paper.GetLabelKey()), u"PAPER_A3");
    EXPECT_EQ(Text(paper, true), u"A3,  297 x 420, Book");
    EXPECT_EQ(Text(paper, false), u"");
    paper.SetLandscape(true);
    EXPECT_EQ(Text(paper, true), u"A3,  297 x 420, Album");

    // No standard sheet has this size, so the text is built from the numbers instead of the
    // PAPER_CUSTOM entry.
    paper.SetBySize(420.5, 600);
    EXPECT_EQ(std::u16string(paper.GetLabelKey()), u"PAPER_CUSTOM");
    EXPECT_EQ(Text(paper, true), u"420.5 x 600 mm, Book");

    paper.id = 55;  // an id no table row has, as a file may hold
    EXPECT_EQ(std::u16string(paper.GetLabelKey()), u"PAPER_CUSTOM");
    EXPECT_EQ(Text(paper, true), u"User-defined, Book");

    paper.SetById(100);
    EXPECT_EQ(std::u16string(paper.GetLabelKey()), u"PAPER_UNLIMITED");
    EXPECT_EQ(Text(paper, true), u"Unlimited");

    // Six units hold five characters and the terminator. The answer is the count written, 5, and
    // the text is cut rather than refused.
    char16_t small[6];
    paper.SetById(4);
    EXPECT_EQ(paper.GetText(true, small, 6), 5);
    EXPECT_EQ(std::u16string(small), u"A3,  ");
}

// The stream holds the id, the short side, the long side and a landscape byte. The unlimited flag
// is not written; reading derives it from the id.
TEST(DrPaperSize, StreamBytes) {
    DrPaperSize paper;
    paper.SetBySize(420, 297);
    const std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { paper.Write(s); });
    Bytes expected;
    expected.I16(4).F64(297).F64(420).U8(1);
    EXPECT_EQ(bytes, expected.v);

    Bytes unlimited;
    unlimited.I16(100).F64(0).F64(0).U8(0);
    DrPaperSize read;
    CWvStream in;
    OpenForReading(in, unlimited.v, 157);
    read.Read(in);
    EXPECT_FALSE(in.HasError());
    EXPECT_EQ(read.id, 100);
    EXPECT_EQ(read.unlimited, 1);

    // The same record is read into again, so the unlimited flag left by id 100 must be cleared by
    // an ordinary id.
    std::vector<uint8_t> again = bytes;
    OpenForReading(in, again, 157);
    read.Read(in);
    EXPECT_EQ(read.id, 4);
    EXPECT_EQ(read.unlimited, 0);
    EXPECT_TRUE(read.IsLandscape());
    EXPECT_EQ(read.height, 420);
}

}  // namespace
