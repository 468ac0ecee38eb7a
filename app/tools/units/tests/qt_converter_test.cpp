// The converter under the Qt back-end (QT_QPA_PLATFORM=offscreen): created in
// a host window as the tools pane creates it, switched to Temperature with a
// conversion shown, grabbed and saved as units-converter.png in the test
// build folder for people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "core/os.h"
#include "gdi/gdi.h"
#include "testing/qt_test.h"
#include "tools/units/CUnitConvertWndAF.h"
#include "ui/controls.h"

namespace {

using os::testing::CountColour;

// The expectations count pixels of known colours instead of comparing with a stored picture, so
// small differences in text rendering do not matter. Each threshold is a lower bound, as 250 * 15
// = 3750 pixels for the caption.
TEST(QtConverter, ShowsCaptionListsAndTheColouredUnitLabel) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Unit converter", 40, 40, 320, 420);
    ASSERT_TRUE(host);
    CUnitConvertWndAF converter;
    ASSERT_TRUE(converter.Create(nullptr, host, 0, 320, 420));
    os::SendMessage(converter.Control(kGroupComboId), os::CB_SETCURSEL, 12, 0);
    os::SendMessage(converter.Frame().window, os::WM_COMMAND, os::MAKEWPARAM(kGroupComboId, os::CBN_SELCHANGE),
                    reinterpret_cast<os::LPARAM>(converter.Control(kGroupComboId)));
    // As with the combo, the message moves the selection silently and the notification after it
    // triggers the conversion. Row 1 is Fahrenheit: 1 Celsius gives 33.8.
    os::SendMessage(converter.Control(kOutputListId), os::LB_SETCURSEL, 1, 0);
    os::SendMessage(converter.Frame().window, os::WM_COMMAND, os::MAKEWPARAM(kOutputListId, os::LBN_SELCHANGE),
                    reinterpret_cast<os::LPARAM>(converter.Control(kOutputListId)));
    ASSERT_EQ(os::GetWindowTextString(converter.Control(kOutputEditId)), u"33.8");
    // Lets pending painting finish, since the picture shows whatever has been drawn by then.
    os::testing::Pump(200);

    // The window is found by its title, which must stay the same as the one given to
    // CreateHostWindow.
    const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Unit converter"));
    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral(FERRO_UNITS_SCREENSHOT_DIR "/units-converter.png"));
    EXPECT_GT(CountColour(picture, os::GetSysColor(os::COLOR_BTNFACE), 0, 24), 250 * 15) << "the caption face";
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 205), 0, 24), 30) << "the title";
    EXPECT_GT(CountColour(picture, os::RGB(237, 236, 234)), 300 * 40) << "the background";
    EXPECT_GT(CountColour(picture, os::RGB(150, 0, 220)), 3 * 60) << "the unit names";
    EXPECT_GT(CountColour(picture, os::GetSysColor(os::COLOR_HIGHLIGHT)), 2 * 100 * 12) << "both selected rows";
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 200)), 100) << "the input unit label's background";
    const QRgb background = qRgb(237, 236, 234);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(picture.pixel(160, 150) & 0xFFFFFF, background & 0xFFFFFF) << "the combo shows only its field";
    EXPECT_EQ(picture.pixel(160, 60) & 0xFFFFFF, background & 0xFFFFFF);

    // The window has to go while the back-end still runs, so Shutdown comes last.
    os::DestroyWindow(host);
    os::Shutdown();
}

// What a user's pick sends: the new selection, then its notification.
void Pick(CUnitConvertWndAF& converter, int id, int row) {
    const os::HWND control = converter.Control(id);
    // Combo boxes and lists use different messages for the same step, so the id decides both the
    // selection message here and the notification code below.
    os::SendMessage(control, id == kGroupComboId ? os::CB_SETCURSEL : os::LB_SETCURSEL, static_cast<os::WPARAM>(row),
                    0);
    os::SendMessage(converter.Frame().window, os::WM_COMMAND,
                    os::MAKEWPARAM(id, id == kGroupComboId ? os::CBN_SELCHANGE : os::LBN_SELCHANGE),
                    reinterpret_cast<os::LPARAM>(control));
}

TEST(QtConverter, TheResultFieldShowsEveryResultWholeInTheToolsPane) {
    // The tools pane's converter (as wide at the program's size as
    // maximised): in every group, the longest result of each input over the
    // output units shows whole in its field, and so does "Below absolute
    // zero"; so do the unit rows.
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Unit converter", 40, 40, 600, 320);
    ASSERT_TRUE(host);
    CUnitConvertWndAF converter;
    ASSERT_TRUE(converter.Create(nullptr, host, 0, 585, 292));
    const os::HWND output = converter.Control(kOutputEditId);
    // Asks with the list box message, so it fits the two unit lists but not the group combo.
    const auto count = [&converter](int id) {
        return static_cast<int>(os::SendMessage(converter.Control(id), os::LB_GETCOUNT, 0, 0));
    };
    const int groups = static_cast<int>(os::SendMessage(converter.Control(kGroupComboId), os::CB_GETCOUNT, 0, 0));
    ASSERT_EQ(groups, 16);
    bool belowZero = false;
    for (int group = 0; group < groups; ++group) {
        Pick(converter, kGroupComboId, group);
        // These inputs stretch the result in different ways: a huge and a tiny exponent, many
        // digits, and a value below absolute zero in all three temperature units. They are set
        // after the group is picked because a group choice resets the input.
        for (const char16_t* input : {u"-1.2345678901e300", u"-1.2345678901e-300", u"-123456789.12345", u"-1000"}) {
            os::SetWindowText(converter.Control(kInputEditId), input);
            // Only the first and last input units are tried, which keeps the number of conversions
            // down; the output side runs through all units.
            for (int from : {0, count(kInputListId) - 1}) {
                Pick(converter, kInputListId, from);
                int longest = 0;
                std::size_t length = 0;
                for (int to = 0; to < count(kOutputListId); ++to) {
                    Pick(converter, kOutputListId, to);
                    const std::size_t n = os::GetWindowTextString(output).size();
                    // Length is counted in characters, and on a tie the earlier unit stays.
                    if (n > length) length = n, longest = to;
                }
                // The search ends on the last unit, so the one with the longest text is picked
                // again before the window is examined.
                Pick(converter, kOutputListId, longest);
                const std::u16string shown = os::GetWindowTextString(output);
                belowZero |= shown == u"Below absolute zero";
                // The whole converter window is searched for cut texts, so labels and unit rows
                // are covered along with the result field. Each find is reported without stopping
                // the loops.
                for (const std::string& cut : os::testing::CutTexts(converter.Frame().window))
                    ADD_FAILURE() << "group " << group << " from unit " << from << ": " << cut;
            }
        }
    }
    // Guards the loops above: if the message had not appeared, its fit in the field would have
    // gone untested without any failure.
    EXPECT_TRUE(belowZero) << "the temperatures' message was shown";
    os::DestroyWindow(host);
    os::Shutdown();
}

}  // namespace
