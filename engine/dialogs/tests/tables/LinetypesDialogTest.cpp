// The linetypes manager and the load linetypes dialog: the linetype file
// rules (and mutated files), the sample line, typed scales, the columns'
// texts, refused deletions, the preview block and colours, and reloading
// with the yes/no/all answers of one run.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/DialogTestSupport.h"
#include "support/testing/ByteMutations.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrLinetypesDialog.h"
#include "dialogs/tables/DrLoadLinetypesDialog.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "entities/basic/DrDbLine.h"
#include "fuzz/DialogReaderFuzz.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "view/DrWindow.h"

namespace {

enum { kStatus = 0, kName, kLength, kScale, kRefs, kDescription, kFormat };

std::vector<DrLinetypeFileEntry> Parse(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    std::vector<DrLinetypeFileEntry> entries = ReadLinetypeEntries(f);
    std::fclose(f);
    return entries;
}

class LinetypesDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        OpenWindow();
        dash = linetypes().AddLinetype(u"Dash", u"A,1.0,-0.25", u"Dashes");
    }
    void TearDown() override {
        CloseWindow();
        dlg::CurrentLinetypeFile().clear();
        GetEventRecord(101)->SetProc(nullptr, 0, nullptr);
        DrawingDialogTest::TearDown();
    }
    DrDbLinetypeTable& linetypes() { return *static_cast<DrDbLinetypeTable*>(drawing.GetTable(kTableLinetype)); }
    DrDbLinetype* Linetype(const char16_t* name) { return static_cast<DrDbLinetype*>(linetypes().FindByName(name)); }
    static GridTestDriver Grid() { return GridTestDriver(dlg::LinetypesGrid()); }
    static int Item(const char16_t* name) { return Grid().FindItem(kName, name); }
    static void Edit(const char16_t* row, int column, const std::u16string& text) {
        Grid().Click(Item(row), column);
        Grid().Click(Item(row), column);
        ASSERT_TRUE(dlg::LinetypesGrid().IsEditing());
        Grid().TypeInEditor(text);
    }
    // A linetype file in the test's folder made the current one.
    void UseFile(const std::string& text) {
        dlg::CurrentLinetypeFile() = os::testing::EnginePath(folder.Write("test.lin", text));
    }

    os::testing::TempFolder folder;
    DrDbLinetype* dash = nullptr;
};

}  // namespace

