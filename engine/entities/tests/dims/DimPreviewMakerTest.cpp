// The dimension-style preview filled through the installed sample maker on a
// real drawing: kinds, colours, widths and styles of the samples.
#include <gtest/gtest.h>

#include <vector>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DimStylePreview.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/tables/DrTableType.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/dims/DrDbDim.h"
#include "entities/dims/DrDbDimAng.h"

namespace {

// Fills a real drawing's model space with the dimension style preview and checks what each page
// puts there. The fixture adds a style that is not the current one, so a test can tell whether a
// sample took the edited or the current style. Each test builds a page by number and then walks
// the block's entity chain, where the position in the list identifies the sample. Building again
// into the same block replaces the earlier samples, which the tests rely on when they build twice.
class DimPreviewMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEntityClasses();
        drawing.Reset();
        styles = static_cast<DrDbDimStyleTable*>(drawing.GetTable(kTableDimStyle));
        edited = styles->AddStyle(u"Edited");
        ASSERT_NE(edited, nullptr);
        // If the new style became current, the style checks of the tests could not tell the two
        // apart.
        ASSERT_NE(styles->GetCurrentStyle(), edited);
        block = drawing.GetModelSpace();
    }
    // Follows the chain from the first entity, so the indexes used by the tests are positions in
    // the block's own order.
    std::vector<DrDbEntity*> Entities() const {
        std::vector<DrDbEntity*> out;
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) out.push_back(e);
        return out;
    }

    DrDrawing drawing;
    DrDbDimStyleTable* styles = nullptr;
    DrDbDimStyle* edited = nullptr;
    DrDbBlock* block = nullptr;
};

TEST_F(DimPreviewMakerTest, GeneralPageMakesGeometryAndDimensionsWithTheEditedStyle) {
    BuildDimStylePreview(block, edited, 0);
    BuildDimStylePreview(block, edited, 0);  // a rebuild leaves one set
    const std::vector<DrDbEntity*> made = Entities();
    const std::vector<int> types = {kEntPolyline, kEntCircle,    kEntDimLinear, kEntDimLinear,
                                    kEntDimAligned, kEntDimAngular, kEntDimDiametric};
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter. Two builds that piled up would give 14 entities instead of 7.
    ASSERT_EQ(made.size(), types.size());
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->GetType(), types[i]) << i;

    auto* outline = static_cast<DrDbPolyline*>(made[0]);
    EXPECT_TRUE(outline->IsClosed());
    ASSERT_EQ(outline->GetVertexCount(), 7u);
    // Only the first and the last of the seven vertices are checked: the last carries an arc
    // value, the first none.
    EXPECT_DOUBLE_EQ(outline->GetVertex(6)->arc, 0.4);
    EXPECT_DOUBLE_EQ(outline->GetVertex(0)->arc, 0.0);
    for (int i : {0, 1}) EXPECT_EQ(made[i]->GetColor(), kPreviewGeometryColor) << i;
    // The dimensions start at index 2, after the polyline and the circle; the cast relies on the
    // types checked above.
    for (size_t i = 2; i < made.size(); ++i)
        EXPECT_EQ(static_cast<DrDbDim*>(made[i])->GetDimStyle(), edited) << i;
}

TEST_F(DimPreviewMakerTest, AngularPageKeepsTheCurrentStyleAndHidesExtensionLines) {
    BuildDimStylePreview(block, edited, 2);
    const std::vector<DrDbEntity*> made = Entities();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0]->GetType(), kEntPolyline);
    EXPECT_EQ(made[0]->GetWidth(), 0);
    std::vector<DrDbDimAng*> dims;
    for (size_t i = 1; i < 4; ++i) {
        auto* d = dynamic_cast<DrDbDimAng*>(made[i]);
        ASSERT_NE(d, nullptr) << i;
        // Unlike page 0, this page leaves its samples on the current style, although the edited
        // one is passed in.
        EXPECT_EQ(d->GetDimStyle(), styles->GetCurrentStyle()) << i;
        EXPECT_EQ(d->GetWidth(), 0) << i;
        dims.push_back(d);
    }
    // The three samples differ in their extension lines: both shown, both hidden, and only the
    // first shown.
    EXPECT_TRUE(dims[0]->IsExtLine1Visible() && dims[0]->IsExtLine2Visible());
    EXPECT_FALSE(dims[1]->IsExtLine1Visible() || dims[1]->IsExtLine2Visible());
    EXPECT_TRUE(dims[2]->IsExtLine1Visible());
    EXPECT_FALSE(dims[2]->IsExtLine2Visible());
}

TEST_F(DimPreviewMakerTest, RadiusAndLeaderPages) {
    BuildDimStylePreview(block, edited, 3);
    std::vector<int> types;
    for (DrDbEntity* e : Entities()) types.push_back(e->GetType());
    EXPECT_EQ(types, (std::vector<int>{kEntCircle, kEntLine, kEntLine, kEntArc, kEntDimDiametric, kEntDimRadial}));
    // Page 5 goes into the block that still holds page 3; finding exactly two entities shows that
    // the six before them are gone.
    BuildDimStylePreview(block, edited, 5);
    types.clear();
    for (DrDbEntity* e : Entities()) types.push_back(e->GetType());
    EXPECT_EQ(types, (std::vector<int>{kEntLine, kEntLeader}));
    EXPECT_EQ(static_cast<DrDbDim*>(Entities()[1])->GetDimStyle(), edited);
}

}  // namespace
