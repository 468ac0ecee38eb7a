// The entity clipboard: the copied stream and its marks, pasting entities
// or polylines as one undo step, damaged clipboard data, and the bounded
// reader of the polyline format.
#include "CommandTestSupport.h"

#include <cstring>

#include <filesystem>

#include "base/CWvStream.h"
#include "commands/framework/DrSettingsReach.h"
#include "commands/tools/DrClipboard.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/raster/CWvDib.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "sys/clipboard.h"
#include "sys/tests/temp_folder.h"
#include "ui/dialog.h"

namespace {

// A "CF_DRPLINES" block of the given polylines.
std::vector<uint8_t> PolylineList(const std::vector<std::vector<CGePoint>>& lines) {
    std::vector<uint8_t> out;
    // Appends the raw bytes of a value, so numbers go out in the machine's own byte order, the
    // same way the reader test patches them.
    auto put = [&out](const void* v, size_t n) {
        const auto* b = static_cast<const uint8_t*>(v);
        out.insert(out.end(), b, b + n);
    };
    auto i64 = [&](int64_t v) { put(&v, 8); };
    auto f64 = [&](double v) { put(&v, 8); };
    i64(int64_t(lines.size()));
    i64(0);
    i64(0);
    // Three integers and five doubles make a header of 64 bytes. Each polyline follows with two
    // integers and then 16 bytes a vertex, which puts the first vertex count at byte 72.
    for (int i = 0; i < 5; ++i) f64(0.0);
    for (const auto& line : lines) {
        i64(7);
        i64(int64_t(line.size()));
        for (const CGePoint& p : line) {
            f64(p.x);
            f64(p.y);
        }
    }
    return out;
}

// A packed 24-bit DIB (header, no colours, bottom-up rows) of 3 x 2 pixels.
std::vector<uint8_t> PackedDib() {
    // A row of 3 pixels takes 9 bytes and is padded to 12, because DIB rows end on a multiple of
    // 4. With two rows and the 40-byte header the block is 64 bytes long.
    std::vector<uint8_t> out(40 + 2 * 12, 0);
    auto u32 = [&out](size_t at, uint32_t v) {
        // DIB header fields are little-endian, so the lowest byte is written first whatever the
        // machine's order.
        for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
    u32(0, 40);
    u32(4, 3);
    u32(8, 2);
    out[12] = 1;   // planes
    out[14] = 24;  // bits per pixel
    u32(20, 24);   // image size
    for (size_t i = 40; i < out.size(); ++i) out[i] = uint8_t(i);
    return out;
}

class ClipboardTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        // The clipboard is shared between tests, so each one starts by emptying it.
        Put({});
    }
    DrDbEntity* Line(CGePoint a, CGePoint b) {
        DrDbLine* line = AddLine(model, a, b);
        // Regen comes first because the block's extents are then extended from the line's own
        // geometry.
        line->Regen();
        model->UpdateExtents(line);
        return line;
    }
    // Replaces the clipboard's contents by these formats.
    void Put(const std::vector<std::pair<const char16_t*, std::vector<uint8_t>>>& formats) {
        // A failed ASSERT leaves only this helper and not the test that called it. Get returns a
        // value, where gtest allows no ASSERT, so it uses EXPECT instead.
        ASSERT_TRUE(os::OpenClipboard(nullptr));
        // Every format goes, including ones the caller did not name. A test that wants to keep one
        // has to read it with Get and pass it in again.
        os::EmptyClipboard();
        for (const auto& [name, bytes] : formats)
            os::SetClipboardData(os::RegisterClipboardFormat(name), bytes.data(), bytes.size());
        os::CloseClipboard();
    }
    std::vector<uint8_t> Get(const char16_t* name) {
        EXPECT_TRUE(os::OpenClipboard(nullptr));
        auto bytes = os::GetClipboardData(os::RegisterClipboardFormat(name));
        os::CloseClipboard();
        // A format that is not on the clipboard reads as an empty vector.
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    int Live() const {
        int n = 0;
        // Undo leaves pasted entities in the list marked as erased, so they must not be counted.
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) n += !e->IsErased();
        return n;
    }
};

}  // namespace

