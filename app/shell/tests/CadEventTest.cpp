// The CAD event procedure: help pages, the status texts, keys of the CAD
// window and the rulers' copy; and the main toolbar's buttons.
#include <string>

#include "CadEventProc.h"
#include "ShellFixture.h"
#include "TextStyleSample.h"
#include "bars/MainToolbar.h"
#include "commandids/CommandIds.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "ui/commdlg.h"
#include "ui/menu.h"

namespace shelltest {
namespace {

TEST(CadEventTest, HelpContextsChooseTheirPages) {
    const std::pair<int32_t, std::u16string> cases[] = {{0, u"default.htm"},
                                                        {1, u"default.htm"},
                                                        {36, u"fenster_zeichnungseinheiten.htm"},
                                                        {67, u"hc_SelEnts.htm"},
                                                        {5, u"menuleiste_systemmenu.htm"},
                                                        {-1, u"menuleiste_systemmenu.htm"}};
    for (const auto& [context, page] : cases) EXPECT_EQ(HelpPageForContext(context), page) << context;
}

TEST(CadEventTest, CursorStatusTextsKeepOneDecimalAndStayInTheirBuffers) {
    CursorStatusTexts texts;
    FormatCursorStatus(12.5, -3, 0.5, -10, -20, 30, 40, &texts);
    EXPECT_EQ(std::u16string(texts.cells[0]), u"X: 12.5");
    EXPECT_EQ(std::u16string(texts.cells[1]), u"Y: -3.0");
    EXPECT_EQ(std::u16string(texts.cells[2]), u"Pixel size: 0.5 mm");
    EXPECT_EQ(std::u16string(texts.cells[3]),
              u"Visible area:  L=-10.00  B=-20.00  R=30.00  T=40.00   W=40.00  H=60.00 ");
    FormatCursorStatus(0, 0, 2, 0, 0, 0, 0, &texts);
    EXPECT_EQ(std::u16string(texts.cells[2]), u"Pixel size: 2.0 mm");

    // Absurd coordinates are cut, never written past the buffers.
    FormatCursorStatus(1e300, -1e300, 1e300, -1e300, -1e300, 1e300, 1e300, &texts);
    EXPECT_EQ(std::u16string(texts.cells[0]).size(), 3 + kStatusNumberCapacity - 1);
    EXPECT_EQ(std::u16string(texts.cells[3]).size(), kStatusCellCapacity - 1);
}

using CadEventRunTest = ShellTest;

// Every status cell holds its text whole, in the bar's font, for the
// start-up view and for a drawing some 50 metres wide.
TEST_F(CadEventRunTest, TheStatusCellsHoldTheirTextsWhole) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND main) {
                  const StatusBarLayout& cells = StatusBarCells();
                  os::HDC screen = os::GetDC(nullptr);
                  os::HGDIOBJ oldFont = screen->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
                  const double views[][7] = {
                      {-823.15, 1186.69, 2.76689, -823.15, -636.69, 823.15, 1186.69},
                      {-12345.67891, -98765.43219, 123.45678, -23456.78, -12345.67, 23456.78, 12345.67}};
                  for (const auto& v : views) {
                      CursorStatusTexts texts;
                      FormatCursorStatus(v[0], v[1], v[2], v[3], v[4], v[5], v[6], &texts);
                      for (int cell = 0; cell < 4; ++cell) {
                          os::Size extent{};
                          const std::u16string text = texts.cells[cell];
                          screen->GetTextExtentPoint32(text.c_str(), int(text.size()), &extent);
                          // The text starts 5 pixels in and is clipped 2 before the separator.
                          EXPECT_LE(cells.edges[cell] + 5 + extent.cx, cells.edges[cell + 1] - 3)
                              << std::string(text.begin(), text.end());
                      }
                  }
                  screen->SelectObject(oldFont);
                  os::ReleaseDC(nullptr, screen);
                  os::Rect bar;
                  os::GetWindowRect(theApp.BottomBar().Window(), &bar);
                  os::Point corner{bar.left, bar.top};
                  os::ScreenToClient(main, &corner);
                  EXPECT_EQ(corner.x, cells.edges[4]) << "the bottom bar starts where the status bar ends";
              }),
              0);
}

