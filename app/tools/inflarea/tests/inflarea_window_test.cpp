// The influence-area window on a real CAD window of the engine (headless):
// its state after creation, the layout, the help choices, computing and
// erasing the areas of a plan, a DXF drawing and a picture as input, and
// Cancel in the file dialog or the save question leaving the drawing alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/gdi.h"
#include "inflarea/CInflnceAreaWndAF.h"
#include "inflarea/InflAreaDrawing.h"
#include "inflarea/InflAreaHelp.h"
#include "tools/InfoDialog.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "ui/quickdialog.h"
#include "ui/script.h"

namespace {

namespace fs = std::filesystem;

class EngineEnvironment : public testing::Environment {
public:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (testing::TempDir() + "inflarea_config").c_str(), 1);
        ASSERT_EQ(drInitialize(), 1);
    }
    void TearDown() override { drUninitialize(0); }
};
testing::Environment* const kEngine = testing::AddGlobalTestEnvironment(new EngineEnvironment);

std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) out += char(*s);
    return out;
}

std::string WindowText(os::HWND hwnd) {
    char16_t text[256] = {};
    os::GetWindowText(hwnd, text, 256);
    return Narrow(text);
}

// The OK button of an information page (its sixth item).
constexpr int kInfoOk = os::quick::kFirstItemId + 5;

class InflAreaWindowTest : public testing::Test {
protected:
    void SetUp() override {
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        os::WNDCLASS host;
        host.lpfnWndProc = &os::DefWindowProc;
        host.lpszClassName = u"InflAreaHost";
        os::RegisterClass(&host);
        main = os::CreateWindowEx(0, u"InflAreaHost", u"", os::WS_VISIBLE, 0, 0, 1400, 900, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(main);
        cad = drCreateWindow(main, 0, 600, 0, 800, 600, 0, 0);
        ASSERT_NE(cad, nullptr);
        drawing = drCreateDrawing();
        ASSERT_EQ(drWndSetBlock(cad, drawing), 1);
        tool.SetInput(&input);
        tool.Reporter() = [this](int t, int kind) {
            selected.push_back({t, kind});
            return 1;
        };
        ASSERT_NE(tool.Create(nullptr, main, 0, 580, 320), nullptr);
        tool.SetEngineWindow(cad);
    }
    void TearDown() override {
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        os::DestroyWindow(tool.Frame().window);
        drDeleteWindow(cad);
        drDeleteDrawing(drawing);
        os::DestroyWindow(main);
    }

    DrHandle Drawing() const { return drPropGetHandle(cad, DR_PROP_WND_DRAWING); }
    DrHandle Block() const { return drPropGetHandle(cad, DR_PROP_WND_BLOCK); }

    DrHandle Layer(const char16_t* name, const char16_t* colour = u"red") {
        if (DrHandle l = drDrwGetObjectByName(Drawing(), DR_TABLE_LAYER, name)) return l;
        return drDrwAddLayer(Drawing(), name, colour, nullptr, -3);
    }
    void OnLayer(DrHandle entity, const char16_t* layer) { drPropPutHandle(entity, DR_PROP_LAYER, Layer(layer)); }

    // Three columns, a wall and a square floor of 6000 x 4000.
    void DrawPlan() {
        for (auto [x, y] : {std::pair{1000.0, 1000.0}, {5000.0, 1000.0}, {3000.0, 3000.0}})
            OnLayer(drBlockAddPoint(Block(), x, y), kNodeLayer);
        OnLayer(drBlockAddLine(Block(), 500, 2000, 1500, 2000), kLineLayer);
        drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {6000.0, 0.0}, {6000.0, 4000.0}, {0.0, 4000.0}})
            drPlineAddVer(nullptr, nullptr, x, y);
        OnLayer(drBlockAddPolyline(Block(), 0, 1, 0), kBoundLayer);
        drBlockUpdate(Block(), 1, nullptr);
    }

    void ExpectCountMessages() {
        os::script::on(u"Extract_Col_Point_Wall_Line_for_Voronoi_V0(...)").click(os::IDOK);
        os::script::on(u"load_File_Extract_Col_Point_Wall_Line_Show_Voronoi_V0(...)").click(os::IDOK);
    }

    // Entities of the shown block by layer name.
    std::map<std::string, int> CountByLayer() {
        std::map<std::string, int> out;
        for (DrHandle e = drBlockGetFirstEnt(Block()); e; e = drBlockGetNextEnt(Block(), e))
            ++out[Narrow(drPropGetStr(drPropGetHandle(e, DR_PROP_LAYER), DR_PROP_REC_NAME))];
        return out;
    }

    std::vector<std::string> AreaTexts() {
        std::vector<std::string> out;
        for (DrHandle e = drBlockGetFirstEnt(Block()); e; e = drBlockGetNextEnt(Block(), e))
            if (drPropGetInt(e, DR_PROP_ENT_TYPE) == 110) {
                const std::string t = Narrow(drPropGetStr(e, DR_PROP_TEXT_STRING));
                if (t.rfind("A=", 0) == 0) out.push_back(t);
            }
        return out;
    }

    void Command(int id) { os::SendMessage(tool.Frame().window, kToolbarCommandMessage, os::WPARAM(id), 0); }
    // Writes a DXF file of these entities and opens it through the tool's DXF Open.
    void OpenDxf(const std::string& name, const std::string& entities) {
        const std::string path = testing::TempDir() + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(("0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n").c_str(), f);
        std::fclose(f);
        const std::u16string wide(path.begin(), path.end());
        os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, wide).click(os::IDOK);
        Command(kIaCmdOpenDxf);
    }
    void Click(os::HWND control) {
        os::SendMessage(control, os::BM_CLICK, 0, 0);
        os::headless::PumpMessages();
    }

    os::HWND main = nullptr;
    DrHandle cad = nullptr;
    DrHandle drawing = nullptr;
    InflAreaInput input;
    CInflnceAreaWndAF tool;
    std::vector<std::pair<int, int>> selected;
};

