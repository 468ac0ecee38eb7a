// Message boxes, built as a dialog template sized to the text.

#include "ui/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/os.h"
#include "gdi/dc.h"
#include "sys/codepage.h"
#include "ui/box_icons.h"
#include "ui/answers.h"
#include "ui/controls.h"
#include "ui/dialog_units.h"
#include "ui/script.h"

namespace os {

namespace {

struct BoxButton {
  int id;
  const char16_t* text;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
  }
}

bool HasIcon(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND:
    case MB_ICONQUESTION:
    case MB_ICONEXCLAMATION:
    case MB_ICONASTERISK: return true;
    default: return false;
  }
}

// What Escape, the close box and Alt+F4 mean for a set of buttons (0:
// nothing): Cancel, else No (a yes/no box closed is a No), else the one
// button there is.
int CancelId(const std::vector<BoxButton>& buttons) {
  for (int id : {IDCANCEL, IDNO})
    for (const BoxButton& b : buttons)
      if (b.id == id) return id;
  return buttons.size() == 1 ? buttons[0].id : 0;
}

// The answer of a box nobody answers: the one that goes no further.
int DeclinedId(const std::vector<BoxButton>& buttons) {
  for (int id : {IDCANCEL, IDNO, IDABORT})
    for (const BoxButton& b : buttons)
      if (b.id == id) return id;
  return buttons[0].id;
}

script::UnattendedMessageListener& Listener() {
  static script::UnattendedMessageListener listener = nullptr;
  return listener;
}

std::string Utf8(const std::u16string& text) {
  std::string out(text.size() * 3 + 1, '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                    static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<std::size_t>(std::max(n, 0)));
  return out;
}

void TellUnattended(const std::u16string& caption, const std::u16string& text) {
  std::fprintf(stderr, "%s: %s\n", Utf8(caption).c_str(), Utf8(text).c_str());
  if (Listener()) Listener()(caption.c_str(), text.c_str());
}

struct BoxRun {
  std::vector<BoxButton> buttons;
  int defaultId = IDOK;
  HICON icon = nullptr;
};

INT_PTR BoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* run = reinterpret_cast<BoxRun*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      // The default button takes the focus, so Enter presses it.
      SetWindowLongPtr(dlg, DWLP_USER, lp);
      if (const HICON icon = reinterpret_cast<BoxRun*>(lp)->icon)
        SendDlgItemMessage(dlg, kMessageBoxIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
      SetFocus(GetDlgItem(dlg, reinterpret_cast<BoxRun*>(lp)->defaultId));
      return false;
    case WM_COMMAND: {
      if (!run) return false;
      int id = LOWORD(wp);
      if (id == IDCANCEL) id = CancelId(run->buttons);
      if (id == 0) return true;
      for (const BoxButton& b : run->buttons)
        if (b.id == id) EndDialog(dlg, id);
      return true;
    }
    default:
      return false;
  }
}

// The text's size in dialog units, measured with the dialog font.
Size MeasureText(const std::u16string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONT lf;
  lf.lfHeight = -11;
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = dc ? dc->SelectObject(font) : nullptr;
  int width = 0, lines = 0, textHeight = 13;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    Size s{static_cast<int>(end - start) * 6, 13};
    if (dc) dc->GetTextExtentPoint32(text.data() + start, static_cast<int>(end - start), &s);
    width = std::max(width, s.cx);
    textHeight = s.cy;
    ++lines;
    start = end + 1;
  }
  if (dc) {
    dc->SelectObject(old);
    DeleteDC(dc);
  }
  DeleteObject(font);
  // In the dialog units of the box's font (the default dialog font).
  const Size units = DialogTemplateUnits(u"MS Shell Dlg", 8);
  return Size{(width * 4 + units.cx - 1) / units.cx, (lines * textHeight * 8 + units.cy - 1) / units.cy + 2};
}

}  // namespace

int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
  BoxRun run{ButtonsOf(type)};
  const std::u16string body = text ? text : u"";
  const std::u16string title = caption ? caption : u"Error";
  if (ui::Unattended(kMessageBoxTemplate, title)) {
    TellUnattended(title, body);
    return DeclinedId(run.buttons);
  }
  const Size textSize = MeasureText(body);
  const bool icon = HasIcon(type);
  const int textLeft = icon ? 36 : 10;
  const int buttonsWidth = static_cast<int>(run.buttons.size()) * 54 - 4;
  const int width = std::clamp(std::max(textLeft + textSize.cx + 10, buttonsWidth + 20), 120, 600);
  const int textHeight = std::max(textSize.cy, icon ? 20 : 8);

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.caption = title;
  t.cx = width;
  t.cy = 10 + textHeight + 10 + 14 + 7;
  if (icon) t.items.push_back({kMessageBoxIcon, u"STATIC", SS_ICON | SS_CENTERIMAGE, 8, 10, 20, 20, u""});
  t.items.push_back({kMessageBoxText, u"STATIC", SS_LEFT | SS_NOPREFIX, textLeft, 10, width - textLeft - 8, textHeight, body});
  const int defaultIndex = std::min<int>(static_cast<int>((type >> 8) & 0x3), static_cast<int>(run.buttons.size()) - 1);
  run.defaultId = run.buttons[static_cast<std::size_t>(defaultIndex)].id;
  int x = (width - buttonsWidth) / 2;
  for (std::size_t i = 0; i < run.buttons.size(); ++i) {
    const DWORD kind = static_cast<int>(i) == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    t.items.push_back({run.buttons[i].id, u"BUTTON", kind | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), x, t.cy - 21, 50, 14, run.buttons[i].text});
    x += 54;
  }
  if (icon) run.icon = ui::CreateBoxIcon(type);
  const INT_PTR r = ui::RunDialogTemplate(t, kMessageBoxTemplate, nullptr, owner, BoxProc, reinterpret_cast<LPARAM>(&run));
  if (run.icon) DestroyIcon(run.icon);
  return r > 0 ? static_cast<int>(r) : 0;
}

namespace script {
void SetUnattendedMessageListener(UnattendedMessageListener listener) { Listener() = listener; }
}  // namespace script

}  // namespace os
