// Damaged text records: every cut of a valid record fails the read cleanly.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"

using namespace texttest;

namespace {

using TextRecordDamageTest = TextFixture;

// Writes a text of each kind to memory, then reads every shorter beginning of those bytes into a
// fresh entity, which must fail, and last the whole record, which must succeed.
template <class E>
void CheckEveryCut(DrDbBlock& block, DrDbTextStyle* style, const char16_t* text) {
    E e(&block, 0);
    e.SetTextStyle(style);
    e.SetText(text);
    auto bytes = WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
    // Runs from an empty record to one that lacks just its last byte; the full length is left out,
    // as it has to read well.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        CWvStream s;
        OpenForReading(s, part, 150);
        E back(&block, 0);
        EXPECT_FALSE(back.ReadFromStream(s)) << "cut at " << cut;
    }
    // Shows that the failures above came from the cuts and not from the record.
    CWvStream s;
    OpenForReading(s, bytes, 150);
    E whole(&block, 0);
    EXPECT_TRUE(whole.ReadFromStream(s));
}

TEST_F(TextRecordDamageTest, CutRecordsFail) {
    CheckEveryCut<DrDbText>(block, style, u"abc");
    CheckEveryCut<DrDbTextWin>(block, style, u"abc");
    CheckEveryCut<DrDbArcText>(block, style, u"abc");
    CheckEveryCut<DrDbMText>(block, style, u"a\\Pb");
}

}  // namespace
