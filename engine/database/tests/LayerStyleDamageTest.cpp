// Damaged bytes of layer, layer-state, linetype, text-style and filling
// records: every cut and random byte changes fail cleanly or read, never
// read past the bytes.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "StyleTablesSupport.h"
#include "database/styles/DrDbFilling.h"
#include "database/tables/DrDbLayer.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrLayStates.h"

namespace {

using Reader = std::function<bool(CWvStream&)>;

void CheckDamage(std::vector<uint8_t> bytes, const Reader& read) {
    {
        CWvStream in;
        OpenForReading(in, bytes, 157);
        ASSERT_TRUE(read(in));
        EXPECT_EQ(in.GetByteCount(), bytes.size());
    }
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        CWvStream in;
        OpenForReading(in, cut, 157);
        EXPECT_FALSE(read(in)) << "cut at " << n;
    }
    std::mt19937 random(9);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> damaged = bytes;
        for (int k = 0; k < 4; ++k) damaged[random() % damaged.size()] = uint8_t(random());
        CWvStream in;
        OpenForReading(in, damaged, 157);
        read(in);
        EXPECT_LE(in.GetByteCount(), damaged.size());
    }
}

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.GetLinetypeTable()->CreateStandard();
        d.GetLayerTable()->CreateStandardLayer();
    }
    DrDrawing d;
};

TEST_F(DamageTest, LayerAndStates) {
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"Walls", 0, nullptr, 35);
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { a->WriteToStream(s); });
    CheckDamage(bytes, [&](CWvStream& in) {
        DrDbLayer layer(&d, 0, nullptr, 0);
        return layer.ReadFromStream(in);
    });

    auto* state = new DrLayStates(1, 2);
    state->SetName(u"Plan");
    state->SetEntry(0, *a);
    state->SetEntry(1, *d.GetLayerTable()->FindStandard());
    d.GetLayerTable()->GetStates().Add(state);
    bytes = WriteToMemory([&](CWvStream& s) { d.GetLayerTable()->WriteStates(s); });
    CheckDamage(bytes, [&](CWvStream& in) {
        DrDbLayerTable table(&d);
        return table.ReadStates(in);
    });
}

TEST_F(DamageTest, Linetype) {
    DrDbLinetype* lt = d.GetLinetypeTable()->AddLinetype(
        u"Mix", u"A,.5,[\"GAS\",STANDARD,S=.1,A=30,X=1,Y=2],-.2,[BOX,shapes,S=2],0,-.1", nullptr);
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { lt->WriteToStream(s); });
    CheckDamage(bytes, [&](CWvStream& in) {
        DrDbLinetype back(&d);
        const bool ok = back.ReadFromStream(in);
        EXPECT_LE(back.GetCount(), DrDbLinetype::kMaxElements);
        return ok;
    });
}

TEST_F(DamageTest, TextStyleAndFilling) {
    DrDbTextStyle* s = d.GetTextStyleTable()->AddStyle(u"Notes", u"romans", false);
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& st) { s->WriteToStream(st); });
    CheckDamage(bytes, [&](CWvStream& in) {
        DrDbTextStyle back(&d);
        const bool ok = back.ReadFromStream(in);
        EXPECT_LE(std::u16string(back.GetFontName()).size(), DrDbTextStyle::kFontNameMax);
        return ok;
    });

    DrDbFilling* f = d.GetFillingTable()->AddFilling(u"Steel", DrDbFilling::kKindApi);
    bytes = WriteToMemory([&](CWvStream& st) { f->WriteToStream(st); });
    CheckDamage(bytes, [&](CWvStream& in) {
        DrDbFilling back(&d, 0);
        return back.ReadFromStream(in);
    });
}

}  // namespace
