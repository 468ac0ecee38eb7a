// Drawings through the C functions: tables, look-ups, iteration, records,
// undo, and the file and memory functions with their dialogs and messages.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "core/constants.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrDbLine.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "dialogs/blocks/DrBlocksDialog.h"
#include "commands/framework/DrDialogEntries.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "entities/EntityClasses.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/ImageLibrary.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrMruList.h"
#include "environment/DrRecentFilesDialog.h"
#include "environment/DrEnvironmentHooks.h"
#include "environment/DrRememberDrawing.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/script.h"
#include "sys/tests/temp_folder.h"

// Calls the exported C functions on real drawings and checks the returned value together with the
// engine's error code, then casts the handles to engine classes to look at the state behind them.
// DrawingTest covers what needs no window; DrawingFileTest adds a window, a temporary folder, a
// replaceable save dialog and scripted answers to message boxes. Both fixtures create a fresh
// drawing before a test and delete it afterwards. Hooks, the recent-files list, the iteration
// position and the error code outlive a drawing, so tests that depend on them set them first.
void ResetDrawingIteration();

namespace {

// Fixture for tests without a window. The handle h is the DrDrawing pointer itself, so D() and
// Model() can cast it and reach what the C functions do not return.
class DrawingTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        RegisterEntityClasses();
        SetDefaultStrings();
        // The iteration position and the selected filling line belong to no single drawing. They
        // are put back here, or a test's result could depend on the tests that ran before it.
        ResetDrawingIteration();
        DrDbFilling::SelectLine(0);
        h = drCreateDrawing();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use h
        // without checking it.
        ASSERT_NE(h, nullptr);
    }
    void TearDown() override {
        drDeleteDrawing(h);
        ApiTest::TearDown();
    }
    DrDrawing& D() { return *static_cast<DrDrawing*>(h); }
    DrDbBlock* Model() { return D().GetModelSpace(); }
    static int Count(DrDbBlock* b) { return b->CountEntities(); }

    DrHandle h = nullptr;
};