TEST_F(InflAreaWindowTest, StateAfterCreationAndTheLayout) {
    EXPECT_EQ(os::SendMessage(tool.ListLeft(), os::LB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(os::SendMessage(tool.ListMid(), os::LB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(os::SendMessage(tool.ListRight(), os::LB_GETCOUNT, 0, 0), 3);
    for (os::HWND list : {tool.ListLeft(), tool.ListMid(), tool.ListRight()})
        EXPECT_EQ(os::SendMessage(list, os::LB_GETCURSEL, 0, 0), 0);
    for (os::HWND box : {tool.GroupLeft(), tool.GroupMid(), tool.GroupRight()}) EXPECT_EQ(WindowText(box), "GroupLHS");
    EXPECT_EQ(os::SendMessage(tool.DemoCombo(), os::CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(WindowText(tool.DemoCombo()), "Demo_InflAr-0");
    EXPECT_EQ(WindowText(tool.CalibrationEdit()), "960.34");
    for (os::HWND radio : {tool.TableRadio(), tool.DxfRadio(), tool.ImageRadio()})
        EXPECT_EQ(os::SendMessage(radio, os::BM_GETCHECK, 0, 0), os::BST_UNCHECKED);
    EXPECT_EQ(tool.Toolbar().count, 18u);
    EXPECT_EQ(os::SendMessage(tool.Toolbar().control, os::TB_BUTTONCOUNT, 0, 0), 18);
    EXPECT_EQ(std::u16string(tool.Toolbar().tips[1]), u"Open DXF File");

    os::Rect r;
    os::GetWindowRect(tool.GroupLeft(), &r);
    os::Point corner{r.left, r.top};
    os::ScreenToClient(tool.Frame().window, &corner);
    EXPECT_EQ(corner.y, 32);
    tool.Resize(0, 700, 400);
    os::GetWindowRect(tool.GroupLeft(), &r);
    corner = {r.left, r.top};
    os::ScreenToClient(tool.Frame().window, &corner);
    EXPECT_EQ(corner.y, 30);  // caption 24 + 6
    EXPECT_EQ(r.Height(), 400 - 24 - 52 - (tool.Toolbar().height - 26)) << "the lists end above the toolbar's rows";
    EXPECT_EQ(InflAreaControlRect(kIaCalibrationEdit, 700, 400, 24, true), (os::Rect{119, 366, 187, 386}));
}

// The toolbar along the bottom from x = 400 wraps onto as many rows as its
// width asks, so every button lies inside it.
TEST_F(InflAreaWindowTest, TheToolbarWrapsSoEveryButtonCanBeReached) {
    const struct { int width, rows; } cases[] = {{586, 3}, {700, 2}, {1000, 1}};
    for (const auto& c : cases) {
        tool.Resize(0, c.width, 400);
        EXPECT_EQ(tool.Toolbar().height, c.rows * 24 + 2) << c.width;
        os::Rect bar;
        os::GetWindowRect(tool.Toolbar().window, &bar);
        os::Point corner{bar.left, bar.top};
        os::ScreenToClient(tool.Frame().window, &corner);
        EXPECT_EQ(corner.x, 400);
        EXPECT_EQ(corner.y, 400 - tool.Toolbar().height - 4);
        EXPECT_EQ(bar.Width(), c.width - 400);
        os::Rect client;
        os::GetClientRect(tool.Toolbar().control, &client);
        for (int i = 0; i < 18; ++i) {
            os::Rect item;
            ASSERT_TRUE(os::SendMessage(tool.Toolbar().control, os::TB_GETITEMRECT, os::WPARAM(i),
                                        reinterpret_cast<os::LPARAM>(&item)));
            EXPECT_LE(item.right, bar.Width()) << c.width << ", button " << i;
            EXPECT_LE(item.bottom, tool.Toolbar().height) << c.width << ", button " << i;
        }
        os::Rect list;
        os::GetWindowRect(tool.GroupRight(), &list);
        EXPECT_LE(list.bottom, bar.top) << "the right group ends above the bar";
    }
}

TEST_F(InflAreaWindowTest, HelpChoicesOpenTheirTopicEachTime) {
    os::script::on(u"Input Data From DXF File").click(kInfoOk);
    Click(tool.DxfRadio());
    EXPECT_EQ(os::SendMessage(tool.DxfRadio(), os::BM_GETCHECK, 0, 0), os::BST_CHECKED);
    os::script::on(u"Input Data From DXF File").close().click(kInfoOk);  // the close box does nothing
    Click(tool.DxfRadio());
    os::script::on(u"Influence Area Calculation").click(kInfoOk);
    Click(tool.InfoButton());
    os::script::on(u"Input Data As Table").click(kInfoOk);
    Click(tool.TableRadio());
    EXPECT_EQ(ShowInfluenceAreaHelp(7), 1);  // shows nothing

    // The page: icon, body, note, OK, laid out in two sections.
    const os::DialogTemplate t =
        MakeInfoDialogPage("Influence Area Calculation", FindInfluenceAreaHelp(20)->body, kInflAreaHelpNote)
            .BuildTemplate();
    ASSERT_EQ(t.items.size(), 4u);
    EXPECT_EQ(t.caption, u"Influence Area Calculation");
    EXPECT_EQ(t.items[1].text.substr(0, 32), u"Select Appropriate Input Option.");
    EXPECT_EQ(t.items[2].text, u"Finally, Click DrawA");
    EXPECT_GT(t.items[1].x, t.items[0].x + t.items[0].cx);  // the texts stand beside the icon
    EXPECT_GT(t.items[2].y, t.items[1].y);                  // the note below the body
    EXPECT_GT(t.items[3].y, t.items[2].y);                  // OK below both, centred
    EXPECT_NEAR(t.items[3].x + t.items[3].cx / 2, t.cx / 2, 1);
}

TEST_F(InflAreaWindowTest, AnEmptyDrawingGivesTheMessageAndTheResultLayer) {
    ExpectCountMessages();
    os::script::on(kInflAreaErrorTitle).click(os::IDOK);
    Command(kIaCmdCompute);
    EXPECT_TRUE(tool.Solver().inputMissing);
    EXPECT_NE(drDrwGetObjectByName(Drawing(), DR_TABLE_LAYER, kInflAreaLayer), nullptr);
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1, 2}}));
    // Deleting before any result erases nothing.
    DrawPlan();
    const auto before = CountByLayer();
    Command(kIaCmdDelete);
    EXPECT_EQ(CountByLayer(), before);
}

TEST_F(InflAreaWindowTest, AreasOfAPlanPileUpUntilDeleted) {
    DrawPlan();
    std::string counts, sites;
    os::script::on(u"Extract_Col_Point_Wall_Line_for_Voronoi_V0(...)")
        .run([&](os::HWND box) { counts = WindowText(os::GetDlgItem(box, os::kMessageBoxText)); })
        .click(os::IDOK);
    os::script::on(u"load_File_Extract_Col_Point_Wall_Line_Show_Voronoi_V0(...)")
        .run([&](os::HWND box) { sites = WindowText(os::GetDlgItem(box, os::kMessageBoxText)); })
        .click(os::IDOK);
    Command(kIaCmdCompute);
    EXPECT_EQ(counts, "numCol = 3  numWall = 1numBound = 1  nVers = 4");
    EXPECT_EQ(sites, " m_numPoints = 3   m_numSegments = 1");
    ASSERT_FALSE(tool.Solver().inputMissing);
    EXPECT_EQ(input.numCol, 3u);
    EXPECT_EQ(input.numWall, 1u);
    double total = 0;
    for (double a : tool.Solver().cellAreas) total += a;
    EXPECT_NEAR(total, 6000.0 * 4000.0, 1e-4 * 6000 * 4000);
    const auto texts = AreaTexts();
    EXPECT_GE(texts.size(), 4u);
    const int results = CountByLayer()[Narrow(kInflAreaLayer)];
    EXPECT_GT(results, 20);
    // The result picture, for people to look at.
    EXPECT_EQ(drBlockRasterize(Block(), u"" FERRO_INFLAREA_PICTURE_DIR "/inflarea-areas.png", 0, 0, 0, 0, 1000, 0), 1);

    ExpectCountMessages();
    Command(kIaCmdCompute);
    EXPECT_EQ(CountByLayer()[Narrow(kInflAreaLayer)], 2 * results);

    const auto before = CountByLayer();
    Command(kIaCmdDelete);
    auto after = CountByLayer();
    EXPECT_EQ(after.count(Narrow(kInflAreaLayer)), 0u);
    after[Narrow(kInflAreaLayer)] = before.at(Narrow(kInflAreaLayer));
    EXPECT_EQ(after, before);  // the input stays
}

TEST_F(InflAreaWindowTest, PointDrawsColumnsOnTheNodeLayerWithTheNodeStyle) {
    drWndZoomRect(cad, 0, 0, 800, 600);
    os::HWND native = reinterpret_cast<os::HWND>(drPropGetHandle(cad, DR_PROP_WND_NATIVE));
    int step = 0;
    // The user clicks twice in the CAD window while the command runs, then
    // presses Escape.
    os::headless::SetIdleHandler([&] {
        if (drPropGetInt(cad, DR_PROP_WND_COMMAND) == 0 || step > 2) return false;
        if (step < 2)
            os::headless::Click(native, 100 + 100 * step, 100 + 50 * step);
        else
            os::headless::KeyPress(os::VK_ESCAPE);
        ++step;
        return true;
    });
    Command(kIaCmdPoint);
    os::headless::SetIdleHandler(nullptr);
    EXPECT_EQ(step, 3);
    DrHandle nodes = drDrwGetObjectByName(Drawing(), DR_TABLE_LAYER, kNodeLayer);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(drPropGetHandle(Drawing(), DR_PROP_DRW_LAYER), nodes);
    EXPECT_EQ(CountByLayer().at(Narrow(kNodeLayer)), 2);
    for (DrHandle e = drBlockGetFirstEnt(Block()); e; e = drBlockGetNextEnt(Block(), e))
        EXPECT_EQ(drPropGetInt(e, DR_PROP_ENT_TYPE), 107);
    DrHandle style = drPropGetHandle(Drawing(), DR_PROP_DRW_PNT_STYLE);
    EXPECT_EQ(drPropGetInt(style, DR_PROP_PNTSTYLE_KIND), 34);
    EXPECT_DOUBLE_EQ(drPropGetFloat(style, DR_PROP_PNTSTYLE_SIZE), -1.25);
    // A second press reuses the layer.
    os::headless::SetIdleHandler([&] {
        if (drPropGetInt(cad, DR_PROP_WND_COMMAND) == 0) return false;
        os::headless::KeyPress(os::VK_ESCAPE);
        return true;
    });
    Command(kIaCmdPoint);
    os::headless::SetIdleHandler(nullptr);
    EXPECT_EQ(drDrwGetObjectByName(Drawing(), DR_TABLE_LAYER, kNodeLayer), nodes);
}

TEST_F(InflAreaWindowTest, CalibrationFocusesTheCadWindowAndCallsTheHost) {
    std::vector<std::pair<int, int>> calls;
    tool.Calibrate() = [&](int a, int b) {
        calls.push_back({a, b});
        return 1;
    };
    Click(tool.CalibrateButton());
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(os::GetFocus(), reinterpret_cast<os::HWND>(drPropGetHandle(cad, DR_PROP_WND_NATIVE)));
    // Paste does nothing.
    const auto before = CountByLayer();
    Command(kIaCmdPaste);
    EXPECT_EQ(CountByLayer(), before);
}

TEST_F(InflAreaWindowTest, ADxfDrawingGivesAreasAndCancelChangesNothing) {
    DrawPlan();
    const auto before = CountByLayer();
    // Cancel in the file dialog: the drawing stays as it was.
    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    Command(kIaCmdOpenDxf);
    EXPECT_EQ(CountByLayer(), before);

    // A DXF plan on the layers its help names.
    const std::string path = testing::TempDir() + "inflarea_plan.dxf";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(
        "0\nSECTION\n2\nENTITIES\n"
        "0\nPOINT\n8\nNODES\n10\n0\n20\n0\n"
        "0\nPOINT\n8\nNODES\n10\n6000\n20\n0\n"
        "0\nPOINT\n8\nNODES\n10\n0\n20\n4000\n"
        "0\nLWPOLYLINE\n8\nBOUNDARY\n70\n1\n10\n-100\n20\n-100\n10\n6100\n20\n-100\n10\n6100\n20\n4100\n10\n-"
        "100\n20\n4100\n"
        "0\nENDSEC\n0\nEOF\n",
        f);
    std::fclose(f);
    // The drawing has changes: Cancel in the engine's save question stops.
    drPropPutInt(Drawing(), DR_PROP_DRW_MODIFIED, 1);
    const std::u16string wide(path.begin(), path.end());
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, wide).click(os::IDOK);
    os::script::on(u"Draft").click(os::IDCANCEL);
    Command(kIaCmdOpenDxf);
    EXPECT_EQ(CountByLayer(), before);

    drPropPutInt(Drawing(), DR_PROP_DRW_MODIFIED, 0);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, wide).click(os::IDOK);
    Command(kIaCmdOpenDxf);
    const auto loaded = CountByLayer();
    EXPECT_EQ(loaded.at("NODES"), 3);
    EXPECT_EQ(loaded.at("BOUNDARY"), 1);
    ExpectCountMessages();
    Command(kIaCmdCompute);
    ASSERT_FALSE(tool.Solver().inputMissing);
    const std::array<double, 4> box{-4200, 10200, -5200, 9200};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(tool.Solver().workBox[i], box[i], 1e-6);
    double total = 0;
    for (double a : tool.Solver().cellAreas) total += a;
    EXPECT_NEAR(total, 6200.0 * 4200.0, 1e-4 * 6200 * 4200);
    // The new drawing and its load, not the cancelled tries, told the host
    // (which shows the drawing's name).
    EXPECT_EQ(std::count(selected.begin(), selected.end(), std::make_pair(1, kInflAreaFileChanged)), 2);
}

