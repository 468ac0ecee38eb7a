#include <memory>
#include <string>

#include "ApiTestSupport.h"
#include "api/DrPropDispatch.h"
#include "base/DrLiveHandles.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"

namespace {

class Props : public ApiTest {
protected:
    // The tests install fakes; the handlers the engine starts with come back.
    void SetUp() override {
        ApiTest::SetUp();
        m_saved = PropHandlers();
    }
    void TearDown() override {
        PropHandlers() = m_saved;
        DrawingXData().clear();
        ApiTest::TearDown();
    }
    DrPropHandlers m_saved;
};

TEST_F(Props, ParkedTextAndSlotsOfTheAccessors) {
    EXPECT_EQ(drPropPutStr(nullptr, 24, u"abc"), 1);
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 24)), u"abc");
    EXPECT_EQ(drPropGetStr2(nullptr, 24), 3);
    EXPECT_EQ(drPropGetChar(1), u'b');
    EXPECT_EQ(drPropGetInt(nullptr, 24), 0);
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 24)), u"");

    // A bool put fills the bool and the int slot, whatever the target says.
    drPropPutBool(nullptr, 9999, 7);
    EXPECT_TRUE(PropSlots().boolValue);
    EXPECT_EQ(PropSlots().intValue, 1);

    PropSlots().SetString(u"x");
    EXPECT_EQ(drPropGetChar(8000), 0);
    EXPECT_EQ(drPropGetChar(-1), 0);
    EXPECT_EQ(drPropGetChar(0), u'x');

    // A failed get leaves every slot cleared, the text empty but valid.
    PropSlots().intValue = 5;
    const char16_t* text = drPropGetStr(nullptr, 18);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(PropSlots().intValue, 0);
    EXPECT_EQ(drPropGetStr2(nullptr, 18), 0);
    EXPECT_EQ(drPropGetFloat(nullptr, 18), 0.0);
    EXPECT_EQ(drPropGetHandle(nullptr, 18), nullptr);

    // A null text puts the empty text; long texts are cut to 7999.
    const std::u16string longText(9000, u'y');
    drPropPutStr(nullptr, 24, longText.c_str());
    EXPECT_EQ(drPropGetStr2(nullptr, 24), 7999);
    drPropPutStr(nullptr, 24, nullptr);
    EXPECT_EQ(drPropGetStr2(nullptr, 24), 0);
}

TEST_F(Props, DrawingXDataIdsReadWithoutClearing) {
    DrawingXData() = {1, 2, 3, 4, 5};
    PropSlots().SetString(u"description");
    EXPECT_EQ(std::u16string(drPropGetStr(nullptr, 3003)), u"description");
    EXPECT_EQ(drPropGetInt(nullptr, 3251), 5);
    EXPECT_EQ(drPropGetHandle(nullptr, 3252), DrawingXData().data());
    // Another kind falls through to the engine-wide getter.
    EXPECT_EQ(drPropGetInt(nullptr, 3003), 0);
}

TEST_F(Props, RangeAndHandleKindChooseTheTarget) {
    RegisterBasicEntities();
    auto drawing = std::make_unique<DrDrawing>();
    drawing->Reset();
    DrDbBlock* model = drawing->GetModelSpace();
    DrDbEntity* line = AddLine(model, {0, 0}, {1, 1});

    // Entity ids go to entities only, drawing ids to drawings only.
    EXPECT_EQ(drPropPutInt(drawing.get(), 5003, 3), 0);
    EXPECT_EQ(drPropPutInt(line, 5003, 3), 1);
    EXPECT_EQ(drPropGetInt(line, 5003), 3);
    EXPECT_EQ(drPropGetInt(drawing.get(), 5003), 0);
    EXPECT_EQ(drPropPutInt(line, 3004, 1), 0);
    EXPECT_EQ(std::u16string(drPropGetStr(model, 4002)), std::u16string(model->GetName()));
    EXPECT_EQ(drPropGetHandle(model, 4004), drawing.get());

    // A null handle sends drawing ids to the engine-wide setter, which fails.
    EXPECT_EQ(drPropPutInt(nullptr, 3100, 1), 0);

    // Event records: the host's values read, answers written, the rest refused.
    int host = 0;
    DrHandle event = drEventSetProc(132, nullptr, 5, &host);
    EXPECT_EQ(drPropGetInt(event, 12001), 132);
    EXPECT_EQ(drPropGetInt(event, 12002), 5);
    EXPECT_EQ(drPropGetHandle(event, 12003), &host);
    EXPECT_EQ(drPropPutFloat(event, 12031, 2.5), 1);
    EXPECT_EQ(drPropGetFloat(event, 12031), 2.5);
    EXPECT_EQ(drPropPutInt(event, 12001, 7), 0);
    EXPECT_EQ(drPropGetStr2(event, 12041), 0);
    EXPECT_EQ(drPropGetInt(line, 12001), 0);

    // Freed objects fail without being read.
    void* lineHandle = line;
    void* drawingHandle = drawing.get();
    drawing.reset();
    EXPECT_EQ(drPropPutInt(lineHandle, 5003, 4), 0);
    EXPECT_EQ(drPropGetInt(lineHandle, 5003), 0);
    EXPECT_EQ(drPropGetInt(drawingHandle, 3001), 0);
}

int g_barPuts = 0;
bool BarPut(void*, int, int) { return ++g_barPuts > 0; }

TEST_F(Props, RangesOfLaterObjectsGoThroughTheirHandlers) {
    struct FakeBar { uint32_t tag = DR_TAG_STATUS_BAR; } bar;
    // The fake bar is no DrStatbar: the real handlers stay out of this test.
    PropHandlers().statusBar = {};
    EXPECT_EQ(drPropPutInt(&bar, 501, 1), 0);  // not a live status bar
    DrLiveEntry live(&bar, DrLiveKind::Statbar);
    EXPECT_EQ(drPropPutInt(&bar, 501, 1), 0);  // no handler yet
    PropHandlers().statusBar.put = BarPut;
    EXPECT_EQ(drPropPutInt(&bar, 501, 1), 1);
    EXPECT_EQ(g_barPuts, 1);
    EXPECT_EQ(drPropGetInt(&bar, 501), 0);     // no getter
    EXPECT_EQ(drPropPutInt(&bar, 520, 1), 0);  // beyond the range
    bar.tag = 0;
    EXPECT_EQ(drPropPutInt(&bar, 501, 1), 0);  // live, but not tagged
    // A stale window handle is refused by the window's own check.
    EXPECT_EQ(drPropPutInt(&bar, 301, 1), 0);
    PropHandlers().statusBar = {};
}

}  // namespace
