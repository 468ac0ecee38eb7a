// Mutated model streams, TOT texts and points texts through the readers'
// fuzz entry points: each reads or fails cleanly, never crashes or trips a
// sanitizer, and what it reads is a consistent model.
#include <string>

#include "TinTestSupport.h"
#include "support/testing/ByteMutations.h"
#include "fuzz/TinReaderFuzz.h"

namespace {

using TinReaderFuzz = TinTest;

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Every triangle over points of the model, every boundary point in it.
void ExpectConsistent(const CTinModel& m) {
    std::vector<const CTinPoint*> pts;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->Next()) pts.push_back(p);
    EXPECT_EQ(static_cast<int64_t>(pts.size()), m.PointCount());
    int64_t n = 0;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->Next(), ++n) {
        for (const CTinPoint* p : t->Rec().p) EXPECT_TRUE(m.Owns(p));
    }
    EXPECT_EQ(n, m.TrianCount());
    for (int64_t i = 0; i < m.BndCount(); ++i) EXPECT_TRUE(m.Owns(m.GetBndPoint(i)));
}

}  // namespace

TEST_F(TinReaderFuzz, MutatedStreams) {
    MakeGrid(M(), 5);
    M().FirstPoint()->SetName(u"name");
    M().SetIsoStep(2.0);
    M().GenIsolines(nullptr, 0);
    CGePolyline bnd;
    for (int64_t i : {0, 30, 35, 5}) bnd.AddVertex({M().GetPointI(i)->x, M().GetPointI(i)->y}, int32_t(i), 0, nullptr);
    ASSERT_TRUE(M().BndSetFromPline(bnd));
    const std::vector<uint8_t> seed = StreamBytes(M());
    FeedMutations(seed, 85, 2000, [](const std::vector<uint8_t>& m) {
        FuzzTinStream(m.data(), m.size());
        ExpectConsistent(TinModel());
    });
}

TEST_F(TinReaderFuzz, MutatedTotAndPointsTexts) {
    const std::vector<uint8_t> tot = Text("head\n1 a 0 0 1\n2 b 5 0 2\n3 c 0 5 3\ntriangles 1\n1 1 2 3 a b c\n");
    FeedMutations(tot, 1, 1000, [](const std::vector<uint8_t>& m) {
        FuzzTinTot(m.data(), m.size());
        ExpectConsistent(TinModel());
    });
    const std::vector<uint8_t> pts = Text("P1,10.5,20.25,3\nP2,1e308,-1e308,nan\n,,,\n");
    FeedMutations(pts, 2, 1000, [](const std::vector<uint8_t>& m) {
        FuzzTinPoints(m.data(), m.size());
        ExpectConsistent(TinModel());
    });
}
