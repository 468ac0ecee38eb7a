// External references and the referenced-drawing cache: shared records,
// loading through a fake loader, failed and missing files, folder changes,
// the file check, boxes and the stored record; and the drawing walk of
// references, which ends at cycles of blocks and of referenced drawings.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RefsTestSupport.h"
#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/TextHelpers.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrRefWalk.h"
#include "entities/refs/DrXrefDrw.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Widens each byte on its own without decoding it, which is right only for ASCII text. A path with
// a multi-byte character would come out as a different name.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Reads the test's drawing files: "bad" fails; otherwise a line from (0, 0)
// to (50, 20) in model space unless the file says "empty", and an external
// reference to the path after "xref " when there is one.
class FakeLoader : public DrXrefLoader {
public:
    // A file that can't be opened reads as empty text, which is neither "bad" nor "empty", so this
    // method would still hand out a drawing with the line. Tests of missing files therefore depend
    // on the file being noticed as missing before the loader is asked.
    bool Load(const char16_t* path, DrXrefLoadResult& out) override {
        ++loads;
        char native[1024];
        PathToNative(path, native, sizeof native);
        std::ifstream in(native);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.rfind("bad", 0) == 0) {
            out.error = u"Not Draftel drawing";
            return false;
        }
        auto drawing = std::make_unique<DrDrawing>();
        DrDbBlock* model = NewBlock(*drawing, kBlockModel, u"*Model_Space");
        // The search covers the whole text, so a reference target with "empty" in its path would
        // drop the line too.
        if (text.find("empty") == std::string::npos) {
            auto* line = static_cast<DrDbLine*>(model->AddEntity(new DrDbLine(model, 0)));
            line->SetSegment(CGeLine{0.0, 0.0, 50.0, 20.0});
        }
        const size_t at = text.find("xref ");
        if (at != std::string::npos) {
            // For "line\nxref /t/b.qdt\n" the match is at 5, the path starts at 10 and runs to the
            // next line break. Without a closing line break the count becomes huge and substr cuts
            // it at the end of the text.
            const std::string target = text.substr(at + 5, text.find('\n', at) - at - 5);
            // Adding a reference only links a cache record and loads nothing, so two files that
            // name each other don't make this method call itself without end.
            DrDbXref::AddToBlock(model, Wide(target).c_str(), 0.0, 0.0, 1.0, 1.0, 0.0);
        }
        // The model space needs its extents before it is handed out, since the boxes of references
        // are worked out from them.
        model->Regen();
        out.drawing = std::move(drawing);
        return true;
    }
    // Counts calls, failed ones included, because it goes up before the file is read.
    int loads = 0;
};

// The message hook is a plain function pointer and can carry no state, so the messages live in a
// static list. It outlasts each test, which is why SetUp empties it.
std::vector<std::u16string>& Messages() {
    static std::vector<std::u16string> messages;
    return messages;
}
void KeepMessage(const char16_t* text) { Messages().push_back(text); }

// Counts what a walk hands out.
class CountingVisitor : public DrRefVisitor {
public:
    void Draw(DrDbEntity& e, const CGeInsXform*) override {
        ++drawn;
        if (e.GetType() == kEntAttDef) {
            // The text is read during the walk, while the value of the reference being walked is
            // in force; afterwards the definition could only tell its own.
            const auto& def = static_cast<DrDbAttdef&>(e);
            shownTexts.push_back(def.GetShownText());
        }
    }
    void DrawXrefMarker(DrDbXref&, const CGePoint& at) override {
        ++markers;
        lastMarker = at;
    }
    int drawn = 0;
    int markers = 0;
    CGePoint lastMarker;
    std::vector<std::u16string> shownTexts;
};

// Swaps the process-wide loader and message hook for the test's own and puts the previous ones
// back afterwards. The cache is shared by the whole process as well, so a record left behind would
// change the counts seen by the next test.
class XrefTest : public RefsFixture {
protected:
    void SetUp() override {
        RefsFixture::SetUp();
        folder = temp.path();
        fs::create_directories(folder / "other");
        previousLoader = SetXrefLoader(&loader);
        previousHook = SetXrefMessageHook(&KeepMessage);
        Messages().clear();
    }
    void TearDown() override {
        // The references go first, while their cache records still exist; only then is the cache
        // emptied. The loader is put back before this fixture dies, as the global pointer refers
        // to one of its members.
        drawing.ClearAll(true);
        DrXrefDrw::ClearAll();
        SetXrefLoader(previousLoader);
        SetXrefMessageHook(previousHook);
        LangTable().Clear();
        std::error_code ec;
        // The error_code form doesn't throw, so a folder that can't be removed doesn't fail the
        // test.
        fs::remove_all(folder, ec);
        RefsFixture::TearDown();
    }
    std::u16string WriteFile(const std::string& name, const std::string& text) {
        const fs::path p = folder / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(p) << text;
        return Wide(p.string());
    }
    DrDbXref* AddXref(const std::u16string& path, double x = 0.0, double y = 0.0) {
        return DrDbXref::AddToBlock(model, path.c_str(), x, y, 1.0, 1.0, 0.0);
    }

