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
#include "core/backend.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog_units.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace os::quick {
namespace {

// Turns a list of dialog items into a modal dialog and copies the user's input back to the caller.
// The factory functions fill plain Item values. Build measures them and lets Builder write the
// template plus a list of Bindings, which tie control ids to items. ShowModal keeps these in a
// Session on its stack and passes it to KitDialogProc, which loads the controls at start-up and
// calls WriteBack before a confirming button closes the dialog. Measuring and placing walk the
// same Sections with the same sizes, so a change to one needs the matching change to the other.
constexpr int kIconSide = 32;  // pixels
constexpr int kButtonHeight = 14, kButtonMinWidth = 50;
constexpr int kDialogFontHeight = -11;  // 8 points of the dialog font at 96 dpi

// Pixels to the dialog units of the dialog font, rounded up.
int ToUnitsX(int px) {
    // The horizontal base unit is the pixel width of four dialog units. Adding base - 1 before the
    // division rounds up, so a control is not cut short: with a base of 6, 32 pixels give (128 +
    // 5) / 6 = 22 units, where plain division gives 21.
    const int base = DialogTemplateUnits(u"MS Shell Dlg", 8).cx;
    return (px * 4 + base - 1) / base;
}
int ToUnitsY(int px) {
    // Vertically the base unit spans eight dialog units, hence the factor 8 where ToUnitsX has 4.
    const int base = DialogTemplateUnits(u"MS Shell Dlg", 8).cy;
    return (px * 8 + base - 1) / base;
}

// An empty face means "use the dialog font" and gives null. The style bits are 1 bold, 2 italic, 4
// underline and 8 strike-out, and they combine: 3 is bold italic. The caller owns the returned
// font and must delete it.
HFONT MakeFont(const FontSpec& f) {
    if (f.face.empty()) return nullptr;
    return CreateFont(f.height, 0, 0, 0, (f.style & 1) ? FW_BOLD : FW_NORMAL, (f.style & 2) != 0, (f.style & 4) != 0,
                      (f.style & 8) != 0, DEFAULT_CHARSET, 0, 0, 0, 0, f.face.c_str());
}

// Measures text in dialog units, in the given font or, with a null font or an empty face, in the
// dialog font. DT_CALCRECT only computes the rectangle and draws nothing. Without a word-break
// flag the text is not wrapped, so only its own line breaks make it taller.
Size TextSize(const std::u16string& text, const FontSpec* font) {
    HDC dc = GetDC(nullptr);
    HFONT own = font ? MakeFont(*font) : nullptr;
    HFONT dialogFont =
        CreateFont(kDialogFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");
    HFONT old = dc->SelectObject(own ? own : dialogFont);
    Rect r{0, 0, 0, 0};
    // An empty string is measured as one space, so it still gets the height of a line and an empty
    // paragraph keeps its place in the layout.
    const std::u16string shown = text.empty() ? u" " : text;
    dc->DrawText(shown.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX);
    // The old font goes back into the DC before the deletions, because a font must not be deleted
    // while it is selected.
    dc->SelectObject(old);
    if (own) DeleteObject(own);
    DeleteObject(dialogFont);
    ReleaseDC(nullptr, dc);
    // One extra unit of width leaves slack beyond the rounded-up measure.
    return {ToUnitsX(r.Width()) + 1, ToUnitsY(r.Height())};
}

int WidestChoice(const std::vector<std::u16string>& choices) {
    int w = 0;
    for (const auto& c : choices) w = std::max(w, int(TextSize(c, nullptr).cx));
    return w;
}

// Splits items into sections of columns.
using Column = std::vector<const Item*>;
// There is at least one section, and each section has at least one column, though a column may be
// empty. Items A, column break, B, section break, C become the sections {A | B} and {C}. The
// columns hold pointers into the caller's vector, which must neither go away nor grow while they
// are in use.
std::vector<std::vector<Column>> Sections(const std::vector<Item>& items) {
    std::vector<std::vector<Column>> sections(1, std::vector<Column>(1));
    for (const Item& item : items) {
        if (item.kind == ItemKind::SectionBreak) sections.emplace_back(1);
        else if (item.kind == ItemKind::ColumnBreak) sections.back().emplace_back();
        else sections.back().back().push_back(&item);
    }
    return sections;
}

Size NaturalSize(const Item& item);

// The size of items laid out in sections and columns.
Size Measure(const std::vector<Item>& items) {
    // Sections stack vertically, so the widest one sets the width and the heights add up with a
    // margin between them. Columns stand side by side, so their widths add up and the tallest sets
    // the section's height.
    int width = 0, height = 0;
    const auto sections = Sections(items);
    for (size_t k = 0; k < sections.size(); ++k) {
        int x = 0, h = 0;
        for (const Column& col : sections[k]) {
            int w = 0, ch = 0;
            for (size_t i = 0; i < col.size(); ++i) {
                const Size s = NaturalSize(*col[i]);
                w = std::max(w, int(s.cx));
                ch += int(s.cy) + (i ? kSpacing : 0);
            }
            x += w + kMargin;
            h = std::max(h, ch);
        }
        // The loop adds a margin after each column, so the last one is taken off again: columns of
        // 40 and 60 give 100 plus one margin. An empty list has one empty column and comes out as
        // 0 wide.
        width = std::max(width, x - kMargin);
        height += h + (k ? kMargin : 0);
    }
    return {width, height};
}

constexpr int kCheckWidth = 12, kLineHeight = 10, kFieldHeight = 12, kListRow = 9;
constexpr int kFramePad = 6, kFrameTop = 11, kTabHeader = 16;

// The smallest size an item needs, in dialog units, before Place stretches it. Containers recurse,
// through Measure for group boxes and tab pages and directly for groups. Breaks and bare tab pages
// fall to the default and take no room.
Size NaturalSize(const Item& item) {
    switch (item.kind) {
    case ItemKind::InformationIcon: return {ToUnitsX(kIconSide), ToUnitsY(kIconSide)};
    case ItemKind::Paragraph: return TextSize(item.text, &item.font);
    case ItemKind::Link: return TextSize(LinkLabel(item.text), nullptr);
    case ItemKind::Button: return {std::max(kButtonMinWidth, int(TextSize(item.text, nullptr).cx) + 10), kButtonHeight};
    case ItemKind::CheckBox:
    case ItemKind::TriStateCheckBox:
    case ItemKind::RadioButton: return {int(TextSize(item.text, nullptr).cx) + kCheckWidth, kLineHeight};
    case ItemKind::RadioButtonGroup: {
        const int n = int(item.choices.size());
        // Three choices need 3 * 10 + 2 * 2 = 34 units, which matches Emit: its rows are 12 apart,
        // so the third starts at 24 and ends at 34. The max keeps an empty group from getting a
        // negative gap.
        return {WidestChoice(item.choices) + kCheckWidth, n * kLineHeight + std::max(0, n - 1) * 2};
    }
    case ItemKind::ComboBox:
    // This is the height of the closed field only; Emit adds room for the drop-down list, which
    // must not push the items below it down.
    case ItemKind::EditableComboBox: return {std::max(80, WidestChoice(item.choices) + 20), kFieldHeight};
    case ItemKind::Edit: return {std::max(80, int(TextSize(item.bound ? *item.bound : u"", nullptr).cx) + 8), kFieldHeight};
    case ItemKind::ListBox:
    case ItemKind::MultiSelectListBox:
        // At most five rows are shown and the rest scroll: eight choices give 5 * 9 + 4 = 49
        // units, two give 22.
        return {std::max(80, WidestChoice(item.choices) + 16),
                std::min<int>(int(item.choices.size()), 5) * kListRow + 4};
    case ItemKind::GroupBox: {
        const Size inner = Measure(item.children);
        // The frame is as wide as the wider of content and caption, so a long caption over small
        // children still fits. Emit places the children with the same paddings.
        return {std::max(int(inner.cx), int(TextSize(item.text, nullptr).cx) + 8) + 2 * kFramePad,
                inner.cy + kFrameTop + kFramePad};
    }
    case ItemKind::Group: {
        // Children stand in one row with spacing between them; the tallest sets the height.
        int w = 0, h = 0;
        for (size_t i = 0; i < item.children.size(); ++i) {
            const Size s = NaturalSize(item.children[i]);
            w += int(s.cx) + (i ? kSpacing : 0);
            h = std::max(h, int(s.cy));
        }
        return {w, h};
    }
    case ItemKind::TabControl: {
        // Pages share one area, so the largest width and the largest height are taken, possibly
        // from different pages. The captions stand side by side and are summed, and a long row of
        // tabs can widen the control beyond its pages.
        int w = 0, h = 0, header = 0;
        for (const Item& page : item.children) {
            const Size s = Measure(page.children);
            w = std::max(w, int(s.cx));
            h = std::max(h, int(s.cy));
            header += int(TextSize(page.text, nullptr).cx) + 8;
        }
        return {std::max(w, header) + 2 * kFramePad, h + kTabHeader + kFramePad};
    }
    default: return {0, 0};
    }
}

// One bound or interactive control of the template.
struct Binding {
    // The item pointer refers to the caller's item list and is not owned, so a binding is valid
    // only as long as that list stays unchanged.
    Binding(const Item* i, int d) : item(i), id(d) {}
    const Item* item;
    int id;
    std::vector<int> members;             // radio groups: the buttons
    std::vector<std::vector<int>> pages;  // tab controls: the control ids of each page
};

// Writes the controls into the template it was given by reference, which must outlive it. One
// builder serves one whole template, because the running nested_ counter is what keeps the ids of
// nested controls distinct.
class Builder {
public:
    explicit Builder(DialogTemplate& t) : t_(t) {}

    // Places items in sections and columns at (x0, y0), `width` wide.
    void Place(const std::vector<Item>& items, int x0, int y0, int width, bool top, bool hidden) {
        int y = y0;
        const auto sections = Sections(items);
        for (const auto& sec : sections) {
            std::vector<int> widths;
            int x = 0, h = 0;
            for (const Column& col : sec) {
                int w = 0, ch = 0;
                for (size_t i = 0; i < col.size(); ++i) {
                    const Size s = NaturalSize(*col[i]);
                    w = std::max(w, int(s.cx));
                    ch += int(s.cy) + (i ? kSpacing : 0);
                }
                widths.push_back(w);
                h = std::max(h, ch);
            }
            // The last column takes the width left over by the others, so items with alignment 0
            // reach the right edge of the area. With 200 available and columns of 40 and 60, the
            // second grows to 160 less one margin. The max means that a column never shrinks below
            // its content.
            if (!widths.empty()) {
                int used = 0;
                for (size_t c = 0; c + 1 < widths.size(); ++c) used += widths[c] + kMargin;
                widths.back() = std::max(widths.back(), width - used);
            }
            for (size_t c = 0; c < sec.size(); ++c) {
                int cy = y;
                for (const Item* item : sec[c]) {
                    const Size s = NaturalSize(*item);
                    int w = int(s.cx), ix = x0 + x;
                    // Alignment 0 stretches the item over the column, 2 moves it to the right edge
                    // and 3 centres it; other values leave it at the left in its natural width.
                    if (item->alignment == 0) w = widths[c];
                    else if (item->alignment == 2) ix += widths[c] - w;
                    else if (item->alignment == 3) ix += (widths[c] - w) / 2;
                    // A top-level id encodes the item's index in the list, with breaks counted
                    // too, so that Initialise and TopItem can get from one to the other by plain
                    // arithmetic. This relies on the column pointers pointing into `items` itself.
                    // Nested items take running numbers instead.
                    const int id = top ? kFirstItemId + int(item - items.data()) : nested_++;
                    Emit(*item, id, ix, cy, w, int(s.cy), hidden);
                    cy += int(s.cy) + kSpacing;
                }
                x += widths[c] + kMargin;
            }
            y += h + kMargin;
        }
    }

    std::vector<Binding> bindings;

private:
    void Add(int id, const char16_t* cls, DWORD style, int x, int y, int w, int h, const std::u16string& text,
             bool hidden) {
        DialogItem d;
        d.id = id;
        d.className = cls;
        d.style = style;
        d.x = x, d.y = y, d.cx = w, d.cy = h;
        d.text = text;
        d.hidden = hidden;
        t_.items.push_back(std::move(d));
        // While a tab page is being placed, the id is also noted for the innermost open page, so
        // that the dialog procedure can later show or hide the page's controls.
        if (!pageIds_.empty()) pageIds_.back().push_back(id);
    }

    void Emit(const Item& item, int id, int x, int y, int w, int h, bool hidden) {
        switch (item.kind) {
        case ItemKind::Paragraph: Add(id, u"STATIC", SS_LEFT | SS_NOPREFIX, x, y, w, h, item.text, hidden); break;
        case ItemKind::Link:
            // Without SS_NOTIFY a static control would not report clicks, and the link could not
            // be followed.
            Add(id, u"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, x, y, w, h, LinkLabel(item.text), hidden);
            bindings.emplace_back(&item, id);
            break;
        case ItemKind::InformationIcon: Add(id, u"STATIC", SS_BITMAP, x, y, w, h, u"", hidden); break;
        case ItemKind::Button:
            // The button with result 1 becomes the default button, the one that Enter presses.
            // Buttons get no binding, since they hold no value to load or write back.
            Add(id, u"BUTTON", WS_TABSTOP | (item.result == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, w, h,
                item.text, hidden);
            break;
        case ItemKind::CheckBox:
        case ItemKind::TriStateCheckBox:
            Add(id, u"BUTTON", WS_TABSTOP | (item.kind == ItemKind::CheckBox ? BS_AUTOCHECKBOX : BS_AUTO3STATE), x, y,
                w, h, item.text, hidden);
            bindings.emplace_back(&item, id);
            break;
        case ItemKind::RadioButton:
            // WS_GROUP marks the start of a set; an automatic radio button clears only the others
            // in its own set.
            Add(id, u"BUTTON", WS_TABSTOP | BS_AUTORADIOBUTTON | (item.startsGroup ? WS_GROUP : 0), x, y, w, h,
                item.text, hidden);
            bindings.emplace_back(&item, id);
            break;
        case ItemKind::RadioButtonGroup: {
            // One item becomes several buttons. The first takes the item's own id and the others
            // take nested ids, and the order in `members` is the order of the choices, so a
            // position there is the index stored in the caller's variable.
            Binding b{&item, id};
            for (size_t i = 0; i < item.choices.size(); ++i) {
                const int bid = i == 0 ? id : nested_++;
                Add(bid, u"BUTTON", WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), x,
                    y + int(i) * (kLineHeight + 2), w, kLineHeight, item.choices[i], hidden);
                b.members.push_back(bid);
            }
            bindings.push_back(std::move(b));
            break;
        }
        case ItemKind::ComboBox:
        case ItemKind::EditableComboBox:
            // A combo box's template height includes its dropped list, hence the 60 units beyond
            // the closed field.
            Add(id, u"COMBOBOX",
                WS_TABSTOP | WS_VSCROLL | (item.kind == ItemKind::ComboBox ? CBS_DROPDOWNLIST : CBS_DROPDOWN), x, y, w,
                h + 60, u"", hidden);
            bindings.emplace_back(&item, id);
            break;
        case ItemKind::Edit:
            Add(id, u"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, y, w, h, u"", hidden);
            bindings.emplace_back(&item, id);
            break;
        case ItemKind::ListBox:
        case ItemKind::MultiSelectListBox:
            Add(id, u"LISTBOX",
                WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                    (item.kind == ItemKind::MultiSelectListBox ? LBS_EXTENDEDSEL : 0),
                x, y, w, h, u"", hidden);
            bindings.emplace_back(&item, id);
            break;
        case ItemKind::GroupBox:
            Add(id, u"BUTTON", BS_GROUPBOX, x, y, w, h, item.text, hidden);
            // The children are separate dialog controls laid over the frame, not windows inside
            // it, so their coordinates stay relative to the dialog.
            Place(item.children, x + kFramePad, y + kFrameTop, w - 2 * kFramePad, false, hidden);
            break;
        case ItemKind::Group: {
            // Group children get their natural size and a common top edge; their own alignment is
            // not consulted here.
            int cx = x;
            for (const Item& child : item.children) {
                const Size s = NaturalSize(child);
                Emit(child, nested_++, cx, y, int(s.cx), int(s.cy), hidden);
                cx += int(s.cx) + kSpacing;
            }
            break;
        }
        case ItemKind::TabControl: {
            Add(id, WC_TABCONTROL, WS_TABSTOP, x, y, w, h, u"", hidden);
            Binding b{&item, id};
            // All pages are placed over the same area, and each collects its own control ids on
            // the pageIds_ stack. Controls of the later pages start hidden, as does everything
            // within a hidden parent, so only the first page is visible at the start.
            for (size_t p = 0; p < item.children.size(); ++p) {
                pageIds_.emplace_back();
                Place(item.children[p].children, x + kFramePad, y + kTabHeader, w - 2 * kFramePad, false,
                      hidden || p > 0);
                b.pages.push_back(std::move(pageIds_.back()));
                pageIds_.pop_back();
            }
            bindings.push_back(std::move(b));
            break;
        }
        default: break;
        }
    }

    DialogTemplate& t_;
    int nested_ = kFirstNestedId;
    std::vector<std::vector<int>> pageIds_;
};

// The information icon: a blue disc with a white "i", 32 x 32, on the
// button face (a bitmap, which the static control paints).
HBITMAP MakeInformationPicture() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF keeps red in the low byte, while the 32-bit pixels keep blue there, so the
    // channels are swapped: RGB(240, 128, 16) becomes 0xF08010.
    const std::uint32_t back = (std::uint32_t(GetRValue(face)) << 16) | (std::uint32_t(GetGValue(face)) << 8) | GetBValue(face);
    std::vector<std::uint32_t> pixels(kIconSide * kIconSide, back);
    // The centre lies between pixels 15 and 16, which makes the disc symmetric over the even side
    // length.
    const double c = (kIconSide - 1) / 2.0;
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x) {
            const double d = (x - c) * (x - c) + (y - c) * (y - c);
            // The dot covers rows 7 to 11 and the stem starts at row 13, so row 12 stays blue
            // between them. Both lie well inside the disc, and the disc test below decides whether
            // a pixel is changed at all.
            const bool dot = (x - c) * (x - c) + (y - 9) * (y - 9) <= 6.5;
            const bool stem = x >= 14 && x <= 17 && y >= 13 && y <= 24;
            if (d <= 15.5 * 15.5) pixels[size_t(y * kIconSide + x)] = (dot || stem) ? 0xFFFFFFu : 0x1E64C8u;
        }
    return CreateBitmap(kIconSide, kIconSide, 1, 32, pixels.data());
}

// Only the Qt back-end opens the address on the desktop. Otherwise it is appended to OpenedLinks,
// where a caller can read what was clicked.
void OpenLink(const std::u16string& address) {
    if (ActiveBackend() == BackendKind::Qt)
        QDesktopServices::openUrl(QUrl(QString::fromUtf16(address.data(), qsizetype(address.size()))));
    else
        OpenedLinks().push_back(address);
}

// State of one running dialog, reached through the window's DWLP_USER slot. The fonts and the icon
// belong to it and are released on WM_DESTROY; the items belong to the Dialog.
struct Session {
    const std::vector<Item>* items = nullptr;
    std::vector<Binding> bindings;
    std::vector<HFONT> fonts;
    HBITMAP icon = nullptr;
    bool hasCancel = false;
};

// The inverse of the id rule in Builder::Place. Ids outside the range of the top-level list, below
// as well as above, give null, so callers must check the result.
const Item* TopItem(const Session& s, int id) {
    const int i = id - kFirstItemId;
    return i >= 0 && size_t(i) < s.items->size() ? &(*s.items)[size_t(i)] : nullptr;
}

std::u16string ControlText(HWND control) {
    // GetWindowText counts the terminator in its limit, so at most 1023 characters are returned.
    char16_t text[1024] = {};
    GetWindowText(control, text, 1024);
    return text;
}

void FillChoices(HWND control, const Item& item, UINT add) {
    for (const auto& c : item.choices) SendMessage(control, add, 0, reinterpret_cast<LPARAM>(c.c_str()));
}

void Initialise(HWND dialog, Session& s) {
    for (size_t i = 0; i < s.items->size(); ++i) {
        const Item& item = (*s.items)[i];
        HWND control = GetDlgItem(dialog, kFirstItemId + int(i));
        if (item.kind == ItemKind::Paragraph)
            if (HFONT f = MakeFont(item.font)) {
                // A control does not take ownership of a font set by WM_SETFONT, so the session
                // keeps it until the dialog is destroyed. Paragraphs without a face skip this and
                // keep the dialog font.
                s.fonts.push_back(f);
                SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(f), 0);
            }
        if (item.kind == ItemKind::InformationIcon) {
            // The picture is made once, on first need, and shared by all icon items.
            if (!s.icon) s.icon = MakeInformationPicture();
            SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(s.icon));
        }
    }
    for (const Binding& b : s.bindings) {
        const Item& item = *b.item;
        HWND control = GetDlgItem(dialog, b.id);
        switch (item.kind) {
        case ItemKind::CheckBox:
        case ItemKind::TriStateCheckBox:
            if (item.state) SendMessage(control, BM_SETCHECK, WPARAM(*item.state), 0);
            break;
        case ItemKind::RadioButton:
            if (item.state) SendMessage(control, BM_SETCHECK, *item.state ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ItemKind::RadioButtonGroup:
            // Every button is set explicitly. A null state or an index outside the choices leaves
            // the whole group unchecked.
            for (size_t k = 0; k < b.members.size(); ++k)
                SendMessage(GetDlgItem(dialog, b.members[k]), BM_SETCHECK,
                            item.state && *item.state == int(k) ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ItemKind::ComboBox:
            // The strings have to be added before the selection is set, since an index means
            // nothing in an empty list.
            FillChoices(control, item, CB_ADDSTRING);
            if (item.state) SendMessage(control, CB_SETCURSEL, WPARAM(*item.state), 0);
            break;
        case ItemKind::EditableComboBox:
            FillChoices(control, item, CB_ADDSTRING);
            if (item.bound) SetWindowText(control, item.bound->c_str());
            break;
        case ItemKind::Edit:
            if (item.bound) SetWindowText(control, item.bound->c_str());
            break;
        case ItemKind::ListBox:
            FillChoices(control, item, LB_ADDSTRING);
            if (item.state) SendMessage(control, LB_SETCURSEL, WPARAM(*item.state), 0);
            break;
        case ItemKind::MultiSelectListBox:
            FillChoices(control, item, LB_ADDSTRING);
            if (item.selection)
                for (int k : *item.selection) SendMessage(control, LB_SETSEL, 1, LPARAM(k));
            break;
        case ItemKind::TabControl:
            for (const Item& page : item.children) {
                TCITEM tab;
                tab.mask = TCIF_TEXT;
                // The caption is copied because pszText is a pointer to writable text while the
                // item is const. Using the current tab count as the insert position appends each
                // tab, so tab order equals page order, which the WM_NOTIFY handling relies on.
                std::u16string caption = page.text;
                tab.pszText = caption.data();
                SendMessage(control, TCM_INSERTITEM, WPARAM(SendMessage(control, TCM_GETITEMCOUNT, 0, 0)),
                            reinterpret_cast<LPARAM>(&tab));
            }
            break;
        default: break;
        }
    }
}

// The user's choices into the caller's variables.
void WriteBack(HWND dialog, const Session& s) {
    // Must run while the controls still exist, so it is called before EndDialog. Items whose
    // variable pointer is null are skipped.
    for (const Binding& b : s.bindings) {
        const Item& item = *b.item;
        HWND control = GetDlgItem(dialog, b.id);
        switch (item.kind) {
        case ItemKind::CheckBox:
        case ItemKind::TriStateCheckBox:
            // The check value is stored unchanged: 0 unchecked, 1 checked and, for a tri-state
            // box, 2 indeterminate.
            if (item.state) *item.state = int(SendMessage(control, BM_GETCHECK, 0, 0));
            break;
        case ItemKind::RadioButton:
            if (item.state) *item.state = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
            break;
        case ItemKind::RadioButtonGroup:
            // If no button is checked, the caller's index keeps its old value.
            for (size_t k = 0; k < b.members.size(); ++k)
                if (item.state && SendMessage(GetDlgItem(dialog, b.members[k]), BM_GETCHECK, 0, 0) == BST_CHECKED)
                    *item.state = int(k);
            break;
        case ItemKind::ComboBox:
            // With nothing selected the message returns CB_ERR, so the caller receives -1.
            if (item.state) *item.state = int(SendMessage(control, CB_GETCURSEL, 0, 0));
            break;
        case ItemKind::EditableComboBox:
        case ItemKind::Edit:
            if (item.bound) *item.bound = ControlText(control);
            break;
        case ItemKind::ListBox:
            if (item.state) *item.state = int(SendMessage(control, LB_GETCURSEL, 0, 0));
            break;
        case ItemKind::MultiSelectListBox:
            if (item.selection) {
                // The old selection is replaced, not extended, and the new indices come out in
                // ascending order.
                item.selection->clear();
                for (int k = 0; k < int(item.choices.size()); ++k)
                    if (SendMessage(control, LB_GETSEL, WPARAM(k), 0) > 0) item.selection->push_back(k);
            }
            break;
        default: break;
        }
    }
}

INT_PTR KitDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The slot is filled only by WM_INITDIALOG, and messages can arrive before that, so the other
    // cases check for null.
    auto* s = reinterpret_cast<Session*>(GetWindowLongPtr(hwnd, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<Session*>(lp);
        // The session is stored before Initialise runs, because the messages sent there can lead
        // back into this procedure.
        SetWindowLongPtr(hwnd, DWLP_USER, lp);
        Initialise(hwnd, *s);
        return 1;
    case WM_CTLCOLORSTATIC: {
        if (!s) break;
        const Item* item = TopItem(*s, GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
        HDC dc = reinterpret_cast<HDC>(wp);
        if (dc && item) {
            // Links are drawn blue whatever colour the item carries. kDefaultColour is a marker
            // rather than a colour to draw with, and is replaced by the system's text colour.
            const COLORREF colour = item->kind == ItemKind::Link ? RGB(0, 0, 238) : item->colour;
            dc->SetTextColor(colour == kDefaultColour ? GetSysColor(COLOR_WINDOWTEXT) : colour);
            dc->SetBkMode(TRANSPARENT);
        }
        // The face brush is returned even when no top-level item matches, so the control's
        // background blends with the dialog. It is a system brush and must not be deleted.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
        if (!s || !hdr || hdr->code != TCN_SELCHANGE) break;
        for (const Binding& b : s->bindings)
            if (b.item->kind == ItemKind::TabControl && GetDlgItem(hwnd, b.id) == hdr->hwndFrom) {
                // The selected tab's index is compared with the page index: controls of that page
                // are shown and those of the other pages hidden.
                const int shown = int(SendMessage(hdr->hwndFrom, TCM_GETCURSEL, 0, 0));
                for (size_t p = 0; p < b.pages.size(); ++p)
                    for (int id : b.pages[p]) ShowWindow(GetDlgItem(hwnd, id), int(p) == shown ? SW_SHOW : SW_HIDE);
            }
        return 1;
    }
    case WM_COMMAND: {
        if (!s) break;
        const int id = LOWORD(wp);
        for (const Binding& b : s->bindings)
            if (b.id == id && b.item->kind == ItemKind::Link && HIWORD(wp) == STN_CLICKED) {
                OpenLink(LinkAddress(b.item->text));
                return 1;
            }
        if (const Item* item = TopItem(*s, id); item && item->kind == ItemKind::Button) {
            // A result of -1 marks a button that leaves the dialog open. Result 0 closes it
            // without writing anything back, and other results write back first and then close.
            if (item->result != -1) {
                if (item->result != 0) WriteBack(hwnd, *s);  // a cancel keeps the caller's values
                EndDialog(hwnd, item->result);
            }
            return 1;
        }
        // Escape arrives as IDCANCEL even without a button of that id. It closes the dialog only
        // if a top-level cancel button exists, and is otherwise swallowed, so the user has to
        // choose one of the buttons.
        if (id == IDCANCEL) {
            if (s->hasCancel) EndDialog(hwnd, 0);
            return 1;
        }
        break;
    }
    case WM_CLOSE:
        // The title bar's close button follows the same rule as Escape. Returning 1 in either case
        // keeps the default handling from acting on the message.
        if (s && s->hasCancel) EndDialog(hwnd, 0);
        return 1;
    case WM_DESTROY:
        if (s) {
            // The list is emptied and the icon reset after deletion, so no handle can be deleted
            // twice. The session is still alive here, because ShowModal has not returned yet.
            for (HFONT f : s->fonts) DeleteObject(f);
            s->fonts.clear();
            if (s->icon) DeleteObject(s->icon);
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

// `result` is what ShowModal returns when the button closes the dialog. The values 1, 0 and -1
// have special roles: default button, cancel and stay open.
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

Item Link(std::u16string text, int alignment) {
    // The raw text with its tag is kept in the item, because the label and the address are both
    // extracted from it later.
    Item i = Paragraph(std::move(text), {}, kDefaultColour, alignment);
    i.kind = ItemKind::Link;
    return i;
}

namespace {

// Common start of the items below, which then add the pointer to the caller's variable or their
// children. The pointers are stored as they are, so the variables must live until ShowModal
// returns.
Item Bound(ItemKind kind, std::u16string caption, int alignment) {
    Item i;
    i.kind = kind;
    i.text = std::move(caption);
    i.alignment = alignment;
    return i;
}

}  // namespace

Item CheckBox(std::u16string caption, int* state, bool triState, int alignment) {
    Item i = Bound(triState ? ItemKind::TriStateCheckBox : ItemKind::CheckBox, std::move(caption), alignment);
    i.state = state;
    return i;
}

// `selected` is a flag for this one button, written back as 1 or 0, unlike RadioButtonGroup, where
// a single index covers the set.
Item RadioButton(std::u16string caption, int* selected, bool startsGroup, int alignment) {
    Item i = Bound(ItemKind::RadioButton, std::move(caption), alignment);
    i.state = selected;
    i.startsGroup = startsGroup;
    return i;
}

Item RadioButtonGroup(std::vector<std::u16string> captions, int* index, int alignment) {
    Item i = Bound(ItemKind::RadioButtonGroup, u"", alignment);
    i.choices = std::move(captions);
    i.state = index;
    return i;
}

Item ComboBox(std::vector<std::u16string> choices, int* index, int alignment) {
    Item i = Bound(ItemKind::ComboBox, u"", alignment);
    i.choices = std::move(choices);
    i.state = index;
    return i;
}

Item EditableComboBox(std::vector<std::u16string> choices, std::u16string* text, int alignment) {
    Item i = Bound(ItemKind::EditableComboBox, u"", alignment);
    i.choices = std::move(choices);
    i.bound = text;
    return i;
}

Item Edit(std::u16string* text, int alignment) {
    Item i = Bound(ItemKind::Edit, u"", alignment);
    i.bound = text;
    return i;
}

Item ListBox(std::vector<std::u16string> choices, int* index, int alignment) {
    Item i = Bound(ItemKind::ListBox, u"", alignment);
    i.choices = std::move(choices);
    i.state = index;
    return i;
}

Item MultiSelectListBox(std::vector<std::u16string> choices, std::vector<int>* selection, int alignment) {
    Item i = Bound(ItemKind::MultiSelectListBox, u"", alignment);
    i.choices = std::move(choices);
    i.selection = selection;
    return i;
}

Item GroupBox(std::u16string caption, std::vector<Item> children, int alignment) {
    Item i = Bound(ItemKind::GroupBox, std::move(caption), alignment);
    i.children = std::move(children);
    return i;
}

Item Group(std::vector<Item> children, int alignment) {
    Item i = Bound(ItemKind::Group, u"", alignment);
    i.children = std::move(children);
    return i;
}

Item TabControl(std::vector<Item> pages, int alignment) {
    Item i = Bound(ItemKind::TabControl, u"", alignment);
    i.children = std::move(pages);
    return i;
}

// Has an effect only as a child of TabControl, which reads its caption and children; placed
// anywhere else it has no size and emits no control.
Item TabPage(std::u16string caption, std::vector<Item> children) {
    Item i = Bound(ItemKind::TabPage, std::move(caption), 0);
    i.children = std::move(children);
    return i;
}

// Keeps only the characters outside angle brackets. The brackets themselves are dropped as well,
// and a tag that is never closed swallows the rest of the text.
std::u16string LinkLabel(const std::u16string& text) {
    std::u16string out;
    bool inTag = false;
    for (char16_t c : text) {
        if (c == u'<') inTag = true;
        else if (c == u'>') inTag = false;
        else if (!inTag) out += c;
    }
    return out;
}

std::u16string LinkAddress(const std::u16string& text) {
    const size_t at = text.find(u"href=\"");
    if (at == std::u16string::npos) return {};
    // The 6 skips the characters of the search string up to and including its opening quote. If it
    // is found at 3 and the closing quote is at 20, the address is the 11 characters from position
    // 9. A missing attribute or closing quote gives an empty string, and only the first address is
    // used.
    const size_t end = text.find(u'"', at + 6);
    return end == std::u16string::npos ? std::u16string{} : text.substr(at + 6, end - at - 6);
}

// The list lives as long as the process and is returned by reference, so entries from earlier
// dialogs remain until a caller clears it.
std::vector<std::u16string>& OpenedLinks() {
    static std::vector<std::u16string> links;
    return links;
}

namespace {

DialogTemplate Build(const std::u16string& caption, const std::vector<Item>& items, std::vector<Binding>* bindings) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.caption = caption;
    // The measured width is passed to Place, so narrower sections can stretch to the widest one.
    // The margin appears once as the starting offset and twice in the dialog size, for both sides.
    const Size inner = Measure(items);
    Builder builder(t);
    builder.Place(items, kMargin, kMargin, int(inner.cx), true, false);
    t.cx = int(inner.cx) + 2 * kMargin;
    t.cy = int(inner.cy) + 2 * kMargin;
    // The bindings point to the items, not to the template, so they stay valid after the template
    // is returned.
    if (bindings) *bindings = std::move(builder.bindings);
    return t;
}

}  // namespace

DialogTemplate Dialog::BuildTemplate() const { return Build(caption_, items_, nullptr); }

INT_PTR Dialog::ShowModal(HWND owner) const {
    Session session;
    session.items = &items_;
    const DialogTemplate t = Build(caption_, items_, &session.bindings);
    // Only top-level buttons count as a cancel button here, in line with TopItem, which the
    // procedure uses to find the pressed one.
    session.hasCancel = std::any_of(items_.begin(), items_.end(),
                                    [](const Item& i) { return i.kind == ItemKind::Button && i.result == 0; });
    // The call returns only after the dialog has ended, which is why pointers to the local session
    // and template can be handed over.
    return DialogBoxIndirectParam(nullptr, &t, owner, &KitDialogProc, reinterpret_cast<LPARAM>(&session));
}

}  // namespace os::quick
