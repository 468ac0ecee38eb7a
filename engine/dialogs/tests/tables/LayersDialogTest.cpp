// The layers manager over a headless CAD window: deletion marks and their
// warnings, the line width column, flags for the selected rows, viewport
// overrides, making layers current, the colour picker's Cancel and loading
// a shapefile onto a layer from the popup.
#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrLayersDialog.h"
#include "entities/basic/DrDbLine.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVpLayer.h"
#include "environment/DrEngineSettings.h"
#include <cstring>

#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "ui/menu.h"
#include "view/DrWindow.h"

namespace {

enum { kStatus = 0, kName, kOn, kLock, kColor, kFillColor, kLineWidth, kLinetype, kPrint, kOsnap, kObjects };
constexpr int kDelete = 105;

class LayersDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        // Wide enough for every column to be clicked.
        EngineSettings().layers = {-1, -1, 1300, 500};
        std::fill(std::begin(EngineSettings().layersColumns), std::end(EngineSettings().layersColumns), 0);
        OpenWindow();
        for (const char16_t* name : {u"A", u"B", u"C", u"D"}) layers().AddLayer(name, kColorForeground, nullptr, -3);
        auto* line = new DrDbLine(drawing.GetModelSpace(), 0);
        drawing.GetModelSpace()->AddEntity(line);
        line->SetLayer(Layer(u"C"));
    }
    DrDbLayerTable& layers() { return *static_cast<DrDbLayerTable*>(drawing.GetTable(kTableLayer)); }
    DrDbLayer* Layer(const char16_t* name) { return static_cast<DrDbLayer*>(layers().FindByName(name)); }
    // The shown item of a layer (rows sorted by name: 0, A, B, C, D).
    static int Item(const char16_t* name) { return GridTestDriver(dlg::LayersGrid()).FindItem(kName, name); }
    static GridTestDriver Grid() { return GridTestDriver(dlg::LayersGrid()); }
};

}  // namespace

TEST_F(LayersDialogTest, DeletionMarksWarnSurviveCancelAndApplyOnOk) {
    layers().SetCurrent(Layer(u"B"));
    os::script::on(kLayersTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 107), u"Current Layer : B");
            EXPECT_EQ(std::u16string(os::GetWindowTextString(d)), u"Layers  (5)");
            Grid().Click(Item(u"A"), kName);
            Grid().ClickWith(os::VK_CONTROL, Item(u"B"), kName);
            Grid().ClickWith(os::VK_CONTROL, Item(u"D"), kName);
        })
        .click(kDelete)
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText),
                      std::u16string(u"1 of the 3 selected layers was not deleted.") + DlgText(u"DG_LAY_NODEL3"));
        })
        .click(os::IDOK);
    EXPECT_FALSE(dlg::RunLayersDialog(window, nullptr));
    EXPECT_TRUE(Layer(u"A")->IsDeleted());
    EXPECT_FALSE(Layer(u"B")->IsDeleted());
    EXPECT_TRUE(Layer(u"D")->IsDeleted());

    // The next run shows the marks; deleting a marked layer unmarks it; OK
    // removes the layers still marked and reports the table once.
    Listen({303});
    os::script::on(kLayersTemplate)
        .run([this](os::HWND) {
            EXPECT_EQ(dlg::LayerCellBitmap(*Layer(u"A"), kStatus), 135);
            EXPECT_EQ(dlg::LayerCellBitmap(*Layer(u"B"), kStatus), 134);
            EXPECT_EQ(dlg::LayerCellBitmap(*Layer(u"C"), kStatus), 133);
            Grid().Click(Item(u"D"), kName);
        })
        .click(kDelete)
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunLayersDialog(window, nullptr));
    EXPECT_EQ(Layer(u"A"), nullptr);
    ASSERT_NE(Layer(u"D"), nullptr);
    EXPECT_FALSE(Layer(u"D")->IsDeleted());
    EXPECT_EQ(Count(303), 1);
}

TEST_F(LayersDialogTest, OneRefusedLayerShowsTheSingleWarning) {
    os::script::on(kLayersTemplate)
        .run([](os::HWND) { Grid().Click(Item(u"C"), kName); })  // in use
        .click(kDelete)
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText),
                      std::u16string(u"The selected layer was not deleted.") + DlgText(u"DG_LAY_NODEL3"));
        })
        .click(os::IDOK);
    dlg::RunLayersDialog(window, nullptr);
    EXPECT_FALSE(Layer(u"C")->IsDeleted());
}