    os::testing::TempFolder temp;
    fs::path folder;
    FakeLoader loader;
    DrXrefLoader* previousLoader = nullptr;
    DrXrefMessageHook previousHook = nullptr;
};

TEST_F(XrefTest, PathsDifferingInCaseShareOneRecord) {
    const std::u16string path = WriteFile("Plan.qdt", "line");
    std::u16string upper = path;
    // Only ASCII letters change, as in 'a' (97) to 'A' (65). The upper-case path need not exist on
    // disk, because nothing is loaded in this test.
    for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    DrDbXref* a = AddXref(path);
    DrDbXref* b = AddXref(upper);
    ASSERT_NE(a->GetXrefDrw(), nullptr);
    EXPECT_EQ(a->GetXrefDrw(), b->GetXrefDrw());
    EXPECT_EQ(DrXrefDrw::Cache().GetCount(), 1);
    EXPECT_EQ(a->GetXrefDrw()->GetUseCount(), 2);
    EXPECT_EQ(loader.loads, 0);

    // The clone takes a share of its own, so the count goes from 2 to 3 and falls back to 2 when
    // the clone is deleted. With users left, neither Remove nor Purge may take the record.
    auto* copy = static_cast<DrDbXref*>(a->CloneInto(model));
    EXPECT_EQ(a->GetXrefDrw()->GetUseCount(), 3);
    EXPECT_EQ(std::u16string(copy->GetFileName()), std::u16string(a->GetFileName()));
    DrXrefDrw* record = a->GetXrefDrw();
    model->GetEntityList().Delete(copy);
    EXPECT_EQ(record->GetUseCount(), 2);
    EXPECT_FALSE(DrXrefDrw::Remove(record));
    DrXrefDrw::Purge();
    EXPECT_TRUE(DrXrefDrw::IsInCache(record));
}

TEST_F(XrefTest, OpeningReportsMissingAndFailedFiles) {
    // The first number is the count of drawings not loaded, the second the count of all external
    // drawings.
    LangTable().Add(u"XREF_NOTLOAD", u"%d of %d external drawings were not loaded");
    const std::u16string missing = Wide((folder / "missing.qdt").string());
    DrDbXref* x = AddXref(missing, 7.0, 8.0);
    EXPECT_EQ(XrefAfterDrawingOpen(&drawing), 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], u"1 of 1 external drawings were not loaded");
    EXPECT_FALSE(x->GetXrefDrw()->IsLoaded());
    EXPECT_EQ(std::u16string(x->GetXrefDrw()->GetStatusKey()), u"DG_XREF_NOTFOUND");
    // With no drawing to measure, the box shrinks to the insertion point (7, 8), and the walk
    // draws one marker there instead of entities.
    const CGeRect& box = x->GetExtents();
    EXPECT_EQ(box.xmin, 7.0);
    EXPECT_EQ(box.xmax, 7.0);
    CountingVisitor v;
    WalkEntity(*x, nullptr, {}, v);
    EXPECT_EQ(v.markers, 1);
    EXPECT_EQ(v.lastMarker.y, 8.0);

    // A file that fails to load counts as not loaded and keeps the message.
    const std::u16string bad = WriteFile("bad.qdt", "bad");
    DrDbXref* y = AddXref(bad);
    Messages().clear();
    // The missing file from above is still counted, so the result is 2 of 2. The status keys keep
    // the two cases apart: no file, and a file that wouldn't load.
    EXPECT_EQ(XrefAfterDrawingOpen(&drawing), 2);
    EXPECT_EQ(Messages()[0], u"2 of 2 external drawings were not loaded");
    EXPECT_FALSE(y->GetXrefDrw()->IsLoaded());
    EXPECT_EQ(y->GetXrefDrw()->GetLoadError(), u"Not Draftel drawing");
    EXPECT_EQ(std::u16string(y->GetXrefDrw()->GetStatusKey()), u"DG_XREF_UNLOADED");
    EXPECT_EQ(DrXrefDrw::ReloadChanged(), 0);
}

