// The CAD window's terrain operations on a headless window: plain commands,
// messages and dialogs answered by the script driver, the progress window
// and step mode's keys.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TinWindowTestSupport.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/input/DrDirectActions.h"
#include "commands/tools/DrContextMenus.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/text/DrDbText.h"
#include "geometry/CItemPline.h"
#include "gdi/recorder.h"
#include "geometry/GeAngle.h"
#include "tin/ProgressWnd.h"
#include "tin/TinCommands.h"
#include "tin/TinFiles.h"
#include "tin/TinIsolines.h"
#include "tin/TinWindow.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// Shrinking m_bnd to two vertices leaves less than a polygon. The command must then refuse before
// it touches the triangles, so the count taken beforehand has to match afterwards. ExecuteCommand
// still returns true, since the refusal is told by the message box and not by the result.
TEST_F(TinWindowTest, TriangulationNeedsABoundaryAndKeepsTheTriangles) {
    Triangulated(20);
    const int64_t before = M().TrianCount();
    M().m_bnd.resize(2);
    std::u16string text;
    AnswerMessage(os::IDOK, &text);
    EXPECT_TRUE(ExecuteCommand(*window, 266, 0));
    EXPECT_EQ(text, u"Boundary is not defined");
    EXPECT_EQ(M().TrianCount(), before);

    // The region commands say the same without a built-in text of their key.
    AnswerMessage(os::IDOK, &text);
    EXPECT_TRUE(ExecuteCommand(*window, 267, 0));
    EXPECT_EQ(text, u"Boundary is not defined");
    // An empty list proves that both scripted answers were used, so each of the two commands
    // really opened its message box.
    EXPECT_TRUE(os::script::Unused().empty());
}

// The test's stand-in of the progress window's class: it clicks Cancel at
// the first paint and lets the clock run past the throttle.
os::LRESULT CancellingProgress(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    if (message == os::WM_PAINT) {
        // The handle is remembered before the click is sent, so a further paint of the same
        // window, even one caused by the click itself, does not cancel twice. A window with
        // another handle gets its own click.
        static os::HWND clicked = nullptr;
        if (clicked != hwnd) {
            clicked = hwnd;
            os::SendMessage(hwnd, os::WM_COMMAND, os::MAKEWPARAM(ProgressWnd::kCancelId, os::BN_CLICKED), 0);
        }
        // The clock moves on at each paint, not just at the one that clicks.
        os::headless::AdvanceClock(300);
    }
    // Each message goes on to the real procedure, WM_COMMAND from the click included, so it is the
    // production code that handles the cancel.
    return ProgressWnd::WindowProc(hwnd, message, wParam, lParam);
}

TEST_F(TinWindowTest, CancelInTheProgressWindowKeepsTheOldTriangles) {
    Triangulated(800);
    const int64_t before = M().TrianCount();
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &CancellingProgress;
    wc.lpszClassName = ProgressWnd::kClassName;
    os::RegisterClassEx(&wc);
    std::u16string text;
    AnswerMessage(os::IDOK, &text);
    EXPECT_TRUE(ExecuteCommand(*window, 266, 0));
    EXPECT_EQ(text, u"Triangulation cancelled");
    EXPECT_EQ(M().TrianCount(), before);
    os::UnregisterClass(ProgressWnd::kClassName, nullptr);

    // Without a cancel the run reports its counts and renumbers.
    AnswerMessage(os::IDOK, &text);
    EXPECT_TRUE(ExecuteCommand(*window, 266, 0));
    // The comparison stops after 26 characters, the length of the fixed first sentence, because
    // the counts that follow depend on the triangulation.
    EXPECT_EQ(text.substr(0, 26), u"Triangulation is completed");
    EXPECT_NE(text.find(u"\nTriangles: "), std::u16string::npos);
    int64_t i = 0;
    // The index has to equal the position in the list, counted from 0. ASSERT stops at the first
    // mismatch instead of reporting each later triangle too.
    for (CTinTrian* t = M().FirstTrian(); t; t = t->Next(), ++i) ASSERT_EQ(t->Index(), i);
}

