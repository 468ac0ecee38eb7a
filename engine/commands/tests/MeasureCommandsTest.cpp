// The distance and area commands: the prompt texts, the chains kept after
// "Exit not clear", ortho snap, the polygon closed on its first point, and
// the labels of the resident paint on the recording DC.
#include <gtest/gtest.h>

#include "CommandTestSupport.h"
#include "base/CWvLangTable.h"
#include "commands/inquire/CCmd_AREA.h"
#include "commands/inquire/CCmd_DIST.h"
#include "gdi/recorder.h"
#include "ui/menu.h"
#include "view/tests/WindowTestAccess.h"

namespace {

class MeasureCommandsTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        LangTable().Add(u"CMD_DIST", u"Distance");
        LangTable().Add(u"CMD_AREA", u"Area");
    }
    void TearDown() override {
        LangTable().Clear();
        CommandTest::TearDown();
    }
    std::u16string Prompt() const { return window->Commands().prompt; }
    MeasureCommandsTest& Menu(uint32_t id) {
        Check([id] { os::script::ChooseFromNextMenu(id); });
        RightClick(350, 250);
        return *this;
    }
    CCmd_DIST* Dist() { return dynamic_cast<CCmd_DIST*>(window->FindCommand(CCmd_DIST::kId)); }
    CCmd_AREA* Area() { return dynamic_cast<CCmd_AREA*>(window->FindCommand(CCmd_AREA::kId)); }
    // What the window's resident paint of a measurement draws.
    os::DcRecording Paint(CBaseCmd& command) {
        os::DcRecording rec;
        os::HDC screen = os::GetDC(nullptr);
        os::HDC mem = os::CreateCompatibleDC(screen);
        mem->SetRecorder(&rec);
        command.OnPaint(mem, 0);
        mem->SetRecorder(nullptr);
        os::DeleteDC(mem);
        os::ReleaseDC(nullptr, screen);
        return rec;
    }
    static std::vector<const os::DcCall*> Texts(const os::DcRecording& rec) {
        std::vector<const os::DcCall*> out;
        for (const os::DcCall& c : rec.calls)
            if (c.op == os::DcOp::TextOut || c.op == os::DcOp::ExtTextOut) out.push_back(&c);
        return out;
    }
};

TEST_F(MeasureCommandsTest, DistanceSumsTheChainAndShowsTheLastSegment) {
    Click(100, 100).Check([&] { EXPECT_EQ(Prompt(), u" Distance "); });
    Click(103, 104).Check([&] { EXPECT_EQ(Prompt(), u" Distance = 5.0 "); });
    Click(103, 110).Check([&] { EXPECT_EQ(Prompt(), u" Distance = 11.0 (6.0) "); });
    Menu(6);
    ExecuteCommand(*window, CCmd_DIST::kId, 0);
    EXPECT_TRUE(Dist()->chains.Empty());
}

TEST_F(MeasureCommandsTest, SeparatePairsEachMakeAChainAndExitNotClearKeepsThem) {
    // Separate needs a chain under way; it then ends with the next point.
    Menu(3).Check([&] { EXPECT_EQ(Dist()->distMode, CCmd_DIST::kSerial); });
    Click(100, 100);
    Menu(3).Click(100, 110).Click(200, 100).Click(200, 120).Check([&] {
        EXPECT_EQ(Prompt(), u" Distance = 30.0 (20.0) ");
        EXPECT_EQ(Dist()->chains.list.GetCount(), 2);
    });
    Menu(1);
    ExecuteCommand(*window, CCmd_DIST::kId, 0);
    EXPECT_EQ(Dist()->chains.list.GetCount(), 2);
    EXPECT_EQ(window->Commands().distance, Dist());
    // The next run draws them on and shows only the title until a point.
    Check([&] { EXPECT_EQ(Prompt(), u" Distance "); }).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_DIST::kId, 0);
    EXPECT_TRUE(Dist()->chains.Empty());
    Dist()->distMode = CCmd_DIST::kSerial;
}

