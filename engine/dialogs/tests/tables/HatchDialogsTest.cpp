// The hatch pattern dialogs: the pattern list (and mutated pattern files),
// the density text, the solid entry, the remembered entry, the request for
// a missing pattern file, the preview's picture filling its frame, and the
// preview block beside a user block of the old preview name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/DialogTestSupport.h"
#include "support/testing/ByteMutations.h"
#include "commands/framework/DrHatchParams.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrHatchDialogs.h"
#include "entities/hatch/DrDbHatch.h"
#include "fuzz/DialogReaderFuzz.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "gdi/dc.h"
#include "view/DrWindow.h"

namespace {

constexpr int kCombo = 105, kAngle = 109, kScale = 111, kDensity = 112, kList = 120;
constexpr char kPatterns[] = "*TEN,Ten apart\n0, 0,0, 0,10\n*ANSI31,ANSI Iron\n45, 0,0, 0,.125\n";

// The rectangle of a preview window's pixels that differ from its corner
// pixel (the margin the zoom leaves), and the window's size.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, width = 0, height = 0;
};
Ink PreviewInk(os::HWND dialog) {
    os::headless::PumpMessages();
    Ink ink;
    os::HWND preview = os::GetWindow(os::GetDlgItem(dialog, 107), os::GW_CHILD);
    os::Rect client;
    os::GetClientRect(preview, &client);
    ink.width = client.right;
    ink.height = client.bottom;
    os::HDC dc = os::GetDC(preview);
    const os::COLORREF background = dc->GetPixel(0, 0);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (dc->GetPixel(x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    os::ReleaseDC(preview, dc);
    return ink;
}

std::vector<std::u16string> Entries(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    auto entries = ReadHatchPatternEntries(f);
    std::fclose(f);
    return entries;
}

class HatchDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        OpenWindow();
        SetCurrentHatchPatternFile(os::testing::EnginePath(folder.Write("test.pat", kPatterns)));
        dlg::HatchDialogEntryIndex() = 0;
        params.minCorner = {0, 0};
        params.maxCorner = {50, 20};
        bool existed = false;
        user = drawing.GetBlockTable()->AddBlock(u"*@# Hatch Block #@*", &existed);
        blocks = drawing.GetBlockTable()->GetCount();
    }
    void TearDown() override {
        // The user's block of the old preview name is left alone.
        EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"*@# Hatch Block #@*"), user);
        EXPECT_EQ(user->CountEntities(), 0);
        EXPECT_EQ(drawing.GetBlockTable()->GetCount(), blocks);
        CloseWindow();
        SetCurrentHatchPatternFile(u"");
        DrawingDialogTest::TearDown();
    }

    os::testing::TempFolder folder;
    DrHatchParams params;
    DrDbBlock* user = nullptr;
    int blocks = 0;
};

}  // namespace

TEST(HatchPatternList, HeadersInFileOrder) {
    EXPECT_EQ(Entries(kPatterns), (std::vector<std::u16string>{u"TEN,Ten apart", u"ANSI31,ANSI Iron"}));
    EXPECT_EQ(Entries("*A,a\r\n*B,b"), (std::vector<std::u16string>{u"A,a", u"B,b"}));
    // The rest of an over-long line does not start a pattern.
    const auto cut = Entries("*LONG," + std::string(300, 'x') + "*NOT,rest\n*NEXT,n\n");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), kHatchListLineMax - 1);
    EXPECT_EQ(cut[1], u"NEXT,n");
    EXPECT_TRUE(Entries("").empty());
    FeedMutations(std::vector<uint8_t>(std::begin(kPatterns), std::end(kPatterns) - 1), 53, 1000,
                  [](const std::vector<uint8_t>& m) { FuzzHatchPatternListReader(m.data(), m.size()); });
}