TEST_F(TinWindowTest, TheTerrainIsPaintedUnderTheEntities) {
    window->SetView({0.0, 0.0, 400.0, 300.0}, true);
    // With the other switches off, points are the one part of the terrain left to draw, which ties
    // the recorded rectangle to the added point.
    for (uint8_t& sw : M().m_switches) sw = 0;
    M().m_switches[kTinShowPoints] = 1;
    M().AddPoint(100, 100, 0);
    DrDbLine* line = AddLine(drawing.GetModelSpace(), {10, 10}, {200, 150});
    ASSERT_NE(line, nullptr);
    line->Regen();
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    os::DcRecording rec;
    dc->SetRecorder(&rec);
    window->PaintBlock(dc);
    os::DeleteDC(dc);
    // The point's square comes before any stroke of the line.
    size_t square = rec.calls.size(), stroke = rec.calls.size();
    for (size_t i = 0; i < rec.calls.size(); ++i) {
        const os::DcOp op = rec.calls[i].op;
        if (op == os::DcOp::Rectangle && square == rec.calls.size()) square = i;
        if ((op == os::DcOp::Polyline || op == os::DcOp::LineTo) && stroke == rec.calls.size()) stroke = i;
    }
    // Both finds are checked before the order. If the line were never drawn, stroke would still be
    // the call count and the last comparison would pass for a painted square alone.
    ASSERT_LT(square, rec.calls.size());
    ASSERT_LT(stroke, rec.calls.size());
    EXPECT_LT(square, stroke);
}