TEST_F(LayersDialogTest, LineWidthNameAndDescriptionEditOnTheSecondClick) {
    struct Case {
        std::u16string typed;
        int32_t stored;
        std::u16string shown;
    };
    const Case cases[] = {{u"def", -3, u"Default"}, {u"40", -3, u"Default"}, {u"0.25", 250, u"0.25"},
                          {u"DEFAULT", -3, u"Default"}, {u"32.75", 32750, u"32.75"}};
    for (const Case& c : cases) {
        os::script::on(kLayersTemplate)
            .run([&](os::HWND) {
                const int item = Item(u"A");
                Grid().Click(item, kLineWidth);
                EXPECT_FALSE(dlg::LayersGrid().IsEditing());
                Grid().Click(item, kLineWidth);
                ASSERT_TRUE(dlg::LayersGrid().IsEditing());
                Grid().TypeInEditor(c.typed);
                EXPECT_EQ(Grid().CellText(Item(u"A"), kLineWidth), c.shown);
            })
            .click(kDlgCancel);
        dlg::RunLayersDialog(window, nullptr);
        EXPECT_EQ(Layer(u"A")->GetLineWeight(), c.stored) << std::string(c.typed.begin(), c.typed.end());
    }
    // A rename to another layer's name is refused; a click elsewhere between
    // the two clicks forgets the first.
    os::script::on(kLayersTemplate)
        .run([](os::HWND) {
            Grid().Click(Item(u"A"), kName);
            Grid().Click(Item(u"A"), kName);
            Grid().TypeInEditor(u"B");
            Grid().Click(Item(u"D"), kName);
            Grid().Click(Item(u"D"), kLock);
            Grid().Click(Item(u"D"), kName);
            EXPECT_FALSE(dlg::LayersGrid().IsEditing());
            Grid().Click(Item(u"D"), kName);
            Grid().TypeInEditor(u"E");
        })
        .click(kDlgCancel);
    dlg::RunLayersDialog(window, nullptr);
    EXPECT_NE(Layer(u"A"), nullptr);
    EXPECT_NE(Layer(u"E"), nullptr);
}

TEST_F(LayersDialogTest, ANewLayerTakesItsNameAtOnceAndAClickElsewhereKeepsAName) {
    layers().SetCurrent(Layer(u"B"));
    os::script::on(kLayersTemplate)
        .click(104)
        .run([](os::HWND d) {
            // The new row's name takes the keys; Enter ends the edit only.
            ASSERT_TRUE(dlg::LayersGrid().IsEditing());
            EXPECT_EQ(os::GetFocus(), dlg::LayersGrid().m_edit);
            EXPECT_EQ(std::u16string(os::GetWindowTextString(d)), u"Layers  (6)");
            for (os::UINT vk : {os::UINT('S'), os::UINT('T'), os::UINT(os::VK_RETURN)}) os::headless::KeyPress(vk);
            os::headless::PumpMessages();
            EXPECT_FALSE(dlg::LayersGrid().IsEditing());
            EXPECT_EQ(std::u16string(os::GetWindowTextString(d)), u"Layers  (6)");
            EXPECT_GE(Item(u"st"), 0);

            // The current layer renamed, then a click on another row: the name
            // stays and the current layer's text shows it.
            Grid().Click(Item(u"B"), kName);
            Grid().Click(Item(u"B"), kName);
            ASSERT_TRUE(dlg::LayersGrid().IsEditing());
            os::SetWindowText(dlg::LayersGrid().m_edit, u"Beams");
            Grid().Click(Item(u"A"), kName);
            EXPECT_FALSE(dlg::LayersGrid().IsEditing());
            EXPECT_EQ(ItemText(d, 107), u"Current Layer : Beams");
        })
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunLayersDialog(window, nullptr));
    EXPECT_NE(Layer(u"st"), nullptr);
    EXPECT_NE(Layer(u"Beams"), nullptr);
}

TEST_F(LayersDialogTest, FlagsGoToTheSelectedRowsExceptObjectSnap) {
    os::script::on(kLayersTemplate)
        .run([](os::HWND) {
            Grid().Click(Item(u"A"), kName);
            Grid().ClickWith(os::VK_CONTROL, Item(u"B"), kName);
            Grid().ClickWith(os::VK_CONTROL, Item(u"D"), kName);
            Grid().Click(Item(u"B"), kLock);
            Grid().Click(Item(u"B"), kOsnap);
            Grid().Click(Item(u"B"), kPrint);
        })
        .click(kDlgCancel);
    dlg::RunLayersDialog(window, nullptr);
    for (const char16_t* name : {u"A", u"B", u"D"}) {
        EXPECT_TRUE(Layer(name)->IsLocked());
        EXPECT_FALSE(Layer(name)->IsPrinted());
    }
    EXPECT_FALSE(Layer(u"C")->IsLocked());
    EXPECT_FALSE(Layer(u"B")->IsSnapping());
    EXPECT_TRUE(Layer(u"A")->IsSnapping());
    EXPECT_TRUE(Layer(u"D")->IsSnapping());
}