TEST_F(ClipboardTest, CopyWritesTheStreamWithItsSlackAndLeavesNoMarks) {
    Put({{u"CF_DRPLINES", {1, 2, 3}}});
    DrDbEntity* a = Line({0, 0}, {10, 0});
    // Without a selection the copy fails before it empties the clipboard, so the three bytes put
    // there must survive.
    EXPECT_FALSE(CopyToClipboard(*window, false));
    EXPECT_EQ(Get(u"CF_DRPLINES").size(), 3u);

    SelectEntity(*model, a, true);
    ASSERT_TRUE(CopyToClipboard(*window, false));
    const std::vector<uint8_t> bytes = Get(u"CF_DRAFTEL3");
    // The stream is 8 bytes shorter than GetNativeSize reports. The clipboard block adds
    // kClipboardSlack bytes after it, and those must read as zero.
    const uint64_t stream = drawing.GetNativeSize(nullptr, 0) - 8;
    ASSERT_EQ(bytes.size(), stream + kClipboardSlack);
    for (size_t i = stream; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
    // Copying marks the chosen entities and their block while the stream is written. A mark left
    // behind would put the entity into the next copy too.
    EXPECT_FALSE(a->HasFlag(kEntFlagCopyMark));
    EXPECT_EQ(model->GetFlags() & kBlockFlag8, 0u);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    EXPECT_TRUE(CanPaste(*window));

    // Cut erases the selection.
    SelectEntity(*model, a, true);
    ASSERT_TRUE(CopyToClipboard(*window, true));
    EXPECT_TRUE(a->IsErased());
}

TEST_F(ClipboardTest, PastingAtAPointPutsTheLowerLeftCornerThereAndOneUndoTakesItAway) {
    DrDbEntity* a = Line({10, 20}, {30, 20});
    DrDbEntity* b = Line({15, 25}, {15, 40});
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    ASSERT_TRUE(CopyToClipboard(*window, false));
    // Polylines beside the entities are passed over.
    std::vector<uint8_t> lines = PolylineList({{{0, 0}, {1, 1}}});
    // Get runs while the arguments are built, before Put opens and empties the clipboard, so the
    // copied stream is not lost.
    Put({{u"CF_DRAFTEL3", Get(u"CF_DRAFTEL3")}, {u"CF_DRPLINES", lines}});

    Listen({kEventEntityAdded});
    const CGePoint target{100, 200};
    // The copied lines span (10, 20) to (30, 40). Their lower left corner goes to (100, 200), a
    // shift of 90 and 180, so the right edge lands at 120.
    ASSERT_TRUE(PasteFromClipboard(*window, &target));
    // Two originals and two copies. A fifth entity would mean that the polyline was pasted as
    // well.
    EXPECT_EQ(Live(), 4);
    EXPECT_EQ(model->GetSelSet().GetCount(), 2);
    EXPECT_EQ(Count(kEventEntityAdded), 2);
    CGeRect r;
    GetSelBounds(*model, r);
    EXPECT_NEAR(r.xmin, 100.0, 1e-9);
    EXPECT_NEAR(r.ymin, 200.0, 1e-9);
    EXPECT_NEAR(r.xmax, 120.0, 1e-9);
    // The selection passes from the originals to the pasted entities.
    EXPECT_FALSE(a->IsSelected());

    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(Live(), 2);
}

TEST_F(ClipboardTest, PastedAttributesFillTheDefinitionsOfTheBlockTheyEndUpIn) {
    bool existed = false;
    DrDbBlock* door = drawing.GetBlockTable()->AddBlock(u"Door", &existed);
    AddLine(door, {0, 0}, {1, 1});
    AddAttdef(door, 0, u"NUMBER", u"Number?", u"7", {0, 2}, 0, 1.0, 1.0, 0.0, 0.0);
    DrDbBlockRef* ref = AddBlockRefUniform(model, door, {5, 5}, 1.0, 0.0);
    ASSERT_EQ(ref->CountAttribs(), 1);
    // The value differs from the definition's default of 7, so a pasted attribute that was merely
    // filled from the definition would be noticed.
    ASSERT_TRUE(ref->GetFirstAttrib()->SetValue(u"12"));
    SelectEntity(*model, ref, true);
    ASSERT_TRUE(CopyToClipboard(*window, false));

    // The window's own copy, then, after "Door" gained a definition, the same
    // bytes as another drawing's (a new identity here), which refills "Door"
    // from the clipboard's and destroys the definitions the references link:
    // the paste's temporary drawing is gone after each, and every reference
    // is regenerated from what it links.
    for (bool otherDrawing : {false, true}) {
        // The order matters: the second round changes Door and the drawing's identity, after which
        // the stream no longer counts as the window's own.
        SCOPED_TRACE(otherDrawing ? "another drawing's" : "own");
        if (otherDrawing) {
            AddAttdef(door, 0, u"ADDED", u"Added?", u"1", {0, 4}, 0, 1.0, 1.0, 0.0, 0.0);
            // The reference takes up the added definition and so has two attributes before the
            // paste removes that definition again.
            ref->SyncAttribs();
            // A new identity makes the stream on the clipboard look like that of another drawing.
            drawing.SetUid(nullptr);
        }
        ASSERT_TRUE(PasteFromClipboard(*window, nullptr));
        ASSERT_EQ(model->GetSelSet().GetCount(), 1);
        auto* pasted = static_cast<DrDbBlockRef*>(model->GetSelSet().GetFirst()->entity);
        ASSERT_EQ(pasted->GetType(), kEntBlockRef);
        DrDbBlock* block = pasted->GetRefBlock();
        ASSERT_NE(block, nullptr);
        // The pasted reference must use a block of this drawing and not one from the temporary
        // drawing of the paste.
        EXPECT_EQ(block->GetDrawing(), &drawing);
        for (DrDbBlockRef* r : {ref, pasted}) {
            // Each link is one of the block's entities (a destroyed
            // definition may still read as the block's); the value of the
            // definition the refill took away is gone.
            for (const DrAttrib* a = r->GetFirstAttrib(); a; a = a->Next()) {
                bool linked = false;
                // The link is only compared with the addresses of the block's live entities and
                // never followed, as a stale one could point to freed memory.
                for (DrDbEntity* e = r->GetRefBlock()->GetFirstEntity(); e; e = e->Next())
                    linked = linked || e == a->GetDef();
                EXPECT_TRUE(linked) << (r == ref ? "the first reference" : "the pasted one");
            }
            // The refill brings back the copied Door with its single definition, so the first
            // reference drops from two attributes to one.
            EXPECT_EQ(r->CountAttribs(), 1);
        }
        EXPECT_EQ(pasted->GetFirstAttrib()->GetValue(), u"12");
        // Regenerating reads through the links, so both references are put to use after the
        // temporary drawing is gone.
        pasted->Regen();
        ref->Regen();
    }
    // The first reference and one pasted in each of the two rounds.
    EXPECT_EQ(Live(), 3);
}

TEST_F(ClipboardTest, APasteChangesNoRecordValueOfTheCurrentBlock) {
    // These values go into both streams. They are changed before the pastes, so a value carried
    // over from the clipboard would show up.
    model->SetDescription(u"clipboard's");
    model->SetUserInt(0, 11);
    model->SetUserDouble(4, 2.5);
    DrDbEntity* a = Line({0, 0}, {10, 0});
    // A stream whose marked block has no marked entity pastes nothing.
    model->SetFlags(model->GetFlags() | kBlockFlag8);
    // Made large enough for the whole stream, with zeros after it, like a block that the copy
    // itself writes.
    std::vector<uint8_t> nothing(size_t(drawing.GetNativeSize(nullptr, 0)) + kClipboardSlack, 0);
    {
        CWvStream s;
        ASSERT_TRUE(s.OpenMemory(nothing.data(), nothing.size()));
        ASSERT_TRUE(drawing.WriteNative(s, nullptr, 0));
    }
    // The mark is taken off again so that it affects neither the real copy below nor the flags
    // kept for comparison.
    model->SetFlags(model->GetFlags() & ~uint32_t(kBlockFlag8));
    SelectEntity(*model, a, true);
    ASSERT_TRUE(CopyToClipboard(*window, false));
    const std::vector<uint8_t> one = Get(u"CF_DRAFTEL3");

    // From here on the block differs from both streams in its description, integer and double.
    model->SetDescription(u"mine");
    model->SetUserInt(0, 22);
    model->SetUserDouble(4, 0.5);
    const uint32_t flags = model->GetFlags();
    // Run after the failed paste, after the good one and after its undo, since each of them could
    // disturb the block's values.
    auto expectMine = [&] {
        EXPECT_EQ(std::u16string(model->GetDescription()), u"mine");
        EXPECT_EQ(model->GetUserInt(0), 22);
        EXPECT_EQ(model->GetUserDouble(4), 0.5);
        EXPECT_EQ(model->GetFlags(), flags);
    };
    Put({{u"CF_DRAFTEL3", nothing}});
    EXPECT_FALSE(PasteFromClipboard(*window, nullptr));
    EXPECT_EQ(Live(), 1);
    expectMine();
    Put({{u"CF_DRAFTEL3", one}});
    ASSERT_TRUE(PasteFromClipboard(*window, nullptr));
    EXPECT_EQ(Live(), 2);
    expectMine();
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(Live(), 1);
    expectMine();
}

TEST_F(ClipboardTest, UndoTakesAPastedEntityMarkedNotErasableAway) {
    DrDbEntity* a = Line({0, 0}, {10, 0});
    // This line is not selected, so the copy holds one entity and the paste brings the total from
    // 2 to 3.
    Line({0, 5}, {10, 5});
    a->SetFlag(kEntFlagNotErasable, true);
    SelectEntity(*model, a, true);
    ASSERT_TRUE(CopyToClipboard(*window, false));
    ASSERT_TRUE(PasteFromClipboard(*window, nullptr));
    ASSERT_EQ(Live(), 3);
    DrDbEntity* pasted = model->GetSelSet().GetFirst()->entity;
    EXPECT_TRUE(pasted->HasFlag(kEntFlagNotErasable));
    // Undo has to get past the mark that refuses an ordinary erase, and it must do so without
    // clearing the mark.
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(Live(), 2);
    EXPECT_TRUE(pasted->IsErased());
    EXPECT_TRUE(pasted->HasFlag(kEntFlagNotErasable));
    ASSERT_TRUE(drawing.GetUndoList()->Redo(model));
    EXPECT_EQ(Live(), 3);
    // The mark still refuses an erase request.
    EXPECT_FALSE(pasted->SetErased(true));
}

TEST_F(ClipboardTest, PolylinesArePastedAsOneUndoStep) {
    Put({{u"CF_DRPLINES", PolylineList({{{0, 0}, {10, 0}, {10, 10}}, {{5, 5}, {6, 6}}})}});
    ASSERT_TRUE(CanPaste(*window));
    ASSERT_TRUE(PasteFromClipboard(*window, nullptr));
    ASSERT_EQ(Live(), 2);
    // The model was empty before the paste, so its first entity is the first polyline of the list.
    auto* first = static_cast<DrDbPolyline*>(model->GetFirstEntity());
    EXPECT_EQ(first->GetType(), kEntPolyline);
    EXPECT_EQ(first->GetVertexCount(), 3u);
    EXPECT_TRUE(first->IsSelected());
    // The extents must grow with the pasted polylines without a separate update by the caller.
    EXPECT_EQ(model->GetExtents().xmax, 10.0);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(Live(), 0);
}

TEST_F(ClipboardTest, DamagedDataPastesNothing) {
    SelectEntity(*model, Line({0, 0}, {10, 0}), true);
    ASSERT_TRUE(CopyToClipboard(*window, false));
    std::vector<uint8_t> stream = Get(u"CF_DRAFTEL3");
    // Half of a stream still carries the right format name, so the damage comes to light only when
    // it is read. The message must appear and the original line must stay alone.
    stream.resize(stream.size() / 2);
    Put({{u"CF_DRAFTEL3", stream}});
    AnswerMessageBox();
    EXPECT_FALSE(PasteFromClipboard(*window, nullptr));
    EXPECT_EQ(lastMessage, u"CB_ERRREAD");
    EXPECT_EQ(Live(), 1);

    std::vector<uint8_t> lines = PolylineList({{{0, 0}, {10, 0}}, {{5, 5}, {6, 6}}});
    // One missing byte cuts into the last coordinate. The first polyline is complete, but it must
    // not be pasted by itself.
    lines.resize(lines.size() - 1);
    Put({{u"CF_DRPLINES", lines}});
    EXPECT_FALSE(PasteFromClipboard(*window, nullptr));
    EXPECT_EQ(Live(), 1);
}

TEST_F(ClipboardTest, ThePasteCheckKeepsAPictureAsTheNextNumberedFile) {
    os::testing::TempFolder folder;
    ClipPictureBase() = (folder / "scan").u16string();
    ClipPictureExt() = u"bmp";
    // The file name is the base, the number between two blanks, a dot and the extension.
    const std::filesystem::path third = folder / "scan 3 .bmp";
    ASSERT_TRUE(os::OpenClipboard(nullptr));
    os::EmptyClipboard();
    const std::vector<uint8_t> dib = PackedDib();
    os::SetClipboardData(os::CF_DIB, dib.data(), dib.size());
    os::CloseClipboard();

    // Off while the number is 0.
    ClipPictureNumber() = 0;
    EXPECT_FALSE(CanPaste(*window));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    ClipPictureNumber() = 3;
    // A lone picture is saved by the check but is nothing that can be pasted, so the answer stays
    // false while the number moves on to 4.
    EXPECT_FALSE(CanPaste(*window));
    EXPECT_EQ(ClipPictureNumber(), 4);
    CWvDib saved;
    ASSERT_TRUE(saved.LoadFile(third.u16string().c_str()));
    EXPECT_EQ(saved.GetWidth(), 3);
    EXPECT_EQ(saved.GetRowCount(), 2u);

    // A picture that cannot be written keeps the number.
    ClipPictureBase() = u"/no/such/folder/scan";
    EXPECT_FALSE(CanPaste(*window));
    EXPECT_EQ(ClipPictureNumber(), 4);

    // Beside entities the picture is not looked at.
    ClipPictureBase() = (folder / "scan").u16string();
    ASSERT_TRUE(os::OpenClipboard(nullptr));
    os::EmptyClipboard();
    os::SetClipboardData(os::CF_DIB, dib.data(), dib.size());
    // The bytes are no valid polyline list. The check goes by the presence of the format alone and
    // leaves reading to the paste.
    os::SetClipboardData(os::RegisterClipboardFormat(u"CF_DRPLINES"), dib.data(), dib.size());
    os::CloseClipboard();
    EXPECT_TRUE(CanPaste(*window));
    EXPECT_EQ(ClipPictureNumber(), 4);
    // The picture settings outlive the test. With the number back at 0, later paste checks write
    // no files.
    ClipPictureBase().clear();
    ClipPictureExt().clear();
    ClipPictureNumber() = 0;
}

TEST_F(ClipboardTest, ThePolylineReaderChecksCountsAgainstTheBytesLeft) {
    std::vector<std::vector<CGePoint>> out;
    // The second polyline has no vertices, which is valid and must come out as an empty entry. The
    // block is 128 bytes long: 64 for the header, 48 and 16 for the polylines.
    const std::vector<uint8_t> good = PolylineList({{{1, 2}, {3, 4}}, {}});
    ASSERT_TRUE(ReadClipboardPolylines(good.data(), good.size(), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0][1].x, 3.0);
    EXPECT_TRUE(out[1].empty());

    struct Case {
        const char* what;
        // Byte 0 holds the polyline count and byte 72 the vertex count of the first polyline.
        size_t offset;
        // The huge values are chosen to overflow: 2 to the 60th records of at least 16 bytes wrap
        // to 0 in 64 bits, and 2 to the 59th vertices of 16 bytes reach 2 to the 63rd, too large
        // for a signed size. The reader must therefore not rely on such a product.
        int64_t value;
    };
    // The polyline count, then the first vertex count.
    for (const Case& c : {Case{"huge polyline count", 0, int64_t(1) << 60}, Case{"negative count", 0, -1},
                          Case{"huge vertex count", 72, int64_t(1) << 59}, Case{"negative vertices", 72, -5}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.offset, &c.value, 8);
        EXPECT_FALSE(ReadClipboardPolylines(bad.data(), bad.size(), out));
        // out still held the two good polylines before the first case, so a failed read has to
        // clear it.
        EXPECT_TRUE(out.empty());
    }
    // Every shorter length must fail, even 112, where the first polyline ends cleanly, because the
    // header still promises a second one.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(ReadClipboardPolylines(good.data(), n, out)) << n;
}