TEST(LinetypeFileReader, LineRules) {
    struct Case {
        const char* text;
        std::vector<std::u16string> names;
    } cases[] = {
        {"*DASHED,Dashed __ __\nA,.5,-.25\n;comment\n", {u"DASHED"}},
        {"*DASHED,Dashed\n\nA,.5,-.25\n", {}},
        {"*DASHED,Dashed\n*NOCOMMA\nA,.5,-.25\n", {u"DASHED"}},
        {"*SHORT,Short\nA,\n", {}},
        {"*LAST,No line end\nA,.5,-.25", {}},
        {"*ONE,First\nA,1,-1\nA,2,-2\n*TWO,Second\r\nA,.5,-.5\r\n", {u"ONE", u"TWO"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto entries = Parse(c.text);
        std::vector<std::u16string> names;
        for (const auto& e : entries) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
    const auto entries = Parse("*DASHED,Dashed __ __\nA,.5,-.25\n;comment\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].description, u"Dashed __ __");
    EXPECT_EQ(entries[0].definition, u"A,.5,-.25");
    // A CRLF header keeps no carriage return; an over-long line is no line end.
    EXPECT_EQ(Parse("*TWO,Second\r\nA,.5,-.5\r\n")[0].description, u"Second");
    EXPECT_TRUE(Parse("*LONG,Long\n" + std::string(600, 'A') + "\n").empty());
}

TEST(LinetypeFileReader, MutatedFilesKeepTheirLimits) {
    const std::string seed = "*DASHED,Dashed __ __\nA,.5,-.25\n;c\n*DOT," + std::string(300, 'd') + "\nA,0,-.2\n";
    FeedMutations(std::vector<uint8_t>(seed.begin(), seed.end()), 41, 1500, [](const std::vector<uint8_t>& m) {
        FuzzLinetypeFileReader(m.data(), m.size());
        FILE* f = std::tmpfile();
        if (!m.empty()) std::fwrite(m.data(), 1, m.size(), f);
        std::rewind(f);
        for (const auto& e : ReadLinetypeEntries(f)) {
            EXPECT_LE(e.name.size(), kLinNameMax);
            EXPECT_LE(e.description.size(), kLinDescriptionMax);
            EXPECT_GT(e.definition.size(), 2u);
            EXPECT_LE(e.definition.size(), kLinPieceUnits);
        }
        std::fclose(f);
    });
}

TEST_F(LinetypesDialogTest, SampleLineAndColumnTexts) {
    dash->SetScale(2.0);
    DrDbLinetype* half = linetypes().AddLinetype(u"Half", u"A,.25,-.25", u"");
    half->SetScale(3.0);
    drawing.Settings().modelBackgroundColor = 0x123456;
    os::script::on(kLinetypesTemplate)
        .run([this](os::HWND) {
            ASSERT_NE(dlg::LinetypeSampleLine(), nullptr);
            // White on black while the dialog is open.
            EXPECT_EQ(drawing.GetSettings().modelBackgroundColor, 0);
            EXPECT_EQ(drawing.GetSettings().modelForegroundColor, 0xFFFFFF);
            Grid().Click(Item(u"Continuous"), kRefs);
            EXPECT_DOUBLE_EQ(dlg::LinetypeSampleLine()->x2, 1.0);
            Grid().Click(Item(u"Dash"), kRefs);
            EXPECT_DOUBLE_EQ(dlg::LinetypeSampleLine()->x2, 20.0);
            EXPECT_EQ(dlg::LinetypeSampleLine()->GetLinetype(), dash);
            EXPECT_EQ(Grid().CellText(Item(u"Half"), kLength), u"1.500");
            EXPECT_EQ(Grid().CellText(Item(u"Half"), kScale), u"3.0");
            Edit(u"Half", kScale, u"0");
            EXPECT_DOUBLE_EQ(Linetype(u"Half")->GetScale(), 1.0);
            Edit(u"Half", kScale, u"2000000");
            EXPECT_DOUBLE_EQ(Linetype(u"Half")->GetScale(), 1.0);
            Edit(u"Half", kDescription, u"Halves");
        })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunLinetypesDialog(window));
    EXPECT_EQ(std::u16string(Linetype(u"Half")->GetDescription()), u"Halves");
    EXPECT_EQ(drawing.GetSettings().modelBackgroundColor, 0x123456);
    EXPECT_EQ(drawing.GetSettings().modelForegroundColor, 0xFFFFFF);
}

TEST_F(LinetypesDialogTest, DeletionMarksRefusalsAndAUserBlockOfThePreviewName) {
    auto* layers = static_cast<DrDbLayerTable*>(drawing.GetTable(kTableLayer));
    layers->AddLayer(u"Walls", 1, linetypes().AddLinetype(u"Used", u"A,.5,-.5", u""), 25);
    bool existed = false;
    DrDbBlock* user = drawing.GetBlockTable()->AddBlock(u"D#5E0$-We", &existed);
    ASSERT_NE(user, nullptr);
    const int blocksBefore = drawing.GetBlockTable()->GetCount();
    os::script::on(kLinetypesTemplate)
        .run([](os::HWND) { Grid().Click(Item(u"Used"), kName); })
        .click(102)
        .run([](os::HWND) { Grid().Click(Item(u"Dash"), kName); })
        .click(102)
        .run([this](os::HWND) { EXPECT_EQ(dlg::LinetypeStatusBitmap(*dash), 176); })
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            // One selected row refused: the first text, then the list of
            // what cannot be deleted.
            EXPECT_EQ(ItemText(box, os::kMessageBoxText),
                      u"The selected linetype was not deleted.\n\nThe following linetypes cannot be deleted:\n"
                      u"\tLinetypes ByLayer, ByBlock, and Continuous\n\tThe current linetype\n"
                      u"\tLinetypes referenced by layers or objects");
        })
        .click(os::IDOK);
    EXPECT_FALSE(dlg::RunLinetypesDialog(window));
    ASSERT_NE(Linetype(u"Dash"), nullptr);
    EXPECT_TRUE(Linetype(u"Dash")->IsDeleted());
    os::script::on(kLinetypesTemplate).click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunLinetypesDialog(window));
    EXPECT_EQ(Linetype(u"Dash"), nullptr);
    EXPECT_NE(Linetype(u"Used"), nullptr);
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"D#5E0$-We"), user);
    EXPECT_EQ(user->CountEntities(), 0);
    EXPECT_EQ(drawing.GetBlockTable()->GetCount(), blocksBefore);
}

TEST_F(LinetypesDialogTest, HelpHiddenWithoutAHostProcedure) {
    os::script::on(kLinetypesTemplate)
        .run([](os::HWND d) {
            EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(d, kDlgHelp)));
            EXPECT_EQ(ItemRect(d, kDlgCancel).right, ItemRect(d, kDlgHelp).right);
        })
        .click(kDlgCancel);
    dlg::RunLinetypesDialog(window);
    ListenForHelp();
    os::script::on(kLinetypesTemplate)
        .run([](os::HWND d) { EXPECT_TRUE(os::IsWindowVisible(os::GetDlgItem(d, kDlgHelp))); })
        .click(kDlgHelp)
        .click(kDlgCancel);
    dlg::RunLinetypesDialog(window);
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].topic, 13);
}