// The named-colour sheet: a label and two rectangles a cell, the labels
// "n: name" in their entry's colour; entries from 1109 repeat 0 to 6.
TEST_F(CadEventRunTest, TheColourSheetLabelsEveryCellAndRepeatsTheFirstColoursFrom1109) {
    constexpr int kText = 110;
    std::vector<std::u16string> labels;
    std::vector<int32_t> colours;
    WritePathSettings();
    EXPECT_EQ(RunSteps({[&](os::HWND) {
                  DrHandle block = drPropGetHandle(theApp.CadWindow(), DR_PROP_WND_BLOCK);
                  DrawTextStyleSample(theApp.CadWindow());
                  // The start-up sample's area label stands before the sheet.
                  for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e)) {
                      if (drPropGetBool(e, DR_PROP_ENT_ERASED) || drPropGetInt(e, DR_PROP_ENT_TYPE) != kText) continue;
                      const std::u16string text = drPropGetStr(e, DR_PROP_TEXT_STRING);
                      if (text.find(u": ") == std::u16string::npos) continue;
                      labels.push_back(text);
                      colours.push_back(drPropGetInt(e, DR_PROP_COLOR_RGB));
                  }
                  drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 0);
              }}),
              0);
    ASSERT_EQ(labels.size(), size_t(kSampleRows * kSampleColumns));
    for (int n = 1109; n <= 1115; ++n) {
        const std::string prefix = std::to_string(n) + ": ";
        EXPECT_EQ(labels[n].substr(0, prefix.size()), std::u16string(prefix.begin(), prefix.end())) << n;
        EXPECT_EQ(colours[n], colours[n - 1109]) << n;
    }
    EXPECT_NE(colours[1], colours[0]);
}

// The letters act with Shift and Ctrl held or in the window's top-left
// corner; the rulers' copy follows property 320 only.
TEST_F(CadEventRunTest, KeysInTheCornerSwitchTheModeAndTheRulersFollowTheirProperty) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND) {
                  FerroluxApp& app = theApp;
                  os::SetFocus(app.CadViewWindow());
                  auto shiftA = [&](int x, int y) {
                      os::headless::MouseMove(app.CadViewWindow(), x, y);
                      os::headless::KeyDown(os::VK_SHIFT);
                      os::headless::KeyPress('A');
                      os::headless::KeyUp(os::VK_SHIFT);
                      os::headless::PumpMessages();
                  };
                  shiftA(100, 100);
                  EXPECT_EQ(app.CadRenderMode(), 0);
                  shiftA(10, 10);
                  EXPECT_EQ(app.CadRenderMode(), 10);

                  EXPECT_FALSE(app.RulersOn());
                  drPropPutBool(app.CadWindow(), DR_PROP_WND_RULERS, 1);
                  EXPECT_TRUE(app.RulersOn());
                  EXPECT_EQ(os::GetMenuState(app.MainMenu(), 32771, os::MF_BYCOMMAND) & os::MF_CHECKED, os::MF_CHECKED);
                  drPropPutBool(app.CadWindow(), DR_PROP_WND_CROSSHAIR, 0);  // another window property
                  EXPECT_TRUE(app.RulersOn());
              }),
              0);
}

// The texts the status bar paints, cell by cell.
std::vector<std::u16string> StatusTexts(os::HWND main) {
    os::Rect client;
    os::GetClientRect(main, &client);
    const os::HWND bar = ChildAt(main, 10, client.bottom - 10);
    os::DcRecording rec;
    os::SetRecorderForNewDcs(&rec);
    os::InvalidateRect(bar, nullptr, true);
    os::UpdateWindow(bar);
    os::SetRecorderForNewDcs(nullptr);
    std::vector<std::u16string> texts;
    for (const os::DcCall& call : rec.calls)
        if (!call.text.empty()) texts.push_back(call.text);
    return texts;
}

// Printing and the raster export render the drawing at views of their own;
// the status bar keeps showing the window's view, before and after.
TEST_F(CadEventRunTest, PrintAndRasterExportLeaveTheStatusOfTheView) {
    WritePathSettings();
    const fs::path pdf = root / "sheet.pdf", bmp = root / "plan.bmp";
    EXPECT_EQ(Run([&](os::HWND main) {
                  const std::vector<std::u16string> shown = StatusTexts(main);
                  ASSERT_EQ(shown.size(), 4u);
                  EXPECT_EQ(shown[2].substr(0, 11), u"Pixel size:");

                  os::script::on(1903).click(os::IDOK);  // the print dialog
                  os::script::on(os::kSaveFileTemplate).type(os::kFileNameEdit, pdf.u16string()).click(os::IDOK);
                  theApp.OnCommand(ID_PRINT);
                  EXPECT_TRUE(fs::exists(pdf));
                  EXPECT_EQ(StatusTexts(main), shown) << "after the print";

                  os::script::on(1908).type(102, bmp.u16string()).click(os::IDOK);  // the raster export dialog
                  os::script::on(u"Ferrolux").click(os::IDOK);
                  theApp.OnCommand(ID_MAKERASTER);
                  EXPECT_TRUE(fs::exists(bmp));
                  EXPECT_EQ(StatusTexts(main), shown) << "after the raster export";
                  drPropPutBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED, 0);
              }),
              0);
}