TEST_F(InflAreaWindowTest, APlanWithoutABoundaryIsShownWhole) {
    // Columns far from the origin, no boundary yet: the view shows them all.
    OpenDxf("inflarea_columns.dxf",
            "0\nPOINT\n8\nNODES\n10\n50000\n20\n30000\n"
            "0\nPOINT\n8\nNODES\n10\n56000\n20\n30000\n"
            "0\nPOINT\n8\nNODES\n10\n50000\n20\n34000\n");
    EXPECT_LE(drPropGetFloat(cad, DR_PROP_WND_VIEW_XMIN), 50000);
    EXPECT_GE(drPropGetFloat(cad, DR_PROP_WND_VIEW_XMAX), 56000);
    EXPECT_LE(drPropGetFloat(cad, DR_PROP_WND_VIEW_YMIN), 30000);
    EXPECT_GE(drPropGetFloat(cad, DR_PROP_WND_VIEW_YMAX), 34000);
    EXPECT_LT(drPropGetFloat(cad, DR_PROP_WND_VIEW_XMAX) - drPropGetFloat(cad, DR_PROP_WND_VIEW_XMIN), 60000)
        << "zoomed to the columns, not to a default view";
    EXPECT_EQ(selected.back(), std::make_pair(1, kInflAreaFileChanged));
}

