// Damaged record bytes: every cut and random byte flips of the dimension-,
// multiline- and point-style records must fail or read cleanly, never read
// past the bytes or leave half a record.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/tables/DrTableType.h"
#include "database/tests/StyleTestSupport.h"

namespace {

class StyleRecordDamage : public ::testing::Test {
protected:
    void SetUp() override {
        textStyle = NewRecord(drawing, kTableTextStyle, u"Standard");
        NewRecord(drawing, kTableLinetype, u"Continuous")->SetFlags(1);
        block = NewRecord(drawing, kTableBlock, u"B");
    }

    // Reads every cut of bytes and a run of random flips into fresh records.
    void Damage(std::vector<uint8_t> bytes, int32_t version, const std::function<DrDbTableRecord*()>& blank) {
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
            CWvStream in;
            OpenForReading(in, cut, version);
            EXPECT_FALSE(blank()->ReadFromStream(in)) << n;
        }
        std::mt19937 random(17);
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> flipped = bytes;
            for (int i = 0; i < 3; ++i) flipped[random() % flipped.size()] ^= uint8_t(1 + random() % 255);
            CWvStream in;
            OpenForReading(in, flipped, version);
            blank()->ReadFromStream(in);
            EXPECT_LE(in.GetByteCount(), flipped.size());
        }
    }

    DrDrawing drawing;
    DrDbDimStyleTable& dims = *drawing.GetDimStyleTable();
    DrDbMlineStyleTable& mlines = *drawing.GetMlineStyleTable();
    DrDbPntStyleTable& points = *drawing.GetPntStyleTable();
    DrDbTableRecord* textStyle = nullptr;
    DrDbTableRecord* block = nullptr;
};

TEST_F(StyleRecordDamage, DimensionStyleBothLayouts) {
    DrDbDimStyle* s = dims.AddStyle(u"Metric");
    s->SetTextTemplate(u"<> mm");
    Damage(RecordBytes(*s), 157, [&] { return dims.AddBlankStyle(); });
    // The older layout is as long as its fields; any cut of it fails too.
    std::vector<uint8_t> old = RecordBytes(*s);
    old.resize(old.size() + 400, 0);
    CWvStream in;
    OpenForReading(in, old, 59);
    ASSERT_TRUE(dims.AddBlankStyle()->ReadFromStream(in));
    old.resize(in.GetByteCount());
    Damage(old, 59, [&] { return dims.AddBlankStyle(); });
}

TEST_F(StyleRecordDamage, MultilineStyle) {
    DrDbMlineStyle* s = mlines.AddStyle(u"Wall");
    s->AddLine(0.25);
    Damage(RecordBytes(*s), 157, [&] { return mlines.AddBlankStyle(); });
}

TEST_F(StyleRecordDamage, PointStyle) {
    points.CreateStandard();
    DrDbPntStyle* s = points.AddStyle(u"Full", block, 2.0, textStyle, 1.5, 0.5);
    Damage(RecordBytes(*s), 157, [&] { return points.AddEmpty(); });
}

}  // namespace
