// The program's own dialogs on the dialog-layout kit, shown under the Qt
// back-end: every label, button and check box shows its whole text.
#include <gtest/gtest.h>

#include <string>

#include "core/os.h"
#include "testing/qt_test.h"
#include "tools/InfoDialog.h"
#include "tools/TestDialog.h"
#include "ui/dialog.h"
#include "ui/script.h"

namespace {

TEST(QtDialogTexts, TheProgramsDialogsShowEveryTextWhole) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    os::script::Reset();
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    const os::HWND host = os::testing::CreateHostWindow(u"Dialog texts", 40, 40, 640, 480);
    ASSERT_TRUE(host);
    TestDialogValues values;
    const struct {
        const char16_t* caption;
        os::quick::Dialog dialog;
    } dialogs[] = {
        {u"Test Dialog", MakeTestDialog(values)},
        {u"Influence Area", MakeInfoDialogPage("Influence Area",
                                               "Enter the sites of the columns, then draw the boundary of the slab.\n"
                                               "Each column takes the load of the cell around it.",
                                               "Finally, Click DrawA")},
    };
    for (const auto& [caption, dialog] : dialogs) {
        os::script::on(caption).run([caption](os::HWND shown) {
            for (const std::string& cut : os::testing::CutTexts(shown))
                ADD_FAILURE() << std::string(caption, caption + std::char_traits<char16_t>::length(caption)) << ": "
                              << cut;
            os::EndDialog(shown, 1);
        });
        dialog.ShowModal(host);
    }
    EXPECT_TRUE(os::script::Unused().empty());
    os::script::Reset();
    os::script::SetFailureHandler(nullptr);
    os::DestroyWindow(host);
    os::Shutdown();
}

}  // namespace