TEST_F(MeasureCommandsTest, OrthoSnapPullsOntoTheNearerAxis) {
    CGePoint out;
    CCmd_DIST& dist = *Dist();
    dist.orthoSnap = 1;
    dist.SetStep(2);
    dist.lastPoint = {100, 100};
    EXPECT_TRUE(dist.AdjustPoint({130, 110}, out, 1));
    EXPECT_EQ(out.x, 130);
    EXPECT_EQ(out.y, 100);
    EXPECT_TRUE(dist.AdjustPoint({105, 140}, out, 1));
    EXPECT_EQ(out.x, 100);
    EXPECT_EQ(out.y, 140);
    EXPECT_FALSE(dist.AdjustPoint({100, 100}, out, 1));
    dist.orthoSnap = 0;
    EXPECT_FALSE(dist.AdjustPoint({130, 110}, out, 1));
    dist.SetStep(0);
}

TEST_F(MeasureCommandsTest, DistanceLabelsReadAlongTheSegmentsAndTheRunningTotal) {
    DrWindowTestAccess::HostOptions(*window).measureTextHeight = -14;
    Click(50, 50).Click(80, 90).Click(80, 150).Click(90, 150);
    Menu(1);
    ExecuteCommand(*window, CCmd_DIST::kId, 0);
    const os::DcRecording rec = Paint(*Dist());
    std::vector<std::u16string> texts;
    for (const os::DcCall* c : Texts(rec)) texts.push_back(c->text);
    // The 10-unit segment is too short for labels.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"50.0", u"60.0", u"  110.0  "}));
    const auto calls = Texts(rec);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]->font.lfHeight, -14);
    EXPECT_EQ(calls[0]->font.lfEscapement, 531);  // atan2(40, 30) in tenths of a degree
    EXPECT_EQ(calls[0]->textAlign, os::TA_BOTTOM | os::TA_CENTER);
    EXPECT_EQ(calls[1]->font.lfEscapement, 900);
    // At (80, 150) the chain turns right: the total sits outside the bend.
    EXPECT_EQ(calls[2]->textAlign & os::TA_RIGHT, os::TA_RIGHT);
    EXPECT_EQ(calls[2]->font.lfEscapement, 3150);
    int squares = 0;
    for (const os::DcCall& c : rec.calls) squares += c.op == os::DcOp::Rectangle;
    EXPECT_EQ(squares, 4);
    Dist()->chains.Clear();
}

TEST_F(MeasureCommandsTest, AreaOfTheUnitSquareClosedOnItsFirstPoint) {
    window->SetView({0.0, 0.0, 4.0, 3.0}, true);
    // While the third corner is placed the prompt shows the implicit area.
    Click(1, 1).Click(2, 1).Click(2, 2).Check([&] { EXPECT_EQ(Prompt(), u" Area = 0.5 "); });
    Click(1, 2).Click(1.001, 1.001).Check([&] {
        EXPECT_EQ(Prompt(), u" Area = 1.0 ");
        EXPECT_EQ(Area()->current, nullptr);
        EXPECT_EQ(Area()->CurrentStep(), 1);
    });
    Menu(1);
    ExecuteCommand(*window, CCmd_AREA::kId, 0);
    const os::DcRecording rec = Paint(*Area());
    const auto texts = Texts(rec);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u"1.0");
    bool hatched = false;
    for (const os::DcCall& c : rec.calls)
        hatched |= c.op == os::DcOp::StrokeAndFillPath && c.brush.lbHatch == os::HS_DIAGCROSS;
    EXPECT_TRUE(hatched);
    Area()->polygons.Clear();
}

TEST_F(MeasureCommandsTest, AreaUndoVertexAndPolygon) {
    Click(100, 100);
    Menu(4).Check([&] { EXPECT_EQ(Area()->current->m_count, 1u); });
    Click(200, 100).Click(200, 200);
    Menu(4).Check([&] {
        EXPECT_EQ(Area()->current->m_count, 2u);
        EXPECT_EQ(Area()->lastPoint.x, 200);
        EXPECT_EQ(Area()->lastPoint.y, 100);
    });
    // A click on the first point with fewer than 3 points adds nothing.
    Click(100, 100).Check([&] { EXPECT_EQ(Area()->current->m_count, 2u); });
    Menu(5).Check([&] {
        EXPECT_TRUE(Area()->polygons.Empty());
        EXPECT_EQ(Area()->CurrentStep(), 1);
        EXPECT_EQ(Prompt(), u" Area ");
    });
    Menu(3);
    ExecuteCommand(*window, CCmd_AREA::kId, 0);
}

}  // namespace
