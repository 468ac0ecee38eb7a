// The readers of attribute definitions, block references and external
// references on damaged records: every truncation and thousands of byte
// mutations read to an answer without a crash, and what is read stays within
// the bounds the walks rely on.
#include <cstdint>
#include <random>
#include <vector>

#include "RefsTestSupport.h"
#include "base/CWvStream.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"

namespace {

// Feeds damaged copies of one good record to a reader. A read may fail, but whatever it accepts
// has to pass the checks given by the test.
class RefReaderDamageTest : public RefsFixture {
protected:
    void TearDown() override {
        drawing.ClearAll(true);
        DrXrefDrw::ClearAll();
        RefsFixture::TearDown();
    }
    // Each attempt reads into a new entity from make, so damage from one attempt cannot reach the
    // next. The check runs on accepted records, and these are counted to show that the checks were
    // really exercised.
    template <class Make, class Check>
    void Damage(std::vector<uint8_t> record, int32_t version, Make make, Check check) {
        int sound = 0;
        auto readOnce = [&](std::vector<uint8_t> bytes) {
            auto e = make();
            CWvStream s;
            OpenForReading(s, bytes, version);
            if (!e->ReadFromStream(s)) return;
            ++sound;
            check(*e);
        };
        // Tries each proper prefix of the record, from no bytes at all up to one byte short.
        for (size_t n = 0; n < record.size(); ++n) readOnce(std::vector<uint8_t>(record.begin(), record.begin() + std::ptrdiff_t(n)));
        // The fixed seed makes the mutations the same on each run, so a failure can be repeated.
        std::mt19937 random(20261215);
        for (int i = 0; i < 3000; ++i) {
            std::vector<uint8_t> bytes = record;
            const int changes = 1 + int(random() % 4);
            for (int k = 0; k < changes; ++k) bytes[random() % bytes.size()] = uint8_t(random());
            readOnce(bytes);
        }
        // Most mutations hit values, which read back as a record.
        EXPECT_GT(sound, 300);
    }
};

TEST_F(RefReaderDamageTest, DamagedRecordsReadToAnAnswer) {
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"B");
    DrDbAttdef* def = AddAttdef(b, u"tag", u"value");
    def->SetAlign(kAttAlignFit);
    DrDbBlockRef* ref = AddRef(model, b, {1.0, 2.0});
    // Two columns give the record an array, whose counts are among the values the mutations can
    // hit.
    ref->SetArrayCols(2);
    DrDbXref* xref = DrDbXref::AddToBlock(model, u"C:\\a\\b.qdt", 1.0, 2.0, 1.0, 1.0, 0.0);
    auto write = [](DrDbEntity& e) { return WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); }); };

    Damage(write(*def), 157, [&] { return std::make_unique<DrDbAttdef>(b, 0); }, [](DrDbAttdef& d) {
        EXPECT_LE(d.GetTag().size(), kAttribTextMax);
        EXPECT_TRUE(d.GetAlign() <= 8 || d.IsAlignedOrFit());
        d.Regen();
    });
    Damage(write(*ref), 157, [&] { return std::make_unique<DrDbBlockRef>(model, 0); }, [](DrDbBlockRef& r) {
        EXPECT_GE(r.GetArrayRows(), 1);
        EXPECT_LE(r.GetArrayRows(), DrDbBlockRef::kMaxArray);
        EXPECT_GE(r.GetArrayCols(), 1);
        EXPECT_LE(r.GetArrayCols(), DrDbBlockRef::kMaxArray);
        // Linking and then regenerating walks the block with the counts just read, which is why
        // they must lie between 1 and kMaxArray.
        r.LinkBlock();
        r.Regen();
    });
    Damage(write(*xref), 157, [&] { return std::make_unique<DrDbXref>(model, 0); }, [](DrDbXref& x) {
        EXPECT_LE(std::u16string(x.GetFileName()).size(), DrDbXref::kFileNameMax);
        x.Regen();
    });
}

}  // namespace
