// "Test Dialog" and the information page on the dialog-layout kit: their
// controls and layout, the bound values of the sample, and that only OK
// ends either dialog.
#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/os.h"
#include "tools/InfoDialog.h"
#include "tools/TestDialog.h"
#include "ui/controls.h"
#include "ui/script.h"

namespace tools_test {
namespace {

namespace q = os::quick;

class SampleDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        os::RegisterStandardControls();
    }
    void TearDown() override {
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
    }
    os::headless::Session session;
};

TEST_F(SampleDialogs, TestDialogHoldsTheKitsControlsAndKeepsNothing) {
    TestDialogValues values;
    const os::DialogTemplate t = MakeTestDialog(values).BuildTemplate();
    EXPECT_EQ(t.caption, u"Test Dialog");
    auto find = [&](std::u16string_view text) -> const os::DialogItem* {
        for (const auto& d : t.items)
            if (d.text == text) return &d;
        return nullptr;
    };
    for (const char16_t* text :
         {u"Unicode paragraph!", u"Testing the font", u"Link to The Link", u"Never show me anything ever again",
          u"Options", u"Option 6", u"Option C5", u"Multi-select:", u"OK"})
        EXPECT_NE(find(text), nullptr) << std::string(text, text + std::char_traits<char16_t>::length(text)).size();
    // Options 4-6 stand in the group box's second column.
    EXPECT_GT(find(u"Option 4")->x, find(u"Option 1")->x);
    EXPECT_EQ(find(u"Option 4")->y, find(u"Option 1")->y);
    // The OK button is the last item, centred under everything.
    const os::DialogItem* ok = find(u"OK");
    EXPECT_EQ(ok->id, q::kFirstItemId + 20);
    for (const auto& d : t.items) EXPECT_LE(d.y, ok->y);

    // Bound values follow the user; ShowTestDialog keeps none of them.
    os::script::on(u"Test Dialog").check(q::kFirstItemId + 7, false).click(q::kFirstItemId + 20);
    MakeTestDialog(values).ShowModal(nullptr);
    EXPECT_EQ(values.neverShow, 0);
    os::script::on(u"Test Dialog").close().click(q::kFirstItemId + 20);
    ShowTestDialog();
}

TEST_F(SampleDialogs, InfoPageWithAnEmptyNoteAndOtherLetters) {
    const os::DialogTemplate t = MakeInfoDialogPage("Caf\xc3\xa9",
                                                    "Stra\xc3\x9f"
                                                    "e\nzwei",
                                                    "")
                                     .BuildTemplate();
    EXPECT_EQ(t.caption, u"Caf\u00e9");
    ASSERT_EQ(t.items.size(), 4u);  // icon, body, note, OK
    EXPECT_EQ(t.items[1].text, u"Stra\u00dfe\nzwei");
    EXPECT_EQ(t.items[2].text, u"");
    EXPECT_EQ(t.items[3].text, u"OK");
    os::script::on(u"Caf\u00e9").close().click(q::kFirstItemId + 5);
    BuildInfoDialogPage("Caf\xc3\xa9", "body", "");
}

}  // namespace
}  // namespace tools_test