TEST_F(TinWindowTest, StepModeKeys) {
    SetBoundary(M(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The x values and the whole part of y repeat after 94 points. The term 0.01 * i lifts a
    // repeat by 0.94, so no two points coincide, and the largest possible y, 3 + 93 + 2.99 =
    // 98.99, stays inside the square.
    for (int i = 0; i < 300; ++i) M().AddPoint(3 + (i * 37) % 94, 3 + (i * 61) % 94 + 0.01 * i, 0);
    // With this switch set, command 266 enters step mode instead of running to the end, and the
    // keys below then decide how many triangles are made.
    M().m_switches[kTinStepSwitch] = 1;
    AnswerMessage(os::IDOK);
    ASSERT_TRUE(ExecuteCommand(*window, 266, 0));
    ASSERT_TRUE(M().InStepMode());
    EXPECT_FALSE(window->Commands().selectMode);
    // The count is read anew at each call, so one lambda serves after every key.
    auto made = [&] { return M().StepTriangulator().TriangleCount(); };

    // The expected counts add up: Enter makes 1 triangle, VK_NEXT with its first flag set adds 100
    // to give 101, and VK_PRIOR without flags adds 10 to give 111.
    EXPECT_TRUE(TinStepKey(*window, os::VK_RETURN, false, false));
    EXPECT_EQ(made(), 1);
    EXPECT_TRUE(TinStepKey(*window, os::VK_NEXT, true, false));
    EXPECT_EQ(made(), 101);
    EXPECT_TRUE(TinStepKey(*window, os::VK_PRIOR, false, false));
    EXPECT_EQ(made(), 111);
    // A letter is consumed and does nothing, also through the window's keys.
    EXPECT_TRUE(TinStepKey(*window, 'A', false, false));
    // The simulated key goes to the window with the focus, and it is handled when the messages are
    // pumped. Without both steps the count below would be unchanged for the wrong reason.
    os::SetFocus(window->Frame().hwnd);
    os::headless::KeyPress('B');
    os::headless::PumpMessages();
    EXPECT_EQ(made(), 111);

    AnswerMessage(os::IDOK);
    // Escape ends step mode but keeps the work done so far: the 111 triangles become the model's
    // triangles, numbered from 0, and select mode comes back.
    EXPECT_TRUE(TinStepKey(*window, os::VK_ESCAPE, false, false));
    EXPECT_FALSE(M().InStepMode());
    EXPECT_EQ(M().TrianCount(), 111);
    EXPECT_TRUE(window->Commands().selectMode);
    int64_t i = 0;
    for (CTinTrian* t = M().FirstTrian(); t; t = t->Next(), ++i) ASSERT_EQ(t->Index(), i);
    // Outside step mode the key is not consumed, so the caller can use it for something else.
    EXPECT_FALSE(TinStepKey(*window, os::VK_RETURN, false, false));
}

TEST_F(TinWindowTest, DeleteDuplicatesAndAutoBoundaryAskForTheirValue) {
    M().AddPoint(0, 0, 0);
    // This point lies 0.3 from the first one, below the delta of 0.5, and the third is far from
    // both. Exactly one duplicate is therefore expected.
    M().AddPoint(0.3, 0, 0);
    M().AddPoint(50, 50, 0);
    TinSettings().duplicateDelta = 0.5;
    // The typed -1 is not taken over: the deletion works with the stored 0.5, and the setting
    // still holds that value afterwards.
    os::script::on(1901).type(102, u"-1").click(os::IDOK);
    std::u16string text;
    AnswerMessage(os::IDOK, &text);
    EXPECT_EQ(TinDeleteDuplicates(*window), 1);
    EXPECT_EQ(text, u"1 duplicate points have been deleted");
    EXPECT_EQ(TinSettings().duplicateDelta, 0.5);

    // Cancel: nothing deleted, no message.
    M().AddPoint(50.1, 50, 0);
    os::script::on(1901).click(os::IDCANCEL);
    EXPECT_EQ(TinDeleteDuplicates(*window), 0);
    EXPECT_EQ(M().PointCount(), 3);

    M().AddPoint(0, 60, 0);
    // The boundary distance is asked with the same dialog and field numbers as the duplicate
    // delta. A typed 0 ends with a distance of 100, and the result is true although no boundary
    // came out of it.
    os::script::on(1901).type(102, u"0").click(os::IDOK);
    EXPECT_TRUE(TinAutoBoundary(*window, -1));
    EXPECT_EQ(M().BndCount(), 0);
    EXPECT_EQ(TinSettings().boundaryDistance, 100.0);
    EXPECT_TRUE(os::script::Unused().empty());
}

TEST_F(TinWindowTest, SaveOffersTheFileTypeOfTheSetting) {
    M().AddPoint(1, 1, 1);
    TinFileType() = 1;
    int filters = 0;
    std::u16string first;
    // The lambda runs while the dialog is open inside TinSaveFile, so the locals it captures by
    // reference are still alive. Cancel comes after it, and the save therefore returns false
    // without a file.
    os::script::on(os::kSaveFileTemplate)
        .run([&](os::HWND d) {
            os::HWND combo = os::GetDlgItem(d, os::kFileTypeCombo);
            filters = int(os::SendMessage(combo, os::CB_GETCOUNT, 0, 0));
            // CB_GETLBTEXT gets no buffer size, so the array must be long enough for the item and
            // its closing zero.
            char16_t item[128] = {};
            os::SendMessage(combo, os::CB_GETLBTEXT, 0, reinterpret_cast<os::LPARAM>(item));
            first = item;
        })
        .click(os::IDCANCEL);
    EXPECT_FALSE(TinSaveFile(*window, u"<Dialog>", false));
    // With file type 1 the dialog offers a single filter, so the first item is also the whole
    // choice.
    EXPECT_EQ(filters, 1);
    EXPECT_EQ(first.substr(0, 7), u"LandXML");

    // A boundary save without a boundary is refused with the message.
    AnswerMessage(os::IDOK);
    // A real path in place of "<Dialog>" goes without the file dialog, so the message box is the
    // one answer to be scripted here.
    EXPECT_FALSE(TinSaveFile(*window, File("b.tin").c_str(), true));
    EXPECT_TRUE(os::script::Unused().empty());
}

TEST_F(TinWindowTest, LoadingAModelClearsOnlyAfterTheFileWasRead) {
    M().AddPoint(1, 1, 1);
    M().AddPoint(2, 1, 1);
    // The two points go to a file and also stay in the model. Later counts tell the cases apart: 4
    // means added, 2 means replaced, and 0 would mean cleared without a load.
    ASSERT_TRUE(M().FileSave(File("two.tin").c_str(), false));
    {
        // The inner block closes the stream, which writes the text to disk before the file is
        // loaded.
        std::ofstream bad(dir / "bad.tin", std::ios::binary);
        bad << "not a model";
    }
    // No to the question keeps the points: they are added to.
    AnswerMessage(os::IDNO);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, File("two.tin")).click(os::IDOK);
    EXPECT_TRUE(TinLoadFile(*window, u"<Dialog>"));
    EXPECT_EQ(M().PointCount(), 4);
    // Yes with a file that cannot be read leaves the model as it was.
    AnswerMessage(os::IDYES);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, File("bad.tin")).click(os::IDOK);
    // A loader that cleared the model as soon as the question was answered would leave 0 points
    // here instead of 4.
    EXPECT_FALSE(TinLoadFile(*window, u"<Dialog>"));
    EXPECT_EQ(M().PointCount(), 4);
    // Yes with a good file replaces it.
    AnswerMessage(os::IDYES);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, File("two.tin")).click(os::IDOK);
    EXPECT_TRUE(TinLoadFile(*window, u"<Dialog>"));
    EXPECT_EQ(M().PointCount(), 2);
    EXPECT_TRUE(os::script::Unused().empty());
}