int EntityCount(DrHandle block) {
    int n = 0;
    for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e))
        n += !drPropGetBool(e, DR_PROP_ENT_ERASED);
    return n;
}

// A user's saved and modified drawing survives the sample routes: S and O
// while the pointer has not been over the view are no corner keys, Ctrl+S
// saves it under its own name, and the sample comes only after the save
// question, as a new untitled drawing (Cancel keeps everything).
TEST_F(CadEventRunTest, TheSampleNeverTakesTheUsersDrawingUnasked) {
    WritePathSettings();
    const fs::path file = root / "user.qdt";
    EXPECT_EQ(
        Run([&](os::HWND main) {
            FerroluxApp& app = theApp;
            const DrHandle block = drPropGetHandle(app.CadWindow(), DR_PROP_WND_BLOCK);
            drBlockClear(block, nullptr);
            drBlockPurge(block);
            drBlockAddLine(block, 0, 0, 10, 10);
            ASSERT_EQ(drDrwSave(app.Drawing(), file.u16string().c_str(), 0, nullptr), 1);
            drBlockAddLine(block, 0, 10, 10, 0);
            drPropPutBool(app.Drawing(), DR_PROP_DRW_MODIFIED, 1);
            app.UpdateCaption();
            const std::u16string caption = os::GetWindowTextString(main);
            const auto untouched = [&](const char* what) {
                EXPECT_EQ(std::u16string(drPropGetStr(app.Drawing(), DR_PROP_DRW_FILE_NAME)), file.u16string()) << what;
                EXPECT_EQ(EntityCount(drPropGetHandle(app.CadWindow(), DR_PROP_WND_BLOCK)), 2) << what;
                EXPECT_TRUE(drPropGetBool(app.Drawing(), DR_PROP_DRW_MODIFIED)) << what;
                EXPECT_EQ(os::GetWindowTextString(main), caption) << what;
            };
            const auto linesSaved = [&] {
                const DrHandle check = drCreateDrawing();
                const int loaded = drDrwLoad(check, file.u16string().c_str(), nullptr);
                const int lines = loaded ? EntityCount(drPropGetHandle(check, DR_PROP_DRW_MODEL_SPACE)) : -1;
                drDeleteDrawing(check);
                return lines;
            };
            os::SetFocus(app.CadViewWindow());
            for (const os::UINT key : {os::UINT('S'), os::UINT('O')}) {
                os::headless::KeyPress(key);
                os::headless::PumpMessages();
            }
            untouched("S and O");

            os::script::on(u"Ferrolux").click(os::IDCANCEL);
            app.ShowCadViewKind(0);  // the browser's "DrSample"
            untouched("cancelled");

            os::headless::KeyDown(os::VK_CONTROL);
            os::headless::KeyPress('S');
            os::headless::KeyUp(os::VK_CONTROL);
            os::headless::PumpMessages();
            EXPECT_FALSE(drPropGetBool(app.Drawing(), DR_PROP_DRW_MODIFIED));
            EXPECT_EQ(os::GetWindowTextString(main), caption.substr(0, caption.size() - 1)) << "no * after Ctrl+S";
            EXPECT_EQ(linesSaved(), 2);

            drBlockAddLine(block, 5, 0, 5, 10);
            drPropPutBool(app.Drawing(), DR_PROP_DRW_MODIFIED, 1);
            os::script::on(u"Ferrolux").click(os::IDNO);
            app.ShowCadViewKind(1);  // "Agg2D"
            EXPECT_EQ(std::u16string(drPropGetStr(app.Drawing(), DR_PROP_DRW_FILE_NAME)), u"");
            EXPECT_GT(EntityCount(drPropGetHandle(app.CadWindow(), DR_PROP_WND_BLOCK)), 3);
            std::u16string shown = u"Ferrolux (x64) - [UnTitled]";
            if (drPropGetBool(app.Drawing(), DR_PROP_DRW_MODIFIED)) shown += u"*";
            EXPECT_EQ(os::GetWindowTextString(main), shown);
            drPropPutBool(app.Drawing(), DR_PROP_DRW_MODIFIED, 0);
            // The file holds the user's saved lines, not the sample.
            EXPECT_EQ(linesSaved(), 2);
        }),
        0);
}

