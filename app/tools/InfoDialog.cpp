// The information dialog on the dialog-layout kit.
#include "tools/InfoDialog.h"

#include "core/message.h"
#include "sys/codepage.h"

namespace {

std::u16string FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    std::u16string out(text.size(), u'\0');
    const int n = os::MultiByteToWideChar(os::CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()));
    out.resize(size_t(n > 0 ? n : 0));
    return out;
}

constexpr os::COLORREF kNoteColour = 0x002980B9;  // red 185, green 128, blue 41

}  // namespace

os::quick::Dialog MakeInfoDialogPage(const std::string& title, const std::string& body, const std::string& note) {
    os::quick::Dialog dialog(FromUtf8(title));
    dialog.Add(os::quick::InformationIcon());
    dialog.Add(os::quick::ColumnBreak());
    dialog.Add(os::quick::Paragraph(FromUtf8(body), {}, os::quick::kDefaultColour, 1));
    dialog.Add(os::quick::Paragraph(FromUtf8(note), {u"MS Shell Dlg 2", -18, 1}, kNoteColour, 0));
    dialog.Add(os::quick::SectionBreak());
    dialog.Add(os::quick::Button(u"OK", 1, 3));
    return dialog;
}

void BuildInfoDialogPage(const std::string& title, const std::string& body, const std::string& note) {
    MakeInfoDialogPage(title, body, note).ShowModal(os::GetActiveWindow());
}