TEST_F(HatchDialogsTest, DensityAndTheSolidEntry) {
    os::script::on(kHatchTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, kCombo, os::CB_GETCOUNT, 0, 0), 3);
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kScale)));
            EXPECT_EQ(ItemText(d, kDensity), u" ");
        })
        .select(kCombo, 1)
        .type(kScale, u"2")
        .run([](os::HWND d) {
            EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kAngle)));
            EXPECT_EQ(ItemText(d, kDensity), u"Density = 2.5");
            // About five repeats across the preview.
            const DrDbHatch* hatch = dlg::HatchPreviewHatch();
            ASSERT_NE(hatch, nullptr);
            os::Rect frame;
            os::GetClientRect(os::GetDlgItem(d, 107), &frame);
            EXPECT_NEAR(hatch->GetScale(), (frame.right + 0.01) / 10 / 5.123, 1e-9);
        })
        .type(kScale, u"0")
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kDensity), u"Density = ***"); })
        .type(kScale, u"4")
        .type(kAngle, u"-90")
        .click(kDlgOk);
    ASSERT_TRUE(dlg::RunHatchDialog(window, &params));
    EXPECT_EQ(std::u16string(params.pattern), u"TEN,Ten apart");
    EXPECT_DOUBLE_EQ(params.scale, 4.0);
    EXPECT_NEAR(params.angle, 1.5 * 3.14159265358979323846, 1e-9);
    EXPECT_EQ(params.patternFile, GetCurrentHatchPatternFile());

    // The entry is remembered; "  *SOLID*" disables the values again.
    os::script::on(kHatchTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, kCombo, os::CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(ItemText(d, kScale), u"4.0");
        })
        .select(kCombo, 0)
        .run([](os::HWND d) {
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kAngle)));
            EXPECT_EQ(ItemText(d, kDensity), u" ");
            EXPECT_TRUE(dlg::HatchPreviewHatch()->IsSolid());
        })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunHatchDialog(window, &params));
    EXPECT_EQ(dlg::HatchPreviewHatch(), nullptr);
}

TEST_F(HatchDialogsTest, AShorterFileChoosesTheFirstEntry) {
    dlg::HatchDialogEntryIndex() = 2;
    SetCurrentHatchPatternFile(os::testing::EnginePath(folder.Write("short.pat", "*ONE,One\n0, 0,0, 0,1\n")));
    os::script::on(kHatchTemplate)
        .run([](os::HWND d) { EXPECT_EQ(os::SendDlgItemMessage(d, kCombo, os::CB_GETCURSEL, 0, 0), 0); })
        .click(kDlgCancel);
    dlg::RunHatchDialog(window, &params);
}

TEST_F(HatchDialogsTest, AMissingPatternFileIsAskedForFirst) {
    SetCurrentHatchPatternFile(u"/nowhere/none.pat");
    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    EXPECT_FALSE(dlg::RunHatchDialog(window, &params));
    const std::u16string chosen = os::testing::EnginePath(folder / "test.pat");
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, chosen).click(os::IDOK);
    os::script::on(kHatchTemplate).click(kDlgCancel);
    EXPECT_FALSE(dlg::RunHatchDialog(window, &params));
    EXPECT_EQ(GetCurrentHatchPatternFile(), chosen);
    EXPECT_EQ(GetHatchPatternFolder(), os::testing::EnginePath(folder.path()));
    SetHatchPatternFolder(u"");
}

TEST_F(HatchDialogsTest, SelectPatternGivesTheEntryOrNothingForSolid) {
    char16_t pattern[64] = u"ansi31,ansi iron";
    os::script::on(kSelectHatchPatternTemplate)
        .run([](os::HWND d) { EXPECT_EQ(os::SendDlgItemMessage(d, kList, os::LB_GETCURSEL, 0, 0), 2); })
        .select(kList, 1)
        .click(kDlgOk);
    ASSERT_TRUE(dlg::RunSelectHatchPatternDialog(host, window, pattern, std::size(pattern)));
    EXPECT_EQ(std::u16string(pattern), u"TEN,Ten apart");
    os::script::on(kSelectHatchPatternTemplate).select(kList, 0).click(kDlgOk);
    ASSERT_TRUE(dlg::RunSelectHatchPatternDialog(host, window, pattern, std::size(pattern)));
    EXPECT_EQ(std::u16string(pattern), u"");
    os::script::on(kSelectHatchPatternTemplate).select(kList, 2).click(kDlgCancel);
    EXPECT_FALSE(dlg::RunSelectHatchPatternDialog(host, window, pattern, std::size(pattern)));
    EXPECT_EQ(std::u16string(pattern), u"");
}

// The hatch fills the preview frame, centred, less the 5 % the zoom leaves
// around the boundary: for the solid fill and for a pattern of slanted
// lines, which reach the boundary's left and right edges.
TEST_F(HatchDialogsTest, ThePreviewFillsItsFrame) {
    for (int entry : {0, 2}) {
        SCOPED_TRACE(entry);
        Ink ink;
        os::script::on(kHatchTemplate)
            .select(kCombo, entry)
            .run([&ink](os::HWND d) { ink = PreviewInk(d); })
            .click(kDlgCancel);
        dlg::RunHatchDialog(window, &params);
        ASSERT_GT(ink.width, 200);
        EXPECT_NEAR(ink.right + 1 - ink.left, 0.95 * ink.width, 2);
        EXPECT_NEAR(ink.left, ink.width - 1 - ink.right, 2);
        if (entry == 0) {
            EXPECT_NEAR(ink.top, ink.height - 1 - ink.bottom, 2);
            EXPECT_LT(ink.top, 5);
        }
    }
}