TEST_F(TinWindowTest, PointsLoadingAsksAndZoomsOnlyWhenPointsCame) {
    {
        // Both streams close at the end of the block, so the files are complete when they are
        // read.
        std::ofstream none(dir / "none.txt");
        none << "just a line\n";
        std::ofstream three(dir / "three.txt");
        three << "a,10,10,1\nb,20,10,2\nc,10,30,3\n";
    }
    // This is a copy and not a reference, so it keeps the rectangle from before the loads for both
    // comparisons.
    const CGeRect view = window->VisibleRect();
    std::u16string text;
    AnswerMessage(os::IDNO, &text);
    EXPECT_EQ(TinLoadPoints(*window, File("none.txt").c_str()), 0);
    // The report and the question share one box. The 25 characters compared end with the line
    // break in front of the rest of the text.
    EXPECT_EQ(text.substr(0, 25), u"0 points have been added\n");
    EXPECT_EQ(window->VisibleRect().xmin, view.xmin);

    AnswerMessage(os::IDNO);
    EXPECT_EQ(TinLoadPoints(*window, File("three.txt").c_str()), 3);
    // The drawing was set up with a window of 400 by 300 and the three points cover a far smaller
    // area, so zooming to them has to move the left edge.
    EXPECT_NE(window->VisibleRect().xmin, view.xmin);
    EXPECT_TRUE(os::script::Unused().empty());
}

TEST_F(TinWindowTest, IsolinesIntoTheDrawing) {
    // A strip of five triangles rising in y: the level 0.5 crosses six edges.
    for (int i = 0; i < 4; ++i) M().AddPoint(i, 0, 0.1 + 0.2 * (i % 2));
    for (int i = 0; i < 3; ++i) M().AddPoint(i + 0.5, 1, 0.9);
    ASSERT_NE(M().AddTrianI(0, 1, 4, false), nullptr);
    ASSERT_NE(M().AddTrianI(1, 5, 4, false), nullptr);
    ASSERT_NE(M().AddTrianI(1, 2, 5, false), nullptr);
    ASSERT_NE(M().AddTrianI(2, 6, 5, false), nullptr);
    ASSERT_NE(M().AddTrianI(2, 3, 6, false), nullptr);
    M().UpdateExtents();
    ASSERT_TRUE(M().SetIsoStep(0.5));
    // Heights run from 0.1 to 0.9, so 0.5 is the single multiple of the step in range, and one
    // line comes out.
    ASSERT_EQ(M().GenIsolines(nullptr, 0), 1);
    const auto* iso = static_cast<const CItemPline*>(M().Isolines().GetHead());
    ASSERT_NE(iso, nullptr);
    ASSERT_EQ(iso->m_pline.m_count, 6u);
    // The line enters through edge 0-4 and leaves through edge 3-6, both on the rim of the strip,
    // and so it stays open.
    ASSERT_FALSE(iso->m_pline.m_closed);
    ASSERT_EQ(MakeIsoLabels(iso->m_pline), 3);
    // The expected labels are taken before the command runs, to compare with the texts that it
    // creates.
    const TinIsoLabels expected = IsoLabels();

    EXPECT_TRUE(ExecuteCommand(*window, 271, 0));
    DrDbBlock* block = drawing.GetModelSpace();
    // One polyline and three label texts make four entities. The polyline must come first, and the
    // texts must follow in the order of the labels, because the loop below walks both lists in
    // step.
    ASSERT_EQ(block->CountEntities(), 4);
    auto* pline = dynamic_cast<DrDbPolyline*>(block->GetFirstEntity());
    ASSERT_NE(pline, nullptr);
    EXPECT_EQ(pline->GetVertexCount(), 6u);
    int i = 0;
    for (DrDbEntity* e = pline->Next(); e; e = e->Next(), ++i) {
        auto* text = dynamic_cast<DrDbText*>(e);
        ASSERT_NE(text, nullptr);
        const TinIsoLabel& l = expected.labels[i];
        EXPECT_EQ(text->GetText(), u" 0.5 ");
        EXPECT_NEAR(text->GetRotation(), l.angle, 1e-9);
        // Kinds 0 and 2 keep their number as the text alignment, and any other kind becomes 1.
        EXPECT_EQ(text->GetAlign(), l.kind == 0 ? 0 : l.kind == 2 ? 2 : 1);
    }
}

}  // namespace