TEST_F(DrawingTest, BadHandlesSetErrorOne) {
    int dummy = 0;
    // The address of a local int is a non-null pointer to something that is no drawing, so a null
    // check alone would not catch it.
    EXPECT_EQ(drDrwGetFirstObject(&dummy, 1), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
    // Success writes 0 over the 1 left by the failed call, so the code describes the latest call.
    EXPECT_NE(drDrwGetFirstObject(h, 1), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    DrHandle gone = drCreateDrawing();
    EXPECT_EQ(drDeleteDrawing(gone), 1);
    // The handle now points to a deleted drawing. The second delete has to recognise that from the
    // handle's value, and reports it like a foreign pointer, with code 1.
    EXPECT_EQ(drDeleteDrawing(gone), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    // Record functions leave the code alone.
    DrApiError::SetCode(6);
    // A drawing is passed where a multiline style belongs. The planted 6 is neither the 0 of a
    // success nor the 1 of a bad handle, so finding it again shows that the call wrote no code.
    EXPECT_EQ(drMLStyleSortLines(h), 0);
    EXPECT_EQ(drGetErrorCode(), 6);
    // Unsupported table ids: failure with code 0.
    EXPECT_EQ(drDrwCountObjects(h, 8), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
}

TEST_F(DrawingTest, LayoutIterationAndCounts) {
    // For table 11 the count is one higher than the number of objects the iteration returns: 1
    // with nothing to return here, and 2 with the one layout added below.
    EXPECT_EQ(drDrwGetFirstObject(h, 11), nullptr);
    EXPECT_EQ(drDrwCountObjects(h, 11), 1);
    DrHandle block = drDrwAddBlock(h, u"B1", 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(drDrwAddBlock(h, u"b1", 5, 5), nullptr);  // names ignore case
    DrHandle layout = drDrwAddBlockPaper(h, u"Sheet", 0, 0, 297, 210);
    ASSERT_NE(layout, nullptr);

    EXPECT_EQ(drDrwGetFirstObject(h, 11), layout);
    // The next-object call takes no table id, so it follows the table of the latest first-object
    // call. In table 11 the plain block has no successor; the same call returns the layout further
    // down, once the walk has been started again in table 10.
    EXPECT_EQ(drDrwGetNextObject(h, block), nullptr);
    EXPECT_EQ(drDrwGetNextObject(h, layout), nullptr);
    DrHandle model = drDrwGetFirstObject(h, 10);
    EXPECT_EQ(model, static_cast<void*>(Model()));
    EXPECT_EQ(drDrwGetNextObject(h, model), block);
    EXPECT_EQ(drDrwGetNextObject(h, block), layout);
    // The three are model space, B1 and the sheet; in table 10 a layout counts as a block as well.
    EXPECT_EQ(drDrwCountObjects(h, 10), 3);
    EXPECT_EQ(drDrwCountObjects(h, 11), 2);
    EXPECT_EQ(drDrwGetObjectByName(h, 10, u"b1"), block);
    // Table 11 is searched by layout name, so the name is read from the block instead of assuming
    // that it equals the block name u"Sheet".
    const char16_t* layoutName = static_cast<DrDbBlock*>(layout)->GetLayoutName();
    EXPECT_EQ(drDrwGetObjectByName(h, 11, layoutName), layout);
}

TEST_F(DrawingTest, IdLookUpsAndTheRenumberingId) {
    EXPECT_EQ(drDrwGetObjectByID(h, 1, 0), nullptr);
    DrHandle layer = drDrwAddLayer(h, u"Walls", u"red", nullptr, 25);
    ASSERT_NE(layer, nullptr);
    auto* record = static_cast<DrDbTableRecord*>(layer);
    // Ids are 64 bits wide in the record while this function takes 32, hence the cast; the text
    // form used below has no such limit.
    EXPECT_EQ(drDrwGetObjectByID(h, 1, int32_t(record->m_id)), layer);
    std::u16string hex;
    // Takes the lowest four bits first and inserts each digit at the front: 0x2f gives f, then 2f.
    // The loop ends when no bits are left, so there are no leading zeros.
    for (uint64_t v = record->m_id; v; v >>= 4) hex.insert(hex.begin(), u"0123456789abcdef"[v & 15]);
    EXPECT_EQ(drDrwGetObjectByIDH(h, 1, hex.c_str()), layer);
    EXPECT_EQ(drDrwGetObjectByIDH(h, 1, u""), nullptr);
    // The same id asked for in table 2 finds nothing: the look-up stays within the table it is
    // given.
    EXPECT_EQ(drDrwGetObjectByIDH(h, 2, hex.c_str()), nullptr);

    // Only the table that holds a marked record is renumbered.
    DrHandle linetype = drDrwGetFirstObject(h, 2);
    const uint64_t linetypeId = static_cast<DrDbTableRecord*>(linetype)->m_id;
    DrHandle standard = drDrwGetFirstObject(h, 1);
    const uint64_t standardId = static_cast<DrDbTableRecord*>(standard)->m_id;
    const uint64_t layerId = record->m_id;
    // User integer 4 carries the marker. Table -1 with the marker as the id starts the renumbering
    // instead of a look-up, so null is the expected answer there. The marked layer keeps its id
    // and loses its marker, the unmarked layer in the same table gets another id, and the linetype
    // table, which has no mark, stays as it was.
    record->SetUserInt(4, DrDbTableRecord::kKeepIdMarker);
    EXPECT_EQ(drDrwGetObjectByID(h, -1, DrDbTableRecord::kKeepIdMarker), nullptr);
    EXPECT_EQ(record->m_id, layerId);
    EXPECT_EQ(record->GetUserInt(4), 0);
    EXPECT_NE(static_cast<DrDbTableRecord*>(standard)->m_id, standardId);
    EXPECT_EQ(static_cast<DrDbTableRecord*>(linetype)->m_id, linetypeId);
}

TEST_F(DrawingTest, MultilineStyleLinesAndFillingLines) {
    DrHandle style = drDrwAddMlineStyle(h, u"Double");
    ASSERT_NE(style, nullptr);
    auto* s = static_cast<DrDbMlineStyle*>(style);
    ASSERT_EQ(s->GetLineCount(), 2);
    // Two lines are the least a style may have, so this delete is refused although index 0 exists.
    // A third line has to be added before one can go.
    EXPECT_EQ(drMLStyleDelLine(style, 0), 0);
    EXPECT_EQ(drMLStyleAddLine(style, 0.5, u"", nullptr), 1);
    EXPECT_EQ(s->GetLineCount(), 3);
    // Index -1 removes the line that was just added: the offsets left are 1 and -1, and 0.5 is
    // gone.
    EXPECT_EQ(drMLStyleDelLine(style, -1), 1);
    ASSERT_EQ(s->GetLineCount(), 2);
    // Maximum and minimum are compared so that the test does not depend on the order in which the
    // style stores its lines.
    EXPECT_DOUBLE_EQ(std::max(s->GetLineOffset(0), s->GetLineOffset(1)), 1.0);
    EXPECT_DOUBLE_EQ(std::min(s->GetLineOffset(0), s->GetLineOffset(1)), -1.0);
    while (s->GetLineCount() < 16) ASSERT_EQ(drMLStyleAddLine(style, s->GetLineCount(), nullptr, nullptr), 1);
    // Sixteen lines are the upper limit. The seventeenth is refused and leaves the count alone.
    EXPECT_EQ(drMLStyleAddLine(style, 99, nullptr, nullptr), 0);
    EXPECT_EQ(s->GetLineCount(), 16);

    DrHandle first = drDrwAddFilling(h, u"Hatch A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drFillSetLine(first, 2, 1, 0, 0), 0);
    EXPECT_EQ(drFillSetLine(first, -1, 1, 0, 0), 0);
    EXPECT_EQ(drFillSetLine(first, 1, 2.5, 0.3, 0.1), 1);
    auto* f = static_cast<DrDbFilling*>(first);
    EXPECT_TRUE(f->GetEnabled(1));
    EXPECT_DOUBLE_EQ(f->GetDistance(1), 2.5);
    DrHandle second = drDrwAddFilling(h, u"Hatch B");
    auto* g = static_cast<DrDbFilling*>(second);
    EXPECT_DOUBLE_EQ(g->GetDistance(1), 1.0);
    EXPECT_DOUBLE_EQ(g->GetDistance(0), DrDbFilling::kDefaultDistance);
    EXPECT_FALSE(g->GetEnabled(1));
    // A distance of 0 is a valid request that turns the line off: the call returns 1 and the line
    // is no longer enabled.
    EXPECT_EQ(drFillSetLine(first, 1, 0, 0, 0), 1);
    EXPECT_FALSE(f->GetEnabled(1));
}

TEST_F(DrawingTest, DeletingRefusesStandardRecordsAndRecordsInUse) {
    DrHandle used = drDrwAddLayer(h, u"Used", nullptr, nullptr, 0);
    DrHandle spare = drDrwAddLayer(h, u"Spare", nullptr, nullptr, 0);
    DrDbEntity* line = AddLine(Model(), {0, 0}, {1, 0});
    ASSERT_NE(line, nullptr);
    // Property 5020 moves the line to the layer, which puts the layer in use and makes the delete
    // below fail.
    ASSERT_EQ(drPropPutHandle(line, 5020, used), 1);
    EXPECT_EQ(drDrwDeleteObject(h, used), 0);
    // The standard layer, model space and a standard linetype are refused for what they are,
    // unlike the layer above, which is refused because a line is on it.
    EXPECT_EQ(drDrwDeleteObject(h, drDrwGetObjectByName(h, 1, u"0")), 0);
    EXPECT_EQ(drDrwDeleteObject(h, Model()), 0);
    EXPECT_EQ(drDrwDeleteObject(h, drDrwGetFirstObject(h, 2)), 0);  // a standard linetype
    EXPECT_EQ(drDrwDeleteObject(h, spare), 1);
    EXPECT_EQ(drDrwGetObjectByName(h, 1, u"Spare"), nullptr);
    EXPECT_EQ(drDrwDeleteObject(h, spare), 0);  // gone: refused unread
    // An erased entity may come back: its layer stays too.
    line->SetFlag(kEntFlagErased, true);
    EXPECT_EQ(drDrwDeleteObject(h, used), 0);
}

TEST_F(DrawingTest, LayerClearLeavesUndoSafe) {
    DrHandle layer = drDrwAddLayer(h, u"Gone", nullptr, nullptr, 0);
    ASSERT_TRUE(D().SetCurrentLayout(Model(), true));
    ASSERT_EQ(drDrwUndoRecord(h, 0), 1);
    DrHandle line = drBlockAddLine(Model(), 0, 0, 1, 0);
    ASSERT_EQ(drPropPutHandle(line, 5020, layer), 1);
    ASSERT_EQ(drDrwUndoRecord(h, 1), 1);
    // Drawn after the undo group was closed and not moved to the layer, so neither the clearing
    // nor the undo may take it. It is the one entity counted from here on.
    AddLine(Model(), {0, 1}, {1, 1});
    ASSERT_EQ(Count(Model()), 2);
    EXPECT_EQ(drLayerClear(layer, nullptr), 1);
    EXPECT_EQ(Count(Model()), 1);
    // The records that named the line are inert: undo and redo touch no
    // freed entity (the sanitizer watches), and the other line stays.
    EXPECT_EQ(drDrwUndo(h, 0), 1);
    EXPECT_EQ(drDrwUndo(h, 1), 1);
    EXPECT_EQ(Count(Model()), 1);
    // A block handle is not a layer, so nothing is cleared.
    EXPECT_EQ(drLayerClear(Model(), nullptr), 0);
}

TEST_F(DrawingTest, UndoRecordingAndLimits) {
    // The second argument is a command: 0 opens a group and 1 closes it. Groups do not nest, so a
    // second 0 fails, and so does a 1 with no group open. Command 2 is refused inside a group and
    // accepted after it, and an unknown value such as 7 is refused.
    EXPECT_EQ(drDrwUndoRecord(h, 0), 1);
    EXPECT_EQ(drDrwUndoRecord(h, 0), 0);
    EXPECT_EQ(drDrwUndoRecord(h, 2), 0);  // a group is open
    EXPECT_EQ(drDrwUndoRecord(h, 1), 1);
    EXPECT_EQ(drDrwUndoRecord(h, 1), 0);
    EXPECT_EQ(drDrwUndoRecord(h, 2), 1);
    EXPECT_EQ(drDrwUndoRecord(h, 7), 0);

    // The corners may come in either order: x is given as 10 and then 0, and the larger value
    // still ends up as xmax.
    EXPECT_EQ(drDrwSetLimits(h, 10, 10, 0, 5), 1);
    EXPECT_TRUE(D().AreViewLimitsOn());
    EXPECT_DOUBLE_EQ(D().GetViewLimits().xmax, 10.0);
    // Both x values are 3, so the rectangle has no width. The call succeeds and switches the
    // limits off.
    EXPECT_EQ(drDrwSetLimits(h, 3, 0, 3, 10), 1);
    EXPECT_FALSE(D().AreViewLimitsOn());
}

TEST_F(DrawingTest, MemoryImagesAndTheirTruncations) {
    drDrwAddLayer(h, u"Kept", u"blue", nullptr, 0);
    AddLine(Model(), {0, 0}, {5, 5});
    // A null buffer asks for the size needed. The answer includes 8 bytes after the image proper,
    // which is why needed - 8 serves as the real length below.
    const uint64_t needed = drDrwSaveMem(h, nullptr, 0);
    ASSERT_GT(needed, 8u);
    std::vector<uint8_t> image(needed);
    // A buffer of just the image's length is refused with 0. One byte more is enough, as the byte
    // comparison test further down shows with size - 7.
    EXPECT_EQ(drDrwSaveMem(h, image.data(), needed - 8), 0u);
    ASSERT_EQ(drDrwSaveMem(h, image.data(), needed), needed);

    DrHandle other = drCreateDrawing();
    ASSERT_EQ(drDrwLoadMem(other, image.data(), needed, nullptr), 1);
    EXPECT_NE(drDrwGetObjectByName(other, 1, u"Kept"), nullptr);
    EXPECT_EQ(Count(static_cast<DrDrawing*>(other)->GetModelSpace()), 1);

    // Cut images: 0, code 5, the text, and the drawing as it was.
    const uint64_t image_size = needed - 8;
    // Comparing complete saved images finds changes that a count of layers or entities would miss.
    // It works because an unchanged drawing saves to the same bytes.
    const std::vector<uint8_t> before = SavedBytes(other);
    // Both ends are cut byte by byte and the middle in steps of 37, which keeps the run short. For
    // an image of 1000 bytes the cuts are 0 to 64, then 101, 138 and so on up to 952, and from
    // there one by one to 999.
    for (uint64_t cut = 0; cut < image_size; cut += (cut < 64 || cut + 64 > image_size) ? 1 : 37) {
        // Reset in each round, so that the 5 found below must come from this load and not from the
        // one before.
        DrApiError::SetCode(0);
        ASSERT_EQ(drDrwLoadMem(other, image.data(), cut, nullptr), 0) << cut;
        ASSERT_EQ(drGetErrorCode(), 5);
        ASSERT_EQ(std::u16string(DrApiError::CustomText()), u"Can't load from memory");
        ASSERT_EQ(SavedBytes(other), before) << cut;
    }
    // Mutated images load or fail, never more.
    for (size_t at = 0; at < image_size; at += 11) {
        // A fresh copy for each position means that one byte differs from the good image, and the
        // XOR with a non-zero value is sure to change it. The result is not checked, since a
        // changed byte may still give a loadable drawing.
        std::vector<uint8_t> mutated(image.begin(), image.begin() + image_size);
        mutated[at] ^= 0xA5;
        drDrwLoadMem(other, mutated.data(), mutated.size(), nullptr);
    }
    // A null pointer with a length above 0 has to be refused before the bytes are read.
    EXPECT_EQ(drDrwLoadMem(other, nullptr, 10, nullptr), 0);
    drDeleteDrawing(other);
}

TEST_F(DrawingTest, MemoryPicturesAreReadWithinTheirLength) {
    // A 2 x 2 24-bit BMP file image, rows of 8 bytes.
    std::string bmp = std::string("BM") + std::string("\x46\0\0\0\0\0\0\0\x36\0\0\0", 12);
    // The lengths are passed explicitly because the literals contain zero bytes, at which the
    // constructor without a length would stop.
    bmp += std::string("\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0", 16) + std::string(24, '\0');
    // Two pixels of 3 bytes take 6 bytes and are padded to 8, so two rows make 16. With the 54
    // bytes before them the image is 70 bytes long.
    bmp += std::string(16, '\x7f');
    DrHandle image = drDrwAddImage3(h, u"Pic", bmp.data(), bmp.size());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(static_cast<DrDbTableRecord*>(image)->GetTableType(), 6);
    // A non-null handle from property 4412 is the sign that the picture was decoded; the cases
    // below use it to tell a record with pixels from one without.
    EXPECT_NE(drPropGetHandle(image, 4412), nullptr);  // its pixels
    EXPECT_EQ(drDrwAddImage3(h, u"pic", bmp.data(), bmp.size()), nullptr);  // name in use
    // A cut picture is read only as far as its length: the record, if made,
    // has no pixels.
    int n = 0;
    // The cuts fall at different places: no data, one byte short of the 14-byte file header,
    // inside the 40-byte header after it, 6 bytes into the pixels, and one byte before the end.
    for (size_t cut : {size_t(0), size_t(13), size_t(40), size_t(60), bmp.size() - 1}) {
        // The names run Cuta, Cutb and so on, so a null result cannot come from a name that is
        // already in use.
        const std::u16string name = u"Cut" + std::u16string(1, char16_t(u'a' + n++));
        DrHandle cutImage = drDrwAddImage3(h, name.c_str(), bmp.data(), cut);
        if (cutImage) {
            EXPECT_EQ(drPropGetHandle(cutImage, 4412), nullptr) << cut;
        }
    }
    EXPECT_EQ(drDrwAddImage3(h, u"Null", nullptr, 70), nullptr);
    // Sixteen bytes are just what the 2 x 2 picture needs with rows padded to 8 bytes.
    const uint8_t pixels[16] = {};
    DrHandle raw = drDrwAddImage2(h, u"Raw", 2, 2, 24, pixels, 0);
    ASSERT_NE(raw, nullptr);
    EXPECT_NE(drPropGetHandle(raw, 4412), nullptr);
    // A picture one pixel wide may be refused or recorded without pixels; the test accepts both.
    DrHandle tiny = drDrwAddImage2(h, u"Tiny", 1, 2, 24, pixels, 0);
    if (tiny) {
        EXPECT_EQ(drPropGetHandle(tiny, 4412), nullptr);
    }
}

TEST_F(DrawingTest, CopyGivesANewIdAndLeavesTheSource) {
    drDrwAddLayer(h, u"Source", nullptr, nullptr, 0);
    DrHandle target = drCreateDrawing();
    int dummy = 0;
    // A bad source sets code 1, while a bad target fails with code 0. A caller therefore has to
    // look at the returned value and not at the code alone.
    EXPECT_EQ(drDrwCopy(target, &dummy), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drDrwCopy(&dummy, h), 0);
    EXPECT_EQ(drGetErrorCode(), 0);
    ASSERT_EQ(drDrwCopy(target, h), 1);
    EXPECT_NE(drDrwGetObjectByName(target, 1, u"Source"), nullptr);
    // The copy takes over the content but not the identity, so two open drawings can still be told
    // apart by their ids.
    EXPECT_NE(static_cast<DrDrawing*>(target)->GetUid(), D().GetUid());
    EXPECT_NE(drDrwGetObjectByName(h, 1, u"Source"), nullptr);
    drDeleteDrawing(target);
}

TEST_F(DrawingTest, BlockCopiesAndImports) {
    auto* source = static_cast<DrDbBlock*>(drDrwAddBlock(h, u"Src", 2, 3));
    AddLine(source, {0, 0}, {1, 0});
    // Marked as erased but still in the block. The copy leaves it out, which is why it has one
    // entity and not two.
    AddLine(source, {0, 1}, {1, 1})->SetFlag(kEntFlagErased, true);
    auto* copy = static_cast<DrDbBlock*>(drDrwAddBlockCopy(h, u"Copy", source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CountEntities(), 1);
    EXPECT_DOUBLE_EQ(copy->GetBasePoint().y, 3.0);
    EXPECT_EQ(drDrwAddBlockCopy(h, u"COPY", source), nullptr);
    // An entity is passed where a block is expected. The result is null, yet the code stays 0.
    EXPECT_EQ(drDrwAddBlockCopy(h, u"Other", Model()->GetFirstEntity()), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);

    // From another drawing: mode 0 keeps a block of the same name, 1 refills.
    DrHandle other = drCreateDrawing();
    auto* theirs = static_cast<DrDbBlock*>(drDrwAddBlock(other, u"Src", 0, 0));
    for (int i = 0; i < 3; ++i) AddLine(theirs, {0, double(i)}, {1, double(i)});
    int dummy = 0;
    EXPECT_EQ(drDrwAddBlockFromDrw(h, u"Src", &dummy, 1, nullptr), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
    // Mode 0 returns the drawing's own block with its one live line. Mode 1 below returns the same
    // pointer filled with the other drawing's three lines, so references to the block remain
    // valid.
    EXPECT_EQ(drDrwAddBlockFromDrw(h, u"Src", other, 0, nullptr), source);
    EXPECT_EQ(source->CountEntities(), 1);
    EXPECT_EQ(drDrwAddBlockFromDrw(h, u"Src", other, 1, nullptr), source);
    EXPECT_EQ(source->CountEntities(), 3);
    drDeleteDrawing(other);

    // A file that cannot be read: null, and the text is the custom error text.
    EXPECT_EQ(drDrwAddBlockFromFile(h, nullptr, u"/no/such/file.qdt", 0, nullptr), nullptr);
    // The comparison stops after 18 characters, the fixed sentence with its line break, because
    // what follows it is not part of this check.
    EXPECT_EQ(std::u16string(DrApiError::CustomText()).substr(0, 18), u"Can not open file\n");
    EXPECT_EQ(drDrwAddBlockFile(h, u"", u"/no/such/file.qdt", 0, nullptr), nullptr);
    EXPECT_EQ(std::u16string(drGetErrorStr()).substr(0, 19), u"Can not load block\n");
}

TEST_F(DrawingTest, LinetypeFilesAndTheirDamage) {
    const os::testing::TempFolder temp;
    const std::filesystem::path file = temp / "ferro_api_linetypes.lin";
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    // The text ends right after the last pattern, without a line break. The LAST case below
    // depends on that.
    const std::string good = "*DASHED,Dashed __ __\nA,0.5,-0.25\n*LAST,Last one\nA,1,-1";
    write(good);
    // The third argument is the definition's name in the file, found without regard to case, and
    // the second is the name the new record gets. They need not match.
    DrHandle dashed = drDrwAddLinetypeF(h, u"Dash", file.u16string().c_str(), u"dashed");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(drDrwAddLinetypeF(h, u"DASH", file.u16string().c_str(), u"dashed"), nullptr);  // name in use
    // The definition on the last line without a line break is refused.
    EXPECT_EQ(drDrwAddLinetypeF(h, u"Last", file.u16string().c_str(), u"LAST"), nullptr);
    EXPECT_EQ(drDrwAddLinetypeF(h, u"None", u"/no/such.lin", u"dashed"), nullptr);

    // Mutated and cut files are read within their bounds.
    uint32_t seed = 7;
    for (int round = 0; round < 300; ++round) {
        // Cuts 0 to 18 bytes off the end, after which the inner loop changes 1 to 4 bytes. Round
        // 8, for example, cuts 3 bytes and changes one.
        std::string text = good.substr(0, good.size() - (round % 7) * 3);
        for (int k = 0; k < 1 + round % 4; ++k) {
            // A linear congruential generator with a fixed seed, so a failing round comes back in
            // the next run. The shifts pass over the low bits, which repeat after short periods.
            seed = seed * 1103515245u + 12345u;
            text[(seed >> 8) % text.size()] = char(seed >> 20);
        }
        // Every tenth round gets a tail of 900 letters, to reach the handling of very long lines.
        if (round % 10 == 0) text += std::string(900, 'A');
        write(text);
        // The two letters make the names unique: round 0 gives FuzzAa and round 27 gives FuzzBb. A
        // repeated name would be refused for being in use and the file's text would go untested.
        const std::u16string name = u"Fuzz" + std::u16string(1, char16_t(u'A' + round % 26)) +
                                    std::u16string(1, char16_t(u'a' + round / 26));
        // The result is ignored, because a changed file may still hold a usable definition.
        drDrwAddLinetypeF(h, name.c_str(), file.u16string().c_str(), u"dashed");
    }
    std::filesystem::remove(file);
}

// File functions with a window: dialogs through the hooks, messages through
// the script driver.
class DrawingFileTest : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        RegisterEntityClasses();
        SetDefaultStrings();
        // Turns a problem reported by the script driver into a failure of the running test.
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        h = drCreateDrawing();
        // These members are static because the hook is a plain function without access to the
        // fixture object. They keep their values between tests and so are set back here.
        saveCalls = 0;
        answer.clear();
    }
    void TearDown() override {
        os::script::Reset();
        drDeleteDrawing(h);
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not break the rest of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        ApiWindowTest::TearDown();
    }
    std::u16string File(const char* name) const { return (dir / name).u16string(); }
    // Stands in for the save dialog. It records the name it was offered and returns the prepared
    // answer; an empty answer counts as Cancel.
    static bool SaveDialog(os::HWND, const char16_t* seed, std::u16string& file) {
        ++saveCalls;
        offered = seed ? seed : u"";
        file = answer;
        return !answer.empty();
    }

    static inline int saveCalls = 0;
    static inline std::u16string answer;
    static inline std::u16string offered;  // the name the dialog started with
    os::testing::TempFolder temp;
    std::filesystem::path dir;
    DrHandle h = nullptr;
};

TEST_F(DrawingFileTest, SaveAsksForTheNameCancelsAndBacksUp) {
    ApiHooks().saveDrawing = &SaveDialog;
    // The drawing has no file name yet, so saving under its own name has to ask. The answer is
    // still empty, which cancels the save with code 3.
    EXPECT_EQ(drDrwSave(h, u"<Origin>", 1, window), 0);
    EXPECT_EQ(drGetErrorCode(), 3);
    EXPECT_EQ(saveCalls, 1);
    EXPECT_EQ(drDrwSave(h, u"", 1, window), 0);
    EXPECT_EQ(drGetErrorCode(), 4);
    EXPECT_EQ(saveCalls, 1);

    // The preview is the window's view at 300 x 225.
    static int previewWidth = 0, previewHeight = 0;
    EnvironmentHooks().windowPicture = [](DrWindow&, int32_t w, int32_t hgt) {
        previewWidth = w;
        previewHeight = hgt;
        return std::vector<uint8_t>(64, 0);
    };
    answer = File("x.qdt");
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
    // The hook is shared by the process and is taken off again, so the saves that follow do not
    // run this lambda.
    EnvironmentHooks().windowPicture = nullptr;
    EXPECT_EQ(previewWidth, 300);
    EXPECT_EQ(previewHeight, 225);
    // There was no earlier file to keep at the first save. The second one overwrites x.qdt and
    // leaves the former version as x.bak.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bak"));
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
    // The two calls are the cancelled one and the one that picked x.qdt. The last save took the
    // name the drawing had by then and did not ask.
    EXPECT_EQ(saveCalls, 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "x.bak"));

    // Undo still has its layout after a save.
    ASSERT_EQ(drDrwUndoRecord(h, 0), 1);
    ASSERT_NE(drBlockAddLine(static_cast<DrDrawing*>(h)->GetModelSpace(), 0, 0, 1, 1), nullptr);
    ASSERT_EQ(drDrwUndoRecord(h, 1), 1);
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 0, window), 1);
    // The undo removes the line recorded before the save, which leaves model space empty.
    EXPECT_EQ(drDrwUndo(h, 0), 1);
    EXPECT_EQ(static_cast<DrDrawing*>(h)->GetModelSpace()->CountEntities(), 0);
}

TEST_F(DrawingFileTest, ADrawingReadFromAnImportOnlyTypeIsSavedThroughTheDialog) {
    // A plan read from a DXF file keeps its name, but no plug-in writes DXF:
    // its save asks, offering the native drawing beside it, and leaves the
    // DXF file alone.
    ApiHooks().saveDrawing = &SaveDialog;
    const std::u16string dxf = File("cols_only.dxf");
    {
        // The inner block closes the stream, so the text is on disk before the save. Binary mode
        // keeps each line break at one byte, which gives the 10 bytes checked at the end.
        std::ofstream out(dir / "cols_only.dxf", std::ios::binary);
        out << "0\nSECTION\n";
    }
    // Setting the name is enough to put the drawing in the state of one read from DXF; no import
    // runs in this test.
    static_cast<DrDrawing*>(h)->SetFileName(dxf.c_str());
    EXPECT_EQ(drDrwSave(h, u"<Origin>", 1, window), 0);
    EXPECT_EQ(drGetErrorCode(), 3) << "Cancel in the dialog";
    EXPECT_EQ(saveCalls, 1);
    EXPECT_EQ(offered, File("cols_only.qdt"));
    answer = File("cols_only.qdt");
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 1, window), 1);
    // After the save the drawing carries the native name, so the next save under its own name has
    // no need to ask.
    EXPECT_EQ(std::u16string(drPropGetStr(h, DR_PROP_DRW_FILE_NAME)), answer);
    EXPECT_TRUE(std::filesystem::exists(dir / "cols_only.qdt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "cols_only.bak"));
    EXPECT_EQ(std::filesystem::file_size(dir / "cols_only.dxf"), 10u) << "the DXF file is untouched";
    // Now native, it saves under its name without asking; Save As offers it.
    ASSERT_EQ(drDrwSave(h, u"<Origin>", 0, window), 1);
    EXPECT_EQ(saveCalls, 2);
    // An empty answer cancels the dialog, which is enough here: the check is about the name it was
    // offered.
    answer.clear();
    EXPECT_EQ(drDrwSave(h, u"<Dialog>", 0, window), 0);
    EXPECT_EQ(offered, File("cols_only.qdt"));
    // A name without an extension gets the native one.
    EXPECT_EQ(NativeDrawingFileBeside(u"/a.b/plan"), u"/a.b/plan.qdt");
    EXPECT_EQ(NativeDrawingFileBeside(u"C:\\x\\plan.DXF"), u"C:\\x\\plan.qdt");
}

TEST_F(DrawingFileTest, AFailedLoadShowsTheMessageAndKeepsTheDrawing) {
    drDrwAddLayer(h, u"Before", nullptr, nullptr, 0);
    // A finished undo group is put in place before the failing loads, so that the undo at the end
    // can prove that the history survived them.
    ASSERT_EQ(drDrwUndoRecord(h, 0), 1);
    ASSERT_NE(drBlockAddLine(static_cast<DrDrawing*>(h)->GetModelSpace(), 0, 0, 1, 1), nullptr);
    ASSERT_EQ(drDrwUndoRecord(h, 1), 1);
    ASSERT_EQ(drWndSetBlock(window, h), 1);
    DrDbBlock* shown = window->GetBlock();
    ASSERT_NE(shown, nullptr);
    const std::vector<uint8_t> before = SavedBytes(h);
    const std::u16string missing = File("missing.qdt");
    std::u16string message;
    // The answer is scripted before the load, because the message box comes up inside that call
    // and has to be closed for the call to return.
    os::script::on(os::kMessageBoxTemplate)
        .run([&](os::HWND box) {
            char16_t text[600] = {};
            os::GetWindowText(os::GetDlgItem(box, os::kMessageBoxText), text, 600);
            message = text;
        })
        .click(os::IDOK);
    EXPECT_EQ(drDrwLoad(h, missing.c_str(), window), 0);
    EXPECT_EQ(drGetErrorCode(), 5);
    // The fixed sentence with its line break has 22 characters and the path follows it. The rest
    // of the message is left out of the comparison.
    EXPECT_EQ(message.substr(0, 22 + missing.size()), u"Can not load the file\n" + missing);
    EXPECT_EQ(SavedBytes(h), before);
    EXPECT_EQ(window->GetBlock(), shown);

    // A damaged file, and a cut memory image, change nothing either.
    const std::u16string damaged = File("damaged.qdt");
    ASSERT_EQ(drDrwSave(h, damaged.c_str(), 0, nullptr), 1);
    // A new reference is taken because the save above gave the drawing a file name, so the earlier
    // bytes no longer describe it.
    const std::vector<uint8_t> saved = SavedBytes(h);  // now with its file name
    // Half a file begins like a good one, so the damage shows up while reading and not on opening.
    // The drawing has to be left as it was even then.
    std::filesystem::resize_file(dir / "damaged.qdt", std::filesystem::file_size(dir / "damaged.qdt") / 2);
    os::script::on(os::kMessageBoxTemplate).click(os::IDOK);
    EXPECT_EQ(drDrwLoad(h, damaged.c_str(), window), 0);
    EXPECT_EQ(drGetErrorCode(), 5);
    EXPECT_EQ(drDrwLoadMem(h, saved.data(), saved.size() / 2, window), 0);
    EXPECT_EQ(SavedBytes(h), saved);
    EXPECT_EQ(window->GetBlock(), shown);

    // Cancelling the open dialog: code 3, no message.
    EXPECT_EQ(drDrwLoad(h, u"<Dialog>", window), 0);
    EXPECT_EQ(drGetErrorCode(), 3);
    // The undo history is the drawing's still.
    EXPECT_EQ(drDrwUndo(h, 0), 1);
    EXPECT_EQ(static_cast<DrDrawing*>(h)->GetModelSpace()->CountEntities(), 0);
}

TEST_F(DrawingFileTest, LoadShowsTheDrawingAndInsertKeepsOrRefillsBlocks) {
    // A file with block "B" holding one line.
    DrHandle source = drCreateDrawing();
    auto* b = static_cast<DrDbBlock*>(drDrwAddBlock(source, u"B", 0, 0));
    AddLine(b, {0, 0}, {1, 0});
    ASSERT_NE(AddBlockRefUniform(static_cast<DrDrawing*>(source)->GetModelSpace(), b, {5, 5}, 1, 0), nullptr);
    const std::u16string file = File("source.qdt");
    ASSERT_EQ(drDrwSave(source, file.c_str(), 0, nullptr), 1);
    // With the source gone, whatever the loads and inserts below bring in must come from the file.
    drDeleteDrawing(source);

    ASSERT_EQ(drDrwLoad(h, file.c_str(), window), 1);
    EXPECT_EQ(window->GetBlock()->GetDrawing(), static_cast<DrDrawing*>(h));
    ASSERT_NE(drDrwGetObjectByName(h, 10, u"B"), nullptr);

    DrHandle target = drCreateDrawing();
    // This B gets two lines where the file's B has one, so the count tells whose content it holds:
    // 2 means kept and 1 means refilled.
    auto* own = static_cast<DrDbBlock*>(drDrwAddBlock(target, u"B", 0, 0));
    AddLine(own, {0, 0}, {2, 0});
    AddLine(own, {0, 1}, {2, 1});
    // The reference to B in the file's model space brings B along: mode 0
    // keeps the drawing's own B, mode 1 refills it.
    EXPECT_EQ(drDrwInsert(target, file.c_str(), 0, nullptr), 1);
    EXPECT_EQ(own->CountEntities(), 2);
    // The one entity is the block reference from the file's model space. The lines of B are
    // counted in B itself.
    EXPECT_EQ(static_cast<DrDrawing*>(target)->GetModelSpace()->CountEntities(), 1);
    EXPECT_EQ(drDrwInsert(target, file.c_str(), 1, nullptr), 1);
    EXPECT_EQ(own->CountEntities(), 1);
    // Mode 2 asks the redefine question for the block (a block once filled
    // is not reloaded again, so each case takes a fresh drawing); "Yes to
    // All" lasts for one call only.
    dlg::RegisterQuestionTemplates();
    DatabaseHooks().askReloadBlock = &dlg::AskReloadExistingBlock;
    auto ownB = [](DrHandle drawing) {
        auto* b = static_cast<DrDbBlock*>(drDrwAddBlock(drawing, u"B", 0, 0));
        AddLine(b, {0, 0}, {2, 0});
        AddLine(b, {0, 1}, {2, 1});
        return b;
    };
    struct Case {
        int32_t answer;
        int expected;
    };
    std::u16string asked;
    // The last case repeats the first after "Yes to All". If that answer outlived its call, this
    // insert would refill the block without a question and give 1 instead of 2.
    for (const Case c : {Case{kAnswerNo, 2}, Case{kAnswerYesToAll, 1}, Case{kAnswerNo, 2}}) {
        DrHandle other = drCreateDrawing();
        DrDbBlock* b = ownB(other);
        asked.clear();
        // Reads the question before clicking. The text has to name the block in quotes, and a
        // dialog that did not appear would leave it empty and fail the same check.
        os::script::on(kYesNoAllTemplate)
            .run([&](os::HWND d) { asked = os::GetDlgItemTextString(d, 101); })
            .click(c.answer);
        EXPECT_EQ(drDrwInsert(other, file.c_str(), 2, nullptr), 1);
        EXPECT_EQ(b->CountEntities(), c.expected) << c.answer;
        EXPECT_NE(asked.find(u"\"B\""), std::u16string::npos) << c.answer;
        drDeleteDrawing(other);
    }
    DatabaseHooks().askReloadBlock = nullptr;
    EXPECT_EQ(drDrwInsert(target, File("none.qdt").c_str(), 0, nullptr), 0);
    EXPECT_EQ(drGetErrorCode(), 5);
    drDeleteDrawing(target);
}

// The event callback is a plain function and cannot capture, so it counts in a global that the
// test sets to 0 first.
int g_loadedEvents = 0;
int32_t CountLoaded(DrHandle) {
    ++g_loadedEvents;
    return 0;
}

TEST_F(DrawingFileTest, ARecentFileComesFromTheDialogAndItsStoredViewWaitsForTheFlag) {
    DrHandle source = drCreateDrawing();
    AddLine(static_cast<DrDrawing*>(source)->GetModelSpace(), {0, 0}, {1000, 800});
    const std::u16string plan = File("plan.qdt"), other = File("other.qdt");
    ASSERT_EQ(drDrwSave(source, plan.c_str(), 0, nullptr), 1);
    ASSERT_EQ(drDrwSave(source, other.c_str(), 0, nullptr), 1);
    drDeleteDrawing(source);
    // The list is shared by the process. It is emptied here and again at the end, so entries do
    // not pass from one test to another.
    MruList().Reset();
    MruList().EnableFileExt(u"qdt");
    MruList().AddFile(other.c_str(), false);
    // Added last and therefore first in the list, which makes it the entry the dialog has selected
    // when it opens.
    MruList().AddFile(plan.c_str(), false);
    ASSERT_TRUE(MruList().SetViewRect(plan.c_str(), 100, 200, 300, 350));

    // The view a plain load of the file shows.
    ASSERT_EQ(drDrwLoad(h, plan.c_str(), window), 1);
    const CGeRect plain = window->VisibleRect();
    // The centre of the stored view is (100 + 300) / 2 = 200. The plain view must differ from it,
    // or the comparison after the second load could not tell which of the two was shown.
    ASSERT_NE((plain.xmin + plain.xmax) / 2, 200.0);

    // The recent-files dialog picks the first entry. Its stored view is
    // restored only for a drawing whose recent-files flag is 0; a drawing
    // object carries 1 from its construction, so the drawing's own view
    // stays.
    ASSERT_EQ(static_cast<DrDrawing*>(h)->GetRecentFilesFlag(), 1);
    std::u16string picked;
    // The path is read from the dialog before OK closes it, to show that the chosen entry and the
    // loaded file are the same.
    os::script::on(kRecentFilesTemplate)
        .run([&](os::HWND d) { picked = os::GetDlgItemTextString(d, kRecentPath); })
        .click(os::IDOK);
    ASSERT_EQ(drDrwLoad(h, u"<Recent>", window), 1);
    EXPECT_EQ(picked, plan);
    EXPECT_EQ(std::u16string(static_cast<DrDrawing*>(h)->GetFileName()), plan);
    EXPECT_DOUBLE_EQ(window->VisibleRect().xmin, plain.xmin);
    EXPECT_DOUBLE_EQ(window->VisibleRect().ymax, plain.ymax);

    // Cancelling the dialog: code 3, the drawing stays.
    os::script::on(kRecentFilesTemplate).click(os::IDCANCEL);
    EXPECT_EQ(drDrwLoad(h, u"<Recent>", window), 0);
    EXPECT_EQ(drGetErrorCode(), 3);
    EXPECT_EQ(std::u16string(static_cast<DrDrawing*>(h)->GetFileName()), plan);
    MruList().Reset();
}

// The view a drawing was saved in comes back when it is opened: the shown
// block's stored view rectangle travels in the file (the layout part) and
// the window shows it, for model space and a paper layout alike.
TEST_F(DrawingFileTest, AnOpenedDrawingShowsTheViewItWasSavedIn) {
    DrDrawing* drawing = static_cast<DrDrawing*>(h);
    AddLine(drawing->GetModelSpace(), {0, 0}, {1000, 800});
    DrDbBlock* sheet = drawing->GetBlockTable()->AddLayout(u"Sheet");
    ASSERT_NE(sheet, nullptr);
    struct Case {
        DrDbBlock* block;
        CGeRect zoom;
    };
    const Case cases[] = {{drawing->GetModelSpace(), {100, 200, 300, 350}}, {sheet, {20, 30, 120, 80}}};
    for (const Case& c : cases) {
        window->SetBlock(c.block, true);
        window->ZoomRect(c.zoom.xmin, c.zoom.ymin, c.zoom.xmax, c.zoom.ymax);
        // The expected view is read back from the window and not taken from c.zoom, since fitting
        // a rectangle into a window of another shape can show more than was asked for.
        const CGeRect saved = window->VisibleRect();
        const std::u16string file = File(c.block == sheet ? "sheet.qdt" : "model.qdt");
        ASSERT_EQ(drDrwSave(h, file.c_str(), 0, window), 1);
        // Moves the window away from the saved view. Without this step the comparison would hold
        // even if the load restored nothing.
        window->ZoomExtents();

        DrHandle other = drCreateDrawing();
        ASSERT_EQ(drDrwLoad(other, file.c_str(), window), 1);
        EXPECT_EQ(window->GetBlock()->IsLayout(), c.block == sheet);
        EXPECT_DOUBLE_EQ(window->VisibleRect().xmin, saved.xmin);
        EXPECT_DOUBLE_EQ(window->VisibleRect().ymin, saved.ymin);
        EXPECT_DOUBLE_EQ(window->VisibleRect().xmax, saved.xmax);
        EXPECT_DOUBLE_EQ(window->VisibleRect().ymax, saved.ymax);
        // Takes the loaded drawing's block off the window before that drawing is deleted; the next
        // round then starts by showing its own block.
        window->SetBlock(nullptr, true);
        drDeleteDrawing(other);
    }
}

TEST_F(DrawingFileTest, MemoryLoadsTellTheHostOnlyWithAWindowAndNewShowsTheDrawing) {
    drDrwAddLayer(h, u"Mem", nullptr, nullptr, 0);
    std::vector<uint8_t> image(drDrwSaveMem(h, nullptr, 0));
    ASSERT_EQ(drDrwSaveMem(h, image.data(), image.size()), image.size());
    DrHandle other = drCreateDrawing();
    g_loadedEvents = 0;
    drEventSetProc(DR_EVENT_DRAWING_LOADED, CountLoaded, 0, nullptr);
    // Without a window the load stays silent and the counter remains 0. The same image loaded with
    // the window raises the event once.
    ASSERT_EQ(drDrwLoadMem(other, image.data(), image.size(), nullptr), 1);
    EXPECT_EQ(g_loadedEvents, 0);
    ASSERT_EQ(drDrwLoadMem(other, image.data(), image.size(), window), 1);
    EXPECT_EQ(g_loadedEvents, 1);
    EXPECT_EQ(window->GetBlock()->GetDrawing(), static_cast<DrDrawing*>(other));
    // A null function removes the callback, so loads in later tests do not reach the counter.
    drEventSetProc(DR_EVENT_DRAWING_LOADED, nullptr, 0, nullptr);

    // A new drawing in place: the handle stays, the window shows it.
    ASSERT_EQ(drDrwNew(other, u"named.qdt", window), 1);
    EXPECT_EQ(drDrwGetObjectByName(other, 1, u"Mem"), nullptr);
    // A find result of 0 means that the name starts with the given text; what follows it is left
    // open.
    EXPECT_EQ(std::u16string(static_cast<DrDrawing*>(other)->GetFileName()).find(u"named"), 0u);
    EXPECT_EQ(window->GetBlock(), static_cast<DrDrawing*>(other)->GetModelSpace());
    // Deleting a shown drawing first takes it off the window.
    EXPECT_EQ(drDeleteDrawing(other), 1);
    EXPECT_EQ(window->GetBlock(), nullptr);
}

// A drawing of 1,000 lines just loaded, saved twice into buffers of
// different contents and twice by name: the same bytes every time. The
// memory image's answered length is the file's bytes and 8 zero bytes, none
// of them left from the buffer.
TEST_F(DrawingFileTest, SavesOfAnUnchangedDrawingAreTheSameBytes) {
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(drBlockAddLine(static_cast<DrDrawing*>(h)->GetModelSpace(), i, 0, i + 0.5, 10 + i), nullptr);
    ASSERT_EQ(drDrwSave(h, File("lines.qdt").c_str(), 0, nullptr), 1);
    // The saves under test start from a drawing that was itself read from a file, not from the one
    // whose lines were added by calls.
    DrHandle loaded = drCreateDrawing();
    ASSERT_EQ(drDrwLoad(loaded, File("lines.qdt").c_str(), nullptr), 1);

    const uint64_t size = drDrwSaveMem(loaded, nullptr, 0);
    // The two buffers start with different fill bytes. A byte that the save left unwritten would
    // be 0xAA in one and 0x55 in the other, and the comparison would fail.
    std::vector<uint8_t> first(size, 0xAA), second(size, 0x55);
    ASSERT_EQ(drDrwSaveMem(loaded, first.data(), size), size);
    ASSERT_EQ(drDrwSaveMem(loaded, second.data(), size), size);
    EXPECT_EQ(first, second);
    // A buffer one byte larger than the image holds it, and the spare bytes
    // that fit are zeroed.
    std::vector<uint8_t> tight(size - 7, 0xAA);
    // The answer is the full size and not the size of the buffer, although 7 of the 8 spare bytes
    // did not fit.
    ASSERT_EQ(drDrwSaveMem(loaded, tight.data(), tight.size()), size);
    EXPECT_TRUE(std::equal(tight.begin(), tight.end(), first.begin()));

    ASSERT_EQ(drDrwSave(loaded, File("one.qdt").c_str(), 0, nullptr), 1);
    ASSERT_EQ(drDrwSave(loaded, File("two.qdt").c_str(), 0, nullptr), 1);
    const std::vector<uint8_t> one = os::testing::ReadBytes(dir / "one.qdt");
    EXPECT_EQ(os::testing::ReadBytes(dir / "two.qdt"), one);
    std::vector<uint8_t> image = one;
    // Adds the 8 zero bytes that the memory image has after the content of the file, so that the
    // two can be compared as a whole.
    image.resize(one.size() + 8, 0);
    EXPECT_EQ(first, image);
    drDeleteDrawing(loaded);
}

TEST_F(DrawingFileTest, PicturesComeBackWithTheirPixelsAndAMissingLinkedFileIsNotFound) {
    // Remembers whether the library was loaded before, so that the test unloads it at the end only
    // if it was the one to load it.
    const bool libraryWasLoaded = IsImageLibraryLoaded();
    if (!LoadImageLibrary()) GTEST_SKIP() << "libfreeimage3 is not installed";
    CWvDib picture;
    ASSERT_TRUE(picture.Create(3, 2, 24, nullptr, false));
    // Three pixels take 9 bytes, padded to 12, so two rows make 24 bytes. The values run from 40
    // to 40 + 7 * 23 = 201 without wrapping, so no two bytes are equal and a swapped channel or
    // row would show.
    for (uint32_t i = 0; i < picture.GetImageSize(); ++i) picture.GetBits()[i] = uint8_t(40 + 7 * i);
    const std::u16string png = File("plan.png");
    ASSERT_TRUE(picture.SaveFile(png.c_str()));
    // The call with a null buffer returns the size, and the second call fills the vector.
    std::vector<uint8_t> bmp(picture.SaveBmpMemory(nullptr, false));
    picture.SaveBmpMemory(bmp.data(), false);

    // The three records get the same picture in different ways: from a file on disk, from bytes in
    // memory and from a bitmap object.
    ASSERT_NE(drDrwAddImage(h, u"Linked", png.c_str()), nullptr);
    ASSERT_NE(drDrwAddImage3(h, u"Memory", bmp.data(), bmp.size()), nullptr);
    ASSERT_NE(static_cast<DrDrawing*>(h)->GetImageTable()->AddCameraImage(u"Copy", &picture), nullptr);
    const char16_t* const names[] = {u"Linked", u"Memory", u"Copy"};
    // Every pixel of a record, as the host reads them.
    auto pixels = [](DrHandle drawing, const char16_t* name) {
        std::vector<int32_t> out;
        DrHandle image = drDrwGetObjectByName(drawing, 6, name);
        int32_t r = 0, g = 0, b = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                if (drImageGetPixelRGB(image, x, y, &r, &g, &b)) out.insert(out.end(), {r, g, b});
        return out;
    };
    std::vector<int32_t> expected[3];
    for (int i = 0; i < 3; ++i) {
        expected[i] = pixels(h, names[i]);
        ASSERT_EQ(expected[i].size(), 18u) << i;
    }

    const std::u16string file = File("pictures.qdt");
    ASSERT_EQ(drDrwSave(h, file.c_str(), 0, nullptr), 1);
    std::vector<uint8_t> memory(drDrwSaveMem(h, nullptr, 0));
    ASSERT_EQ(drDrwSaveMem(h, memory.data(), memory.size()), memory.size());
    DrHandle back = drCreateDrawing();
    // Route 0 reads the file and route 1 the memory image, both into the same drawing, so the
    // second load also has to replace what the first one left.
    for (int route = 0; route < 2; ++route) {
        ASSERT_EQ(route == 0 ? drDrwLoad(back, file.c_str(), nullptr)
                             : drDrwLoadMem(back, memory.data(), memory.size(), nullptr),
                  1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pixels(back, names[i]), expected[i]) << route << " " << i;
    }

    // The linked file gone: the picture is not found, the others stay.
    std::filesystem::remove(dir / "plan.png");
    ASSERT_EQ(drDrwLoad(back, file.c_str(), nullptr), 1);
    auto* linked = static_cast<DrDbImage*>(drDrwGetObjectByName(back, 6, u"Linked"));
    ASSERT_NE(linked, nullptr);
    // The record itself survives with its path, so the link is not lost; just the found flag and
    // the pixels are missing.
    EXPECT_FALSE(linked->HasFlag(kImageFound));
    EXPECT_EQ(drPropGetHandle(linked, 4412), nullptr);
    EXPECT_EQ(std::u16string(linked->GetPath()), png);
    EXPECT_EQ(pixels(back, u"Memory"), expected[1]);
    drDeleteDrawing(back);
    if (!libraryWasLoaded) UnloadImageLibrary();
}

}  // namespace