// The plan and picture dialogs start in the user's documents folder, not in
// the folder the program was started from.
TEST_F(InflAreaWindowTest, PlanAndPictureDialogsStartInTheDocumentsFolder) {
    const fs::path home = fs::path(testing::TempDir()) / "inflarea_home";
    fs::remove_all(home);
    fs::create_directories(home / "Documents");
    std::FILE* f = std::fopen((home / "Documents" / "plan.dxf").string().c_str(), "wb");
    std::fputs("0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nNODES\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n", f);
    std::fclose(f);
    std::fclose(std::fopen((home / "Documents" / "photo.png").string().c_str(), "wb"));
    const char* was = std::getenv("HOME");
    const std::string oldHome = was ? was : "";
    setenv("HOME", home.string().c_str(), 1);

    os::script::on(os::kOpenFileTemplate).select(os::kFileList, u"plan.dxf").click(os::IDOK);
    Command(kIaCmdOpenDxf);
    EXPECT_EQ(CountByLayer()["NODES"], 1);
    os::script::on(os::kOpenFileTemplate).select(os::kFileList, u"photo.png").click(os::IDCANCEL);
    Command(kIaCmdImages);

    if (was)
        setenv("HOME", oldHome.c_str(), 1);
    else
        unsetenv("HOME");
    fs::remove_all(home);
}