TEST_F(LinetypesDialogTest, NewLoadsTheSelectedRowsFromTheFile) {
    UseFile("*DASH,New dashes\nA,.5,-.5\n*DOTS,Dots\nA,0,-.25\n*CENTER,Center\nA,1.25,-.25,.25,-.25\n");
    os::script::on(kLinetypesTemplate).click(101).run([](os::HWND) {
        EXPECT_NE(Item(u"DOTS"), -1);
        EXPECT_EQ(dlg::LinetypesGrid().m_currentRow != nullptr, true);
    }).click(kDlgCancel);
    os::script::on(kLoadLinetypesTemplate)
        .run([this](os::HWND d) {
            EXPECT_EQ(ItemText(d, 112), dlg::CurrentLinetypeFile());
            GridTestDriver load(dlg::LoadLinetypesGrid());
            ASSERT_EQ(dlg::LoadLinetypesGrid().m_rowCount, 3);
            EXPECT_EQ(load.CellText(0, 0), u"CENTER");
            load.Click(load.FindItem(0, u"DOTS"), 0);
        })
        .click(kDlgOk);
    dlg::RunLinetypesDialog(window);
    ASSERT_NE(Linetype(u"DOTS"), nullptr);
    EXPECT_EQ(Linetype(u"CENTER"), nullptr);
    EXPECT_EQ(Linetype(u"DOTS")->GetDefinitionText(), u"A,0,-.25");
}

TEST_F(LinetypesDialogTest, ReloadAnswersHoldForOneRun) {
    linetypes().AddLinetype(u"DOTS", u"A,0,-1", u"");
    UseFile("*DASH,New\nA,.5,-.5\n*DOTS,Dots\nA,0,-.25\n");
    const auto run = [this](std::initializer_list<int32_t> answers) {
        os::script::on(kLoadLinetypesTemplate)
            .run([](os::HWND) { GridTestDriver(dlg::LoadLinetypesGrid()).SelectAll(); })
            .click(kDlgOk);
        for (int32_t a : answers) os::script::on(kYesNoAllTemplate).click(a);
        DrDbLinetype* last = nullptr;
        bool reloaded = false;
        const bool counted = dlg::RunLoadLinetypesDialog(host, window, &last, &reloaded);
        return std::make_tuple(counted, last, reloaded);
    };
    // Yes to All on the first asks once and reloads both.
    auto [counted, last, reloaded] = run({kAnswerYesToAll});
    EXPECT_TRUE(counted && reloaded);
    EXPECT_EQ(last, Linetype(u"DASH"));
    EXPECT_EQ(Linetype(u"DASH")->GetDefinitionText(), u"A,.5,-.5");
    EXPECT_EQ(Linetype(u"DOTS")->GetDefinitionText(), u"A,0,-.25");
    // No to the first still asks for the second; No to All skips both.
    Linetype(u"DOTS")->ParseDefinition(u"A,0,-1");
    std::tie(counted, last, reloaded) = run({kAnswerNo, kAnswerYes});
    EXPECT_EQ(last, Linetype(u"DOTS"));
    EXPECT_EQ(Linetype(u"DOTS")->GetDefinitionText(), u"A,0,-.25");
    std::tie(counted, last, reloaded) = run({kAnswerNoToAll});
    EXPECT_FALSE(counted || reloaded);
}

TEST_F(LinetypesDialogTest, AMissingFileIsAskedForFirst) {
    dlg::CurrentLinetypeFile() = u"/nowhere/none.lin";
    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    EXPECT_FALSE(dlg::RunLoadLinetypesDialog(host, window, nullptr, nullptr));
    const std::u16string path = os::testing::EnginePath(folder.Write("chosen.lin", "*A1,One\nA,1,-1\n"));
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, path).click(os::IDOK);
    os::script::on(kLoadLinetypesTemplate)
        .run([](os::HWND) { EXPECT_EQ(dlg::LoadLinetypesGrid().m_rowCount, 1); })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunLoadLinetypesDialog(host, window, nullptr, nullptr));
    EXPECT_EQ(dlg::CurrentLinetypeFile(), path);
    EXPECT_EQ(dlg::LinetypeFileFolder(), os::testing::EnginePath(folder.path()) + u"/");
}

// Left without a change, by Cancel, by Escape or by OK, the manager leaves
// the drawing unmodified: its preview block and sample line are its own.
TEST_F(LinetypesDialogTest, LeftUnchangedTheDrawingStaysUnmodified) {
    for (int how : {int(kDlgCancel), int(os::VK_ESCAPE), int(kDlgManagerOk)}) {
        drawing.SetModified(false);
        if (how == os::VK_ESCAPE)
            os::script::on(kLinetypesTemplate).key(os::VK_ESCAPE);
        else
            os::script::on(kLinetypesTemplate).click(how);
        EXPECT_EQ(dlg::RunLinetypesDialog(window), how == kDlgManagerOk);
        EXPECT_FALSE(drawing.IsModified()) << how;
    }
}
