// Setters that record a few of their class's values at once: each reports
// the values that changed, in the class's order, and nothing else; a class
// that marks itself for regeneration before its reports is marked when the
// first report is heard; a preview reports nothing but keeps the marks its
// class makes there.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tests/ReportRecorder.h"
#include "entities/civil/DrDbFace.h"
#include "entities/dims/DrDbLeader.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/text/DrDbTextWin.h"
#include "entities/viewport/DrDbCamera.h"

namespace {

// The ids heard, and whether the entity was marked for regeneration when
// each was heard.
class MarkRecorder : public ReportRecorder {
public:
    std::vector<int32_t> ids;
    std::vector<bool> markedAtReport;

protected:
    void Heard(const DrEntReported& r) override {
        ids.push_back(r.id);
        markedAtReport.push_back(r.entity->NeedsRegen());
    }
};

struct SetterCase {
    const char* name;
    std::function<DrDbEntity*(DrDbBlock*)> make;
    std::function<void(DrDbEntity*)> change;
    std::vector<int32_t> ids;
    // Marked before the first report (the class marks first).
    bool markedFirst;
    // Marked after a preview of the change.
    bool markedInPreview;
};

template <class E>
E* As(DrDbEntity* e) {
    return static_cast<E*>(e);
}

class RecordedSettersTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawing.Reset();
        model = drawing.GetModelSpace();
        ASSERT_NE(model, nullptr);
    }

    void Run(const SetterCase& c) {
        SCOPED_TRACE(c.name);
        DrDbEntity* e = model->AddEntity(c.make(model));
        ASSERT_NE(e, nullptr);
        e->Regen();
        {
            MarkRecorder heard;
            c.change(e);
            EXPECT_EQ(heard.ids, c.ids);
            ASSERT_FALSE(heard.markedAtReport.empty());
            EXPECT_EQ(heard.markedAtReport.front(), c.markedFirst);
            EXPECT_TRUE(e->NeedsRegen());
        }
        DrDbEntity* preview = model->AddEntity(c.make(model));
        preview->Regen();
        model->SetEventsSuppressed(true);
        MarkRecorder heard;
        c.change(preview);
        model->SetEventsSuppressed(false);
        EXPECT_TRUE(heard.ids.empty());
        EXPECT_EQ(preview->NeedsRegen(), c.markedInPreview);
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
};

TEST_F(RecordedSettersTest, ReportWhatChangedInOrderWithTheirClassMarks) {
    const std::vector<SetterCase> cases = {
        {"point moved along x",
         [](DrDbBlock* b) -> DrDbEntity* { return DrDbPoint::Create(b); },
         [](DrDbEntity* e) { e->Move(1.5, 0.0); },
         {5102},
         false,
         false},
        {"point label offset",
         [](DrDbBlock* b) -> DrDbEntity* { return DrDbPoint::Create(b); },
         [](DrDbEntity* e) {
             As<DrDbPoint>(e)->SetLabelOffset({0.5, -0.5});
         },
         {5107, 5108},
         false,
         false},
        {"camera left keeps its width unreported",
         [](DrDbBlock* b) -> DrDbEntity* { return DrDbCamera::Create(b); },
         [](DrDbEntity* e) {
             As<DrDbCamera>(e)->SetFrame(CGeRect{0, 0, 10, 5});
             As<DrDbCamera>(e)->SetLeft(4.0);
         },
         {5603, 5604, 5601},
         false,
         false},
        {"face moved",
         [](DrDbBlock* b) -> DrDbEntity* { return DrDbFace::Create(b); },
         [](DrDbEntity* e) { e->Move(1.0, 2.0); },
         {6281, 6282, 6284, 6285, 6287, 6288, 6290, 6291},
         false,
         false},
        {"external reference scale x",
         [](DrDbBlock* b) { return DrDbXref::Create(b); },
         [](DrDbEntity* e) { As<DrDbXref>(e)->SetScale(2.0, As<DrDbXref>(e)->GetScaleY()); },
         {5846},
         false,
         false},
        {"image insertion point",
         [](DrDbBlock* b) -> DrDbEntity* { return DrDbImageRef::Create(b); },
         [](DrDbEntity* e) {
             As<DrDbImageRef>(e)->SetInsPoint({0.0, 3.0});
         },
         {5553},
         false,
         true},
        {"leader origin",
         [](DrDbBlock* b) -> DrDbEntity* { return DrDbLeader::Create(b); },
         [](DrDbEntity* e) {
             As<DrDbLeader>(e)->SetOriginPoint({2.0, 0.0});
         },
         {6207},
         true,
         true},
        {"window text height",
         [](DrDbBlock* b) -> DrDbEntity* { return DrDbTextWin::Create(b); },
         [](DrDbEntity* e) { As<DrDbTextWin>(e)->SetHeight(12.0); },
         {5438},
         true,
         true},
    };
    for (const SetterCase& c : cases) Run(c);
}

}  // namespace
