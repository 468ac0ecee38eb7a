// "Test Dialog" on the dialog-layout kit.
#include "tools/TestDialog.h"

#include "core/message.h"

namespace {

std::vector<std::u16string> Items() { return {u"Item 1", u"Item 2", u"Item 3", u"Item 4", u"Item 5"}; }

}  // namespace

os::quick::Dialog MakeTestDialog(TestDialogValues& v) {
    namespace q = os::quick;
    q::Dialog d(u"Test Dialog");
    d.Add(q::InformationIcon());
    d.Add(q::ColumnBreak());
    d.Add(q::Paragraph(u"Hello, World! This is a really long paragraph in order to show button alignment is centred.",
                       {}, q::kDefaultColour, 1));
    d.Add(q::Paragraph(u"Unicode paragraph!"));
    d.Add(q::Paragraph(u"Testing the font", {u"MS Shell Dlg 2", -24, 1}, 0x0000FF00));
    d.Add(q::Link(u"Link to <a href=\"https://example.com/\">The Link</a>"));
    d.Add(q::SectionBreak());
    d.Add(q::CheckBox(u"Never show me anything ever again", &v.neverShow));
    d.Add(q::CheckBox(u"Maybe never show me anything again", &v.maybeNever, true));
    d.Add(q::GroupBox(u"Options",
                      {q::RadioButton(u"Option 1", &v.option1, true), q::RadioButton(u"Option 2", &v.option2, false),
                       q::RadioButton(u"Option 3", &v.option3, false), q::ColumnBreak(),
                       q::RadioButton(u"Option 4", &v.option4, false), q::RadioButton(u"Option 5", &v.option5, false),
                       q::RadioButton(u"Option 6", &v.option6, false)},
                      1));
    d.Add(q::ComboBox(Items(), &v.listChoice));
    d.Add(q::Edit(&v.editText));
    d.Add(q::EditableComboBox(Items(), &v.freeform));
    d.Add(q::ListBox(Items(), &v.listBoxChoice));
    d.Add(q::Group({q::Paragraph(u"Multi-select:"), q::MultiSelectListBox(Items(), &v.multiSelection)}));
    d.Add(q::RadioButton(u"Option B1", &v.optionB1, true));
    d.Add(q::RadioButton(u"Option B2", &v.optionB2, false));
    d.Add(q::RadioButton(u"Option B3", &v.optionB3, false));
    d.Add(q::RadioButtonGroup({u"Option C1", u"Option C2", u"Option C3", u"Option C4", u"Option C5"}, &v.optionC));
    d.Add(q::TabControl({q::TabPage(u"Hello", {q::Paragraph(u"xThis is on tab \"Hello\"")}),
                         q::TabPage(u"World", {q::Paragraph(u"This is on tab \"World\"")})}));
    d.Add(q::Button(u"OK", 1, 3));
    return d;
}

void ShowTestDialog() {
    TestDialogValues values;
    MakeTestDialog(values).ShowModal(os::GetActiveWindow());
}