TEST_F(XrefTest, BoxesOfLoadedAndEmptyModelSpaces) {
    DrDbXref* x = AddXref(WriteFile("plan.qdt", "line"), 10.0, 0.0);
    ASSERT_TRUE(x->GetXrefDrw()->Load());
    x->SetScale(2.0, 2.0);
    x->Regen();
    // The line's box is 50 by 20, so the right edge is 10 + 2 * 50 = 110 and the top is 2 * 20 =
    // 40.
    EXPECT_DOUBLE_EQ(x->GetExtents().xmax, 110.0);
    EXPECT_DOUBLE_EQ(x->GetExtents().ymax, 40.0);

    DrDbXref* e = AddXref(WriteFile("empty.qdt", "empty"), 5.0, 5.0);
    ASSERT_TRUE(e->GetXrefDrw()->Load());
    e->SetAngle(kGePi / 2.0);
    e->SetScale(2.0, 1.0);
    e->Regen();
    const CGeRect& b = e->GetExtents();
    // An empty model space stands in as a square from (0, 0) to (100, 100). Its far corner scales
    // to (200, 100), turns by 90 degrees to (-100, 200) and moves by (5, 5) to (-95, 205).
    EXPECT_NEAR(b.xmin, -95.0, 1e-9);
    EXPECT_NEAR(b.xmax, 5.0, 1e-9);
    EXPECT_NEAR(b.ymax, 205.0, 1e-9);
    EXPECT_TRUE(e->HitRect({-96.0, 4.0, 6.0, 206.0}, true, false));
    // This rectangle crosses the box but stops at y = 100. With no entities inside to cross, only
    // a rectangle around the whole box hits.
    EXPECT_FALSE(e->HitRect({-96.0, 4.0, 6.0, 100.0}, true, false));
}

TEST_F(XrefTest, CrossingsHitTheReferencedEntitiesThroughTheLevels) {
    DrDbXref* x = AddXref(WriteFile("plan.qdt", "line"), 10.0, 0.0);
    ASSERT_TRUE(x->GetXrefDrw()->Load());
    x->SetScale(2.0, 2.0);
    x->Regen();
    // The placed line runs from (10, 0) to (110, 40), so its middle (60, 20) lies in this
    // rectangle. The next one is inside the box but off the line, and the last asks for the whole
    // reference to be enclosed, which the small rectangle can't do.
    EXPECT_TRUE(x->HitRect({59.0, 19.0, 61.0, 21.0}, true, false));
    EXPECT_FALSE(x->HitRect({59.0, 30.0, 61.0, 32.0}, true, false));
    EXPECT_FALSE(x->HitRect({59.0, 19.0, 61.0, 21.0}, false, false));

    // Inside a block definition the reference is hit through both levels.
    DrDbBlock* b = AddBlock(kBlockOrdinary, u"WithXref");
    DrDbXref::AddToBlock(b, x->GetFileName(), 0.0, 0.0, 1.0, 1.0, 0.0);
    DrDbBlockRef* ref = AddRef(model, b, {0.0, 100.0});
    Settle({b, model});
    // The insertion at (0, 100) lifts the line's middle from (25, 10) to (25, 110). The second
    // rectangle lies where the line would be without that offset, so it must miss.
    EXPECT_TRUE(ref->HitRect({24.0, 109.0, 26.0, 111.0}, true, false));
    EXPECT_FALSE(ref->HitRect({24.0, 9.0, 26.0, 11.0}, true, false));
}

TEST_F(XrefTest, FolderChangesKeepThePathWhenTheFileIsMissing) {
    const std::u16string path = WriteFile("plan.qdt", "line");
    DrDbXref* x = AddXref(path);
    DrXrefDrw* r = x->GetXrefDrw();
    ASSERT_TRUE(r->Load());
    const std::u16string oldFolder = GetDirPart(path.c_str(), false);
    const std::u16string other = Wide((folder / "other").string());
    // Nothing is in the new folder yet, so no drawing loads and the record keeps its old path.
    // That lets the same call find the record again once the file is there.
    EXPECT_EQ(DrXrefDrw::ChangeFolder(oldFolder.c_str(), other.c_str()), 0);
    EXPECT_FALSE(r->IsLoaded());
    EXPECT_EQ(std::u16string(r->GetPath()), path);

    std::ofstream(folder / "other" / "plan.qdt") << "line";
    EXPECT_EQ(DrXrefDrw::ChangeFolder(oldFolder.c_str(), other.c_str()), 1);
    EXPECT_TRUE(r->IsLoaded());
    // The reference takes over the record's new path when it regenerates.
    x->Regen();
    EXPECT_EQ(std::u16string(GetDirPart(x->GetFileName(), false)), other);
}