TEST_F(LayersDialogTest, TurningTheCurrentLayerOffAsksFirst) {
    layers().SetCurrent(Layer(u"A"));
    os::script::on(kLayersTemplate)
        .run([](os::HWND) { Grid().Click(Item(u"A"), kOn); })
        .run([this](os::HWND) { EXPECT_TRUE(Layer(u"A")->IsOn()); })
        .run([](os::HWND) { Grid().Click(Item(u"A"), kOn); })
        .run([this](os::HWND) { EXPECT_FALSE(Layer(u"A")->IsOn()); })
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    dlg::RunLayersDialog(window, nullptr);
}

TEST_F(LayersDialogTest, MakingCurrentRefusesMarkedLayersAndOffersToSwitchOn) {
    Layer(u"A")->SetDeleted(true);
    Layer(u"D")->SetOn(false);
    os::script::on(kLayersTemplate)
        .run([](os::HWND) { Grid().DoubleClick(Item(u"A"), kName); })
        .run([](os::HWND) { Grid().DoubleClick(Item(u"D"), kObjects); })
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 107), u"Current Layer : D"); })
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), DlgText(u"DG_LAY_NOCUR")); })
        .click(os::IDOK);
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    dlg::RunLayersDialog(window, nullptr);
    EXPECT_EQ(layers().GetCurrentLayer(), Layer(u"D"));
    EXPECT_TRUE(Layer(u"D")->IsOn());
}

TEST_F(LayersDialogTest, CancelledColourChangesNoSelectedLayer) {
    os::script::on(kLayersTemplate)
        .run([](os::HWND) {
            Grid().Click(Item(u"A"), kName);
            Grid().ClickWith(os::VK_CONTROL, Item(u"B"), kName);
            Grid().Click(Item(u"A"), kColor);
        })
        .click(kDlgCancel);
    os::script::on(1921).click(kDlgCancel);
    dlg::RunLayersDialog(window, nullptr);
    EXPECT_EQ(Layer(u"A")->GetColor(), kColorForeground);
    EXPECT_EQ(Layer(u"B")->GetColor(), kColorForeground);
}

TEST_F(LayersDialogTest, ViewportModeEditsOverrides) {
    DrDbViewport* viewport = DrDbViewport::Create(drawing.GetModelSpace());
    os::script::on(kLayersTemplate)
        .run([](os::HWND d) { EXPECT_EQ(std::u16string(os::GetWindowTextString(d)), u"Viewport Layers  (5)"); })
        .run([this, viewport](os::HWND) {
            EXPECT_EQ(dlg::LayerCellBitmap(*Layer(u"B"), kStatus), 143);
            Grid().DoubleClick(Item(u"B"), kStatus);
            EXPECT_EQ(dlg::LayerCellBitmap(*Layer(u"B"), kStatus), 144);
            Grid().Click(Item(u"B"), kOn);
            ASSERT_NE(viewport->FindVpLayer(Layer(u"B")), nullptr);
            EXPECT_FALSE(viewport->FindVpLayer(Layer(u"B"))->IsOn());
            EXPECT_TRUE(Layer(u"B")->IsOn());
        })
        .click(104)  // no tool buttons in viewport mode
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"Not available at viewport mode"); })
        .click(os::IDOK);
    EXPECT_FALSE(dlg::RunLayersDialog(window, viewport));
    delete viewport;
}

TEST_F(LayersDialogTest, NeedsADrawingAndRemembersColumnWidths) {
    DrWindow* empty = DrWindow::Create(host, 0, 0, 0, 100, 100, 0);
    EXPECT_FALSE(dlg::RunLayersDialog(empty, nullptr));
    DrWindow::Delete(empty);
    os::script::on(kLayersTemplate).close();
    EXPECT_FALSE(dlg::RunLayersDialog(window, nullptr));
    EXPECT_EQ(EngineSettings().layersColumns[1], 150);
    EXPECT_EQ(EngineSettings().layersColumns[12], 50);
}

