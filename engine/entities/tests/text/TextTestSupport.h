// Fixture of the text entity tests: the entities fixture with a layer, a text style on a
// small stroke font of known measures, recorders of change reports.
#pragma once

#include <string>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "entities/tests/EntitiesFixture.h"
#include "database/entity/CDispBuffer.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrTableType.h"
#include "database/tests/EntityTestSupport.h"
#include "database/tests/ReportRecorder.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/CWvStyleFont.h"
#include "entities/tests/fonts/FontImageBuilder.h"
#include "entities/text/TextKit.h"
#include "geometry/GeAngle.h"

// Gives the text tests a drawing with known measures, so that expected places can be worked out by
// hand. The fixture links styles to fonts, adds a layer and a style whose font is built in memory
// from equal squares, and holds the block that the entities go into. Recorder turns change reports
// into plain values that tests compare with a list. The template helpers write entities to memory
// and read them back, either a whole entity or a class part made by hand, and the point macro
// evaluates its argument once.
#define EXPECT_PT(p, X, Y)              \
    do {                                 \
        const CGePoint pt_ = (p);        \
        EXPECT_NEAR(pt_.x, (X), 1e-9);   \
        EXPECT_NEAR(pt_.y, (Y), 1e-9);   \
    } while (0)

namespace texttest {


// Every printable ASCII character but the blank is a square of ink 0.6 and
// advance 0.8 text heights; the blank has advance 0.5 and no ink.
inline std::vector<uint8_t> SquareFontImage(bool pointFlags = false) {
    TestFontImage f;
    f.name = "squares";
    f.units = 1000;
    f.pointFlags = pointFlags;
    TestGlyph blank;
    blank.code = 32;
    blank.ink = 0;
    blank.advance = 500;
    f.glyphs.push_back(blank);
    // Codes 33 to 126; 127 is no printable character.
    for (uint16_t c = 33; c < 127; ++c) {
        TestGlyph g;
        g.code = c;
        g.ink = 600;
        g.advance = 800;
        // The first point is repeated at the end to close the square, which makes five points and
        // so five flags below.
        g.contours = {{{0, 0}, {600, 0}, {600, 1000}, {0, 1000}, {0, 0}}};
        if (pointFlags) g.flags = {1, 1, 0, 1, 1};
        f.glyphs.push_back(g);
    }
    return f.Build();
}

struct Report {
    char kind;  // 'd' double, 'i' int, 'b' bool, 'r' record, 't' text, 'a' added
    int32_t id;
    double oldValue;
    double newValue;
    // Compares the doubles exactly, so expected reports must hold the very values that were set.
    bool operator==(const Report&) const = default;
};

class Recorder : public ReportRecorder {
public:
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const Report& r : log) ids.push_back(r.id);
        return ids;
    }
    std::vector<Report> log;
    std::vector<std::u16string> texts;

protected:
    void Heard(const DrEntReported& r) override {
        if (r.kind == 'a') {
            log.push_back({'a', 0, 0, 0});
            return;
        }
        log.push_back({r.kind, r.id, r.oldValue, r.newValue});
        // Only text reports add here, so an index into texts is not an index into log.
        if (r.kind == 't') texts.push_back(r.newText);
    }
};

class TextFixture : public EntitiesFixture {
protected:
    void SetUp() override {
        // Has to come before AddStyle, which takes the font handle of a new style for a CWvFont.
        RegisterStyleFontLink();
        AddLayer(u"0", 7);
        style = AddStyle(u"Squares", SquareFontImage());
    }
    void TearDown() override { DatabaseHooks().fonts = DrFontServices(); }
    DrDbTextStyle* AddStyle(const char16_t* name, const std::vector<uint8_t>& image) {
        auto* s = new DrDbTextStyle(&drawing);
        s->SetId(drawing.NewId());
        s->SetName(name);
        // Tests rely on this height: a text without a height of its own comes out 2.0 high.
        s->SetHeight(2.0);
        auto* font = static_cast<CWvFont*>(s->GetFont().GetHandle());
        EXPECT_TRUE(font && font->LoadFromMemory(image.data(), image.size()));
        drawing.GetTable(kTableTextStyle)->Add(s);
        return s;
    }
    // Writes the entity and reads it back into fresh, at the file version.
    template <class E>
    bool RoundTrip(E& e, E& fresh, int32_t version) {
        auto bytes = WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
        CWvStream s;
        OpenForReading(s, bytes, version);
        return fresh.ReadFromStream(s);
    }
    template <class E>
    bool ReadRecord(E& e, const Bytes& classPart, int32_t version) {
        // An entity reads its base part first, so the bytes under test are put behind a base
        // record of the same version.
        Bytes all = BaseRecord(version);
        all.v.insert(all.v.end(), classPart.v.begin(), classPart.v.end());
        CWvStream s;
        OpenForReading(s, all.v, version);
        return e.ReadFromStream(s);
    }
    // While events are suppressed, changes still take effect but are not reported.
    void BeginPreview() { block.SetEventsSuppressed(true); }
    void EndPreview() { block.SetEventsSuppressed(false); }

    DrDbBlock block{&drawing, kBlockModel};
    DrDbTextStyle* style = nullptr;
    Recorder recorder;
};

inline CDispBuffer& ItemBuffer() {
    static CDispBuffer* b = [] {
        auto* buf = new CDispBuffer;
        buf->Init();
        return buf;
    }();
    // One buffer serves all callers and is emptied here, so a further call also clears what an
    // earlier reference shows.
    b->Clear();
    return *b;
}

// from must not exceed the size of all; when equal, the result is empty.
inline std::vector<uint8_t> Tail(const std::vector<uint8_t>& all, size_t from) {
    return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(from), all.end());
}

}  // namespace texttest