TEST_F(XrefTest, TouchedFilesReloadAtTheNextCheck) {
    const std::u16string path = WriteFile("plan.qdt", "line");
    DrDbXref* x = AddXref(path);
    EXPECT_TRUE(XrefCheckWanted());
    ASSERT_TRUE(x->GetXrefDrw()->Load());
    EXPECT_FALSE(XrefCheckTick(&drawing));
    char native[1024];
    PathToNative(path.c_str(), native, sizeof native);
    // The content stays the same; only the time moves. Ten seconds is enough to show even where
    // the file system stores times coarsely.
    fs::last_write_time(native, fs::last_write_time(native) + std::chrono::seconds(10));
    const int loadsBefore = loader.loads;
    EXPECT_TRUE(XrefCheckTick(&drawing));
    EXPECT_EQ(loader.loads, loadsBefore + 1);
    // The reload also took over the new file time, so an unchanged file isn't loaded again at each
    // check.
    EXPECT_FALSE(XrefCheckTick(&drawing));
    EXPECT_EQ(DrXrefDrw::kCheckIntervalMs, 5000u);
}

TEST_F(XrefTest, StoredRecordLinksTheCacheOnReading) {
    DrDbXref* x = AddXref(u"C:\\plans\\site.qdt", 1.0, 2.0);
    x->SetScale(3.0, 4.0);
    x->SetAngle(0.5);
    auto all = WriteToMemory([&](CWvStream& s) { x->WriteToStream(s); });
    // The base part is written alone to learn its length, so the comparison covers just the fields
    // the reference adds: path, insertion point, both scales and angle, in that order.
    auto base = WriteToMemory([&](CWvStream& s) { x->WriteBase(s); });
    Bytes expected;
    expected.Str(u"C:\\plans\\site.qdt").F64(1.0).F64(2.0).F64(3.0).F64(4.0).F64(0.5);
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end()), expected.v);
    DrDbXref back(model, 0);
    CWvStream s;
    OpenForReading(s, all, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.GetXrefDrw(), x->GetXrefDrw());
    // The record just read finds the cached one by its path, so both references share it. The file
    // itself needn't exist for that.
    EXPECT_EQ(x->GetXrefDrw()->GetUseCount(), 2);

    char16_t text[300];
    ASSERT_TRUE(back.GetPropText(5842, text, 300));
    EXPECT_EQ(std::u16string(text), u"site.qdt");
    ASSERT_TRUE(back.GetPropText(5843, text, 300));
    EXPECT_EQ(std::u16string(text), u"C:\\plans\\");
}

TEST_F(XrefTest, WalksEndAtCyclesOfReferencedDrawings) {
    const std::u16string b = Wide((folder / "b.qdt").string());
    const std::u16string a = WriteFile("a.qdt", "line\nxref " + (folder / "b.qdt").string() + "\n");
    WriteFile("b.qdt", "line\nxref " + (folder / "a.qdt").string() + "\n");
    DrDbXref* x = AddXref(a);
    EXPECT_EQ(XrefAfterDrawingOpen(&drawing), 0);
    ASSERT_TRUE(x->GetXrefDrw()->IsLoaded());
    ASSERT_TRUE(DrXrefDrw::FindByPath(b.c_str())->IsLoaded());
    CountingVisitor v;
    WalkEntity(*x, nullptr, {}, v);
    // One line from each drawing: a leads to b, and b's reference back to a ends the walk there.
    EXPECT_EQ(v.drawn, 2);
    x->Regen();
    EXPECT_FALSE(x->HitRect({40.0, 2.0, 41.0, 3.0}, true, true));
    EXPECT_TRUE(x->HitRect({24.0, 9.0, 26.0, 11.0}, true, false));
    // Each nesting level entered by the walk, the regeneration and the hit tests has been left
    // again.
    EXPECT_EQ(RefNestingDepth(), 0);
}

TEST_F(XrefTest, BlockWalkDrawsInstancesValuesAndStopsAtSelfReference) {
    DrDbBlock* blk = AddBlock(kBlockOrdinary, u"B");
    AddLine(blk, 0, 0, 1, 0);
    DrDbLine* hidden = AddLine(blk, 0, 0, 0, 1);
    hidden->SetFlag(kEntFlagHidden, true);
    AddAttdef(blk, u"name", u"default");
    // The block holds a reference to itself, which must add nothing to the counts below.
    AddRef(blk, blk, {5.0, 0.0});
    DrDbBlockRef* ref = AddRef(model, blk);
    ref->SetArrayCols(2);
    ref->FindAttrib(u"NAME")->SetValue(u"mine");
    CountingVisitor v;
    WalkEntity(*ref, nullptr, {}, v);
    // Two columns, each with the visible line and the attribute text, give 4. Showing everything
    // adds the hidden line in each column, giving 6.
    EXPECT_EQ(v.drawn, 4);
    ASSERT_EQ(v.shownTexts.size(), 2u);
    EXPECT_EQ(v.shownTexts[0], u"mine");
    DrRefWalkOptions all;
    all.showAll = true;
    CountingVisitor w;
    WalkEntity(*ref, nullptr, all, w);
    EXPECT_EQ(w.drawn, 6);
}

}  // namespace