namespace {

TEST_F(TinCommandTest, BoundaryTurnsCrossingsAndClosing) {
    // The edge from (0,0) to (100,0) points at 0 degrees, so going straight back would be 180. A
    // next edge at 190 degrees leaves an angle of 10 between the two edges and one at 189.9 leaves
    // 9.9, which puts the two points on either side of the limit.
    const double r10 = 190.0 * kGePi / 180.0, r99 = 189.9 * kGePi / 180.0;
    M().AddPoint(0, 0, 0);
    M().AddPoint(100, 0, 0);
    // The different lengths, 60 and 50, keep the two points about 10 units apart, so that each
    // click can snap to its own point.
    CTinPoint* narrow = M().AddPoint(100 + 60 * std::cos(r99), 60 * std::sin(r99), 0);
    CTinPoint* ten = M().AddPoint(100 + 50 * std::cos(r10), 50 * std::sin(r10), 0);
    SetBoundary(M(), {{0, 200}, {50, 250}, {90, 200}});
    ASSERT_EQ(M().BndCount(), 3);
    auto& bnd = Cmd<CCmd_TIN_BND>(264);
    ASSERT_TRUE(bnd.Start(0));
    EXPECT_EQ(M().BndCount(), 0);  // dropped at the start
    Click(bnd, {0, 0});
    Click(bnd, {100, 0});
    Click(bnd, {narrow->x, narrow->y});
    // The angle of 9.9 degrees is refused and the chain keeps its two vertices. The command goes
    // on, and the next click, at 10 degrees, is accepted.
    EXPECT_EQ(bnd.chain.m_count, 2u);
    Click(bnd, {ten->x, ten->y});
    EXPECT_EQ(bnd.chain.m_count, 3u);
    Click(bnd, {200, 200});  // no point there
    EXPECT_EQ(bnd.chain.m_count, 3u);
    bnd.Finish();

    // Closed after two vertices: no boundary, the command ends.
    ASSERT_TRUE(bnd.Start(0));
    Click(bnd, {0, 0});
    Click(bnd, {100, 0});
    Click(bnd, {0, 0});
    EXPECT_TRUE(bnd.IsFinished());
    EXPECT_EQ(M().BndCount(), 0);
    bnd.Finish();
}

TEST_F(TinCommandTest, CounterClockwiseBoundaryEndsWithoutOne) {
    M().AddPoint(0, 0, 0);
    M().AddPoint(100, 0, 0);
    M().AddPoint(100, 100, 0);
    M().AddPoint(0, 100, 0);
    auto& bnd = Cmd<CCmd_TIN_BND>(264);
    ASSERT_TRUE(bnd.Start(0));
    // The fifth click repeats the first point and so closes the chain. With y pointing up this
    // order runs counter-clockwise.
    for (const CGePoint& p : std::vector<CGePoint>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}) Click(bnd, p);
    EXPECT_TRUE(bnd.IsFinished());
    EXPECT_EQ(M().BndCount(), 0);

    // Clockwise: the boundary is made.
    bnd.Finish();
    ASSERT_TRUE(bnd.Start(0));
    for (const CGePoint& p : std::vector<CGePoint>{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}) Click(bnd, p);
    // Four vertices and not five: the closing click ends the chain without adding its point again.
    EXPECT_EQ(M().BndCount(), 4);
}