TEST_F(LayersDialogTest, PopupUnlocksAllAndClearsALayer) {
    Layer(u"A")->SetLocked(true);
    Layer(u"D")->SetLocked(true);
    os::script::on(kLayersTemplate)
        .run([](os::HWND) {
            os::script::ChooseFromNextMenu(5);  // Unlock All Layers
            Grid().RightClick(Item(u"A"), kName);
        })
        .run([this](os::HWND) {
            EXPECT_FALSE(Layer(u"A")->IsLocked());
            EXPECT_FALSE(Layer(u"D")->IsLocked());
            Grid().Click(Item(u"C"), kName);
            os::script::ChooseFromNextMenu(7);  // Clear Layer
            Grid().RightClick(Item(u"C"), kName);
        })
        .run([](os::HWND) { EXPECT_EQ(Grid().CellText(Item(u"C"), kObjects), u"0"); })
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"Are you sure to delete 1 entities of the layer\n'C' ?");
        })
        .click(os::IDYES);
    dlg::RunLayersDialog(window, nullptr);
    EXPECT_EQ(drawing.GetModelSpace()->CountEntities(), 0);
}

namespace {

// A shapefile of one polyline record with the points (0, 0), (1, 2), (3, 2).
std::string OnePolylineFile() {
    std::string b(100, '\0');
    auto big = [](std::string& s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (24 - 8 * i));
    };
    auto little = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
    };
    auto real = [](std::string& s, double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i) s += char(u >> (8 * i));
    };
    std::string c;
    little(c, 3);
    c.resize(36);
    little(c, 1);
    little(c, 3);
    little(c, 0);
    for (double v : {0.0, 0.0, 1.0, 2.0, 3.0, 2.0}) real(c, v);
    std::string record(8, '\0');
    big(record, 0, 1);
    big(record, 4, uint32_t(c.size() / 2));
    b += record + c;
    big(b, 0, 9994);
    big(b, 24, uint32_t(b.size() / 2));
    b[32] = 3;
    return b;
}

}  // namespace

TEST_F(LayersDialogTest, PopupLoadsAShapefileOntoTheSelectedLayer) {
    os::testing::TempFolder folder;
    const std::u16string file = os::testing::EnginePath(folder.Write("roads.shp", OnePolylineFile()));
    const std::u16string empty = os::testing::EnginePath(folder.Write("empty.shp", "not a shapefile"));
    const int before = drawing.GetModelSpace()->CountEntities();
    std::vector<std::u16string> reports;
    std::u16string secondFolder;
    os::script::on(kLayersTemplate)
        .run([](os::HWND) {
            Grid().Click(Item(u"B"), kName);
            os::script::ChooseFromNextMenu(8);  // Load ArcView Shapefile; the dialog is cancelled
            Grid().RightClick(Item(u"B"), kName);
            Grid().Click(Item(u"B"), kName);
            os::script::ChooseFromNextMenu(8);
            Grid().RightClick(Item(u"B"), kName);
        })
        .run([this](os::HWND) {
            EXPECT_EQ(Grid().CellText(Item(u"B"), kObjects), u"1");
            Grid().Click(Item(u"D"), kName);
            os::script::ChooseFromNextMenu(8);
            Grid().RightClick(Item(u"D"), kName);
        })
        .click(kDlgCancel);
    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, file).click(os::IDOK);
    os::script::on(os::kOpenFileTemplate)
        .run([&](os::HWND d) { secondFolder = ItemText(d, os::kFileFolderText); })
        .type(os::kFileNameEdit, empty)
        .click(os::IDOK);
    for (int i = 0; i < 2; ++i)
        os::script::on(os::kMessageBoxTemplate)
            .run([&](os::HWND box) { reports.push_back(ItemText(box, os::kMessageBoxText)); })
            .click(os::IDOK);
    dlg::RunLayersDialog(window, nullptr);

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], u"1 entities have been added to the layer\n'B'\nLoaded from the file\n'" + file + u"'");
    EXPECT_EQ(reports[1], u"0 entities have been added to the layer\n'D'\nLoaded from the file\n'" + empty + u"'");
    // The second dialog opened in the folder of the first file.
    EXPECT_NE(secondFolder.find(os::testing::EnginePath(folder.path().filename())), std::u16string::npos);
    ASSERT_EQ(drawing.GetModelSpace()->CountEntities(), before + 1);
    DrDbEntity* added = drawing.GetModelSpace()->GetLastEntity();
    EXPECT_EQ(added->GetLayer(), Layer(u"B"));
    EXPECT_EQ(added->GetExtents().xmax, 3000.0);
    // The layer of the import stays current; a file that is not a
    // shapefile changes nothing.
    EXPECT_EQ(layers().GetCurrentRecord(), Layer(u"B"));
}