// The Voronoi cell of site i inside the rectangle lo-hi, worked out on its
// own: the rectangle cut by the half-plane nearer to site i than to each
// other site.
using Pt = std::array<double, 2>;
std::vector<Pt> ClippedVoronoiCell(const std::vector<Pt>& sites, size_t i, Pt lo, Pt hi) {
    std::vector<Pt> poly = {lo, {hi[0], lo[1]}, hi, {lo[0], hi[1]}};
    for (size_t j = 0; j < sites.size() && !poly.empty(); ++j) {
        if (j == i) continue;
        const Pt n{sites[j][0] - sites[i][0], sites[j][1] - sites[i][1]};
        const Pt m{(sites[i][0] + sites[j][0]) / 2, (sites[i][1] + sites[j][1]) / 2};
        auto side = [&](const Pt& p) { return (p[0] - m[0]) * n[0] + (p[1] - m[1]) * n[1]; };
        std::vector<Pt> out;
        for (size_t k = 0; k < poly.size(); ++k) {
            const Pt& a = poly[k];
            const Pt& b = poly[(k + 1) % poly.size()];
            const double sa = side(a), sb = side(b);
            if (sa <= 0) out.push_back(a);
            if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
                const double t = sa / (sa - sb);
                out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        poly = std::move(out);
    }
    return poly;
}

double PolygonArea(const std::vector<Pt>& poly) {
    double twice = 0;
    for (size_t k = 0; k < poly.size(); ++k) {
        const Pt& a = poly[k];
        const Pt& b = poly[(k + 1) % poly.size()];
        twice += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(twice) / 2;
}

// The six-column plan of 12,000 x 8,000 from a DXF file: each area drawn is
// the area of its column's Voronoi cell clipped to the boundary.
TEST_F(InflAreaWindowTest, SixColumnsGiveTheirVoronoiCellsClippedToTheBoundary) {
    const std::vector<Pt> columns = {{2000, 1500}, {6500, 2500}, {10500, 1800},
                                     {1800, 6200}, {6000, 6000}, {9800, 6500}};
    std::string entities;
    for (const Pt& c : columns)
        entities +=
            "0\nPOINT\n8\nNODES\n10\n" + std::to_string(int(c[0])) + "\n20\n" + std::to_string(int(c[1])) + "\n";
    entities +=
        "0\nLWPOLYLINE\n8\nBOUNDARY\n70\n1\n10\n0\n20\n0\n10\n12000\n20\n0\n10\n12000\n20\n8000\n10\n0\n20\n8000\n";
    OpenDxf("inflarea_six_columns.dxf", entities);
    ExpectCountMessages();
    Command(kIaCmdCompute);
    ASSERT_FALSE(tool.Solver().inputMissing);

    // The clipper works on whole-number corners, each moved less than 1 in x
    // and y: an area may differ by up to the cell's perimeter.
    std::vector<double> expected, tolerance;
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::vector<Pt> cell = ClippedVoronoiCell(columns, i, {0, 0}, {12000, 8000});
        expected.push_back(PolygonArea(cell));
        double perimeter = 0;
        for (size_t k = 0; k < cell.size(); ++k)
            perimeter +=
                std::hypot(cell[(k + 1) % cell.size()][0] - cell[k][0], cell[(k + 1) % cell.size()][1] - cell[k][1]);
        tolerance.push_back(perimeter);
    }
    // Each column's cell by its site.
    const InflAreaSolver& s = tool.Solver();
    int matched = 0;
    for (size_t c = 0; c < s.cellAreas.size(); ++c) {
        const Pt site{s.cellSitePoint[c][0] + s.iCentreX, s.cellSitePoint[c][1] + s.iCentreY};
        for (size_t i = 0; i < columns.size(); ++i)
            if (std::hypot(site[0] - columns[i][0], site[1] - columns[i][1]) < 1) {
                EXPECT_NEAR(s.cellAreas[c], expected[i], tolerance[i]) << "column " << i;
                ++matched;
            }
    }
    EXPECT_EQ(matched, 6);
    // The texts drawn show those areas.
    std::vector<double> shown;
    for (const std::string& t : AreaTexts()) {
        std::string digits;
        for (char ch : t.substr(2))
            if ((ch >= '0' && ch <= '9') || ch == '.') digits += ch;
        shown.push_back(std::strtod(digits.c_str(), nullptr));
    }
    std::vector<double> areas = s.cellAreas;
    std::sort(shown.begin(), shown.end());
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(shown.size(), areas.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], areas[i], 0.01) << i;
}