TEST_F(TinCommandTest, SwapDeleteAndAdd) {
    Square();
    auto& swap = Cmd<CCmd_TIN_SWAPTR>(262);
    ASSERT_TRUE(swap.Start(0));
    // OnPoint is called directly here, without the snapping that Click does first, so the command
    // sees exactly these coordinates.
    swap.OnPoint({50, 0}, {}, false, false);  // an outer edge: no neighbour
    EXPECT_TRUE(M().FirstTrian()->HasEdge(M().GetPointI(0), M().GetPointI(2)));
    swap.OnPoint({50, 50}, {}, false, false);
    EXPECT_TRUE(M().FirstTrian()->HasEdge(M().GetPointI(1), M().GetPointI(3)));

    auto& del = Cmd<CCmd_TIN_DELTR>(261);
    ASSERT_TRUE(del.Start(0));
    // Neither position names one triangle: after the swap the shared edge runs from (100,0) to
    // (0,100), and both places touch the two triangles. The point (20, 30) has x + y = 50, below
    // 100, and so lies inside one of them.
    del.OnPoint({0, 100}, {}, false, false);  // a corner
    del.OnPoint({50, 50}, {}, false, false);  // on the shared edge
    EXPECT_EQ(M().TrianCount(), 2);
    del.OnPoint({20, 30}, {}, false, false);
    EXPECT_EQ(M().TrianCount(), 1);

    auto& add = Cmd<CCmd_TIN_ADDPT>(255);
    ASSERT_TRUE(add.Start(0));
    add.OnPoint({7, 8}, {}, false, false);
    EXPECT_EQ(M().PointCount(), 5);
    EXPECT_EQ(M().GetPointI(4)->z, 0.0);
    // The added point is remembered as the last input, and the relative text below depends on
    // that: "@10,0" gives 7 + 10 = 17 and 8 + 0 = 8.
    EXPECT_EQ(window->View().lastInput.x, 7.0);

    // Typed input: relative to the last point, absolute, and text that is
    // no point.
    add.OnText(u"@10,0");
    ASSERT_EQ(M().PointCount(), 6);
    EXPECT_EQ(M().GetPointI(5)->x, 17.0);
    EXPECT_EQ(M().GetPointI(5)->y, 8.0);
    EXPECT_EQ(M().GetPointI(5)->z, 0.0);
    add.OnText(u"30,40");
    ASSERT_EQ(M().PointCount(), 7);
    EXPECT_EQ(M().GetPointI(6)->y, 40.0);
    add.OnText(u"abc");
    EXPECT_EQ(M().PointCount(), 7);
}

TEST_F(TinCommandTest, ContextMenuOverTheBoundaryRunsTheTerrainCommands) {
    SetBoundary(M(), {{100, 100}, {300, 100}, {300, 200}, {100, 200}});
    DrWindowTestAccess::Aids(*window).tinShown = true;
    // A new menu is built for each position and destroyed before the return, so one query cannot
    // leave entries for the next.
    auto ids = [&](const CGePoint& p) {
        std::vector<os::UINT> out;
        os::HMENU menu = os::CreatePopupMenu();
        BuildContextMenu(*window, menu, p);
        for (int i = 0; i < os::GetMenuItemCount(menu); ++i) out.push_back(os::GetMenuItemID(menu, i));
        os::DestroyMenu(menu);
        return out;
    };
    auto has = [](const std::vector<os::UINT>& v, os::UINT id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    EXPECT_TRUE(has(ids({200, 150}), 32180));
    EXPECT_TRUE(has(ids({200, 150}), 32184));
    EXPECT_FALSE(has(ids({50, 50}), 32180));  // outside the boundary
    // A boundary vertex outside the view: no terrain entries.
    window->SetView({0.0, 0.0, 250.0, 180.0}, true);
    EXPECT_FALSE(has(ids({200, 150}), 32180));
    window->SetView({0.0, 0.0, 400.0, 300.0}, true);

    // Remove the boundary (plain command 269).
    OnPopupCommand(*window, 32183);
    EXPECT_EQ(M().BndCount(), 0);
    // The same position that offered the entry before has lost it, since there is no boundary left
    // to be inside of.
    EXPECT_FALSE(has(ids({200, 150}), 32180));
}

TEST_F(TinCommandTest, StartRefusesWithoutWhatTheCommandNeeds) {
    std::u16string text;
    AnswerMessage(os::IDOK, &text);
    // The fixture starts with an empty model, so there are neither triangles to delete nor points
    // to carry a boundary. Start returns false after telling the user.
    EXPECT_FALSE(Cmd<CCmd_TIN_DELTR>(261).Start(0));
    EXPECT_EQ(text, u"There are no triangles");
    AnswerMessage(os::IDOK, &text);
    EXPECT_FALSE(Cmd<CCmd_TIN_BND>(264).Start(0));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(os::script::Unused().empty());
}

}  // namespace
