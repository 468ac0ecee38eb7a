// The dialog-layout kit over the layer's dialog boxes: items are measured
// with their fonts on the screen DC, placed in sections and columns, and
// shown from an indirect template whose procedure sets fonts, colours and
// the icon and ends the dialog by button results.
#include "ui/quickdialog.h"

#include <algorithm>
#include <memory>

#include "core/message.h"
#include "core/os.h"
#include "core/platform.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"

namespace os::quick {
namespace {

constexpr int kIconSide = 32;  // pixels
constexpr int kButtonHeight = 14, kButtonMinWidth = 50;
constexpr int kDialogFontHeight = -11;  // 8 points of the dialog font at 96 dpi

int ToUnitsX(int px) { return (px * 4 + kDialogBaseUnitX - 1) / kDialogBaseUnitX; }
int ToUnitsY(int px) { return (px * 8 + kDialogBaseUnitY - 1) / kDialogBaseUnitY; }

HFONT MakeFont(const FontSpec& f) {
    if (f.face.empty()) return nullptr;
    return CreateFont(f.height, 0, 0, 0, (f.style & 1) ? FW_BOLD : FW_NORMAL, (f.style & 2) != 0, (f.style & 4) != 0,
                      (f.style & 8) != 0, DEFAULT_CHARSET, 0, 0, 0, 0, f.face.c_str());
}

// Natural size in dialog units.
Size NaturalSize(const Item& item) {
    switch (item.kind) {
    case ItemKind::InformationIcon: return {ToUnitsX(kIconSide), ToUnitsY(kIconSide)};
    case ItemKind::Paragraph:
    case ItemKind::Button: {
        HDC dc = GetDC(nullptr);
        HFONT own = item.kind == ItemKind::Paragraph ? MakeFont(item.font) : nullptr;
        HFONT dialogFont = CreateFont(kDialogFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                      u"MS Shell Dlg");
        HFONT old = dc->SelectObject(own ? own : dialogFont);
        Rect r{0, 0, 0, 0};
        const std::u16string text = item.text.empty() ? u" " : item.text;
        dc->DrawText(text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX);
        dc->SelectObject(old);
        if (own) DeleteObject(own);
        DeleteObject(dialogFont);
        ReleaseDC(nullptr, dc);
        Size s{ToUnitsX(r.Width()) + 1, ToUnitsY(r.Height())};
        if (item.kind == ItemKind::Button) s = {std::max(kButtonMinWidth, s.cx + 10), kButtonHeight};
        return s;
    }
    default: return {0, 0};
    }
}

struct Placed {
    size_t item;
    Size size;
    int column;
};

// The information icon: a blue disc with a white "i", 32 x 32.
HICON MakeInformationIcon() {
    std::vector<std::uint32_t> pixels(kIconSide * kIconSide, 0);
    const double c = (kIconSide - 1) / 2.0;
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x) {
            const double d = (x - c) * (x - c) + (y - c) * (y - c);
            const bool dot = (x - c) * (x - c) + (y - 9) * (y - 9) <= 6.5;
            const bool stem = x >= 14 && x <= 17 && y >= 13 && y <= 24;
            if (d <= 15.5 * 15.5) pixels[size_t(y * kIconSide + x)] = (dot || stem) ? 0xFFFFFFFFu : 0xFF1E64C8u;
        }
    return CreateIconFromPixels(kIconSide, kIconSide, pixels.data());
}

struct Session {
    const Dialog* dialog = nullptr;
    std::vector<HFONT> fonts;
    HICON icon = nullptr;
    bool hasCancel = false;
};

INT_PTR KitDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* s = reinterpret_cast<Session*>(GetWindowLongPtr(hwnd, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<Session*>(lp);
        SetWindowLongPtr(hwnd, DWLP_USER, lp);
        const auto& items = s->dialog->Items();
        for (size_t i = 0; i < items.size(); ++i) {
            HWND control = GetDlgItem(hwnd, kFirstItemId + int(i));
            if (items[i].kind == ItemKind::Paragraph)
                if (HFONT f = MakeFont(items[i].font)) {
                    s->fonts.push_back(f);
                    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(f), 0);
                }
            if (items[i].kind == ItemKind::InformationIcon) {
                if (!s->icon) s->icon = MakeInformationIcon();
                SendMessage(control, STM_SETICON, reinterpret_cast<WPARAM>(s->icon), 0);
            }
        }
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        if (!s) break;
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp)) - kFirstItemId;
        const auto& items = s->dialog->Items();
        if (id < 0 || size_t(id) >= items.size()) break;
        HDC dc = reinterpret_cast<HDC>(wp);
        const COLORREF colour = items[size_t(id)].colour;
        if (dc) {
            dc->SetTextColor(colour == kDefaultColour ? GetSysColor(COLOR_WINDOWTEXT) : colour);
            dc->SetBkMode(TRANSPARENT);
        }
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND: {
        if (!s) break;
        const int id = LOWORD(wp);
        const auto& items = s->dialog->Items();
        if (id >= kFirstItemId && size_t(id - kFirstItemId) < items.size()) {
            const Item& item = items[size_t(id - kFirstItemId)];
            if (item.kind == ItemKind::Button && item.result != -1) EndDialog(hwnd, item.result);
            return 1;
        }
        if (id == IDCANCEL) {
            if (s->hasCancel) EndDialog(hwnd, 0);
            return 1;
        }
        break;
    }
    case WM_CLOSE:
        if (s && s->hasCancel) EndDialog(hwnd, 0);
        return 1;
    case WM_DESTROY:
        if (s) {
            for (HFONT f : s->fonts) DeleteObject(f);
            s->fonts.clear();
            if (s->icon) DestroyIcon(s->icon);
            s->icon = nullptr;
        }
        break;
    default: break;
    }
    return 0;
}

}  // namespace