// The 3D view (render mode 100): a wheel turn over the CAD view moves the
// camera along its line of sight, nearer for a turn away from the user, by
// 15 x 0.01 / 2 of its distance a step.
TEST_F(CadEventRunTest, TheWheelZoomsThe3DView) {
    WritePathSettings();
    EXPECT_EQ(Run([](os::HWND) {
                  FerroluxApp& app = theApp;
                  SetCadViewRenderMode(app.View3d(), 2);
                  os::headless::PumpMessages();
                  ASSERT_EQ(app.CadRenderMode(), DR_RENDER_HOST);
                  const C3dCamera& camera = app.View3d().glView.camera;
                  ASSERT_TRUE(camera.Perspective());
                  const double start = camera.Distance();
                  os::Rect client;
                  os::GetClientRect(app.CadViewWindow(), &client);
                  const int x = client.Width() / 2, y = client.Height() / 2;
                  os::headless::MouseMove(app.CadViewWindow(), x, y);
                  os::headless::Wheel(app.CadViewWindow(), x, y, 120);
                  os::headless::PumpMessages();
                  EXPECT_NEAR(camera.Distance(), start * (1 - 0.075), 1e-9 * start) << "nearer";
                  os::headless::Wheel(app.CadViewWindow(), x, y, -120);
                  os::headless::Wheel(app.CadViewWindow(), x, y, -120);
                  os::headless::PumpMessages();
                  EXPECT_NEAR(camera.Distance(), start * (1 - 0.075) * 1.075 * 1.075, 1e-9 * start) << "farther";
              }),
              0);
}

// A recording owner for the toolbar's command messages.
std::vector<os::WPARAM> g_commands;
os::LRESULT RecordCommands(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    if (msg == kToolbarCommandMessage) {
        g_commands.push_back(wParam);
        EXPECT_EQ(lParam, 0);
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(CadEventRunTest, TheMainToolbarShowsTheShortOrderAndSendsItsCommands) {
    WritePathSettings();
    EXPECT_EQ(
        Run([](os::HWND main) {
            CWvCtrlToolbar& bar = theApp.Toolbar();
            EXPECT_EQ(bar.height, 26);
            EXPECT_EQ(ToolbarHeight(), 26);
            EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 29);
            // The short set's pictures in Table order; images 14 and 15
            // are the images and layouts buttons.
            EXPECT_EQ(bar.table[18].idCommand, 32814);
            EXPECT_EQ(bar.table[18].iBitmap, 14);
            EXPECT_EQ(bar.table[19].idCommand, 32854);
            EXPECT_EQ(bar.table[19].iBitmap, 15);
            EXPECT_EQ(std::u16string(bar.tips[0]), std::u16string(drStrGet(u"TT_NEW")));

            // The start-up order: the full set, then the short one on top.
            EXPECT_TRUE(theApp.BuildFullToolbar());
            theApp.FillToolbar();
            EXPECT_EQ(bar.count, 55u);
            bar.ResetButtons();
            EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 55);
            BuildMainToolbar();
            EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 84);
            bar.ResetButtons();
            EXPECT_EQ(os::SendMessage(bar.control, os::TB_BUTTONCOUNT, 0, 0), 29);

            os::WNDCLASSEX wc;
            wc.lpfnWndProc = &RecordCommands;
            wc.lpszClassName = u"ToolbarCommandRecorder";
            os::RegisterClassEx(&wc);
            const os::HWND recorder = os::CreateWindowEx(0, u"ToolbarCommandRecorder", u"", 0, 0, 0, 10, 10, nullptr,
                                                         nullptr, nullptr, nullptr);
            bar.owner = recorder;
            os::Rect third{};
            ASSERT_TRUE(os::SendMessage(bar.control, os::TB_GETITEMRECT, 2, reinterpret_cast<os::LPARAM>(&third)));
            g_commands.clear();
            os::headless::Click(bar.control, (third.left + third.right) / 2, (third.top + third.bottom) / 2);
            os::headless::PumpMessages();
            bar.owner = main;
            os::DestroyWindow(recorder);
            EXPECT_EQ(g_commands, (std::vector<os::WPARAM>{32791}));
        }),
        0);
}

}  // namespace
}  // namespace shelltest