TEST_F(InflAreaWindowTest, APictureBecomesTheUnderlayOnTheLockedStandardLayer) {
    // A 1000 x 800 picture.
    const std::string path = testing::TempDir() + "inflarea_plan.bmp";
    {
        std::vector<uint8_t> rows(size_t(1000) * 3 * 800, 200);
        FILE* f = std::fopen(path.c_str(), "wb");
        const uint32_t size = 54 + uint32_t(rows.size());
        const uint8_t header[54] = {'B',
                                    'M',
                                    uint8_t(size),
                                    uint8_t(size >> 8),
                                    uint8_t(size >> 16),
                                    uint8_t(size >> 24),
                                    0,
                                    0,
                                    0,
                                    0,
                                    54,
                                    0,
                                    0,
                                    0,
                                    40,
                                    0,
                                    0,
                                    0,
                                    0xE8,
                                    0x03,
                                    0,
                                    0,
                                    0x20,
                                    0x03,
                                    0,
                                    0,
                                    1,
                                    0,
                                    24};
        std::fwrite(header, 1, 54, f);
        std::fwrite(rows.data(), 1, rows.size(), f);
        std::fclose(f);
    }
    DrawPlan();
    const std::u16string wide(path.begin(), path.end());
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, wide).click(os::IDOK);
    os::script::on(u"Draft").click(os::IDNO);  // the plan is not saved
    Command(kIaCmdImages);
    DrHandle only = drBlockGetFirstEnt(Block());
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(drBlockGetNextEnt(Block(), only), nullptr);  // everything else is gone
    EXPECT_EQ(drPropGetInt(only, DR_PROP_ENT_TYPE), 115);
    DrHandle standard = drPropGetHandle(Drawing(), DR_PROP_DRW_STANDARD_LAYER);
    EXPECT_EQ(drPropGetHandle(only, DR_PROP_LAYER), standard);
    EXPECT_EQ(drPropGetBool(standard, DR_PROP_LAYER_LOCKED), 1);
    EXPECT_EQ(drPropGetHandle(Drawing(), DR_PROP_DRW_LAYER), standard);
    EXPECT_NEAR(drPropGetFloat(Block(), DR_PROP_BLOCK_XMAX) - drPropGetFloat(Block(), DR_PROP_BLOCK_XMIN), 1000, 1e-6);
    EXPECT_NEAR(drPropGetFloat(Block(), DR_PROP_BLOCK_YMAX) - drPropGetFloat(Block(), DR_PROP_BLOCK_YMIN), 800, 1e-6);
}

}  // namespace