Item Paragraph(std::u16string text, FontSpec font, COLORREF colour, int alignment) {
    Item i;
    i.kind = ItemKind::Paragraph;
    i.text = std::move(text);
    i.font = std::move(font);
    i.colour = colour;
    i.alignment = alignment;
    return i;
}

Item InformationIcon(int alignment) {
    Item i;
    i.kind = ItemKind::InformationIcon;
    i.alignment = alignment;
    return i;
}

Item Button(std::u16string caption, INT_PTR result, int alignment) {
    Item i;
    i.kind = ItemKind::Button;
    i.text = std::move(caption);
    i.result = result;
    i.alignment = alignment;
    return i;
}

Item ColumnBreak() {
    Item i;
    i.kind = ItemKind::ColumnBreak;
    return i;
}

Item SectionBreak() {
    Item i;
    i.kind = ItemKind::SectionBreak;
    return i;
}

DialogTemplate Dialog::BuildTemplate() const {
    // Sections of columns of placed items.
    struct Column {
        std::vector<Placed> placed;
        int width = 0, height = 0, x = 0;
    };
    std::vector<std::vector<Column>> sections(1, std::vector<Column>(1));
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.kind == ItemKind::SectionBreak) {
            sections.emplace_back(1);
            continue;
        }
        if (item.kind == ItemKind::ColumnBreak) {
            sections.back().emplace_back();
            continue;
        }
        Column& col = sections.back().back();
        const Size s = NaturalSize(item);
        col.placed.push_back({i, s, 0});
        col.width = std::max(col.width, int(s.cx));
        col.height += int(s.cy) + (col.placed.size() > 1 ? kSpacing : 0);
    }
    int inner = 0;
    for (auto& sec : sections) {
        int x = 0;
        for (Column& col : sec) {
            col.x = x;
            x += col.width + kMargin;
        }
        inner = std::max(inner, x - kMargin);
    }
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.caption = caption_;
    int y = kMargin;
    for (auto& sec : sections) {
        int sectionHeight = 0;
        if (!sec.empty()) sec.back().width = inner - sec.back().x;
        for (const Column& col : sec) {
            int cy = y;
            for (const Placed& p : col.placed) {
                const Item& item = items_[p.item];
                int w = int(p.size.cx), x = kMargin + col.x;
                if (item.alignment == 0) w = col.width;
                else if (item.alignment == 2) x += col.width - w;
                else if (item.alignment == 3) x += (col.width - w) / 2;
                DialogItem d;
                d.id = kFirstItemId + int(p.item);
                d.x = x, d.y = cy, d.cx = w, d.cy = int(p.size.cy);
                d.text = item.text;
                if (item.kind == ItemKind::Button) {
                    d.className = u"BUTTON";
                    d.style = WS_TABSTOP | (item.result == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
                } else {
                    d.className = u"STATIC";
                    d.style = item.kind == ItemKind::InformationIcon ? SS_ICON : SS_LEFT | SS_NOPREFIX;
                }
                t.items.push_back(std::move(d));
                cy += int(p.size.cy) + kSpacing;
            }
            sectionHeight = std::max(sectionHeight, col.height);
        }
        y += sectionHeight + kMargin;
    }
    t.cx = inner + 2 * kMargin;
    t.cy = y;
    return t;
}

INT_PTR Dialog::ShowModal(HWND owner) const {
    const DialogTemplate t = BuildTemplate();
    Session session;
    session.dialog = this;
    session.hasCancel = std::any_of(items_.begin(), items_.end(),
                                    [](const Item& i) { return i.kind == ItemKind::Button && i.result == 0; });
    return DialogBoxIndirectParam(nullptr, &t, owner, &KitDialogProc, reinterpret_cast<LPARAM>(&session));
}

}  // namespace os::quick
