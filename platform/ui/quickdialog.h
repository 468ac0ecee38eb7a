// The dialog-layout kit: small modal dialogs built in code from a list of
// items, laid out when shown. The list falls into sections stacked top to
// bottom (SectionBreak starts one); a section holds columns side by side
// (ColumnBreak starts one); inside a column the items stack. An item's
// alignment in its column: 0 fills the column, 1 left, 2 right, 3 centred,
// at its natural width. The last column of each section reaches to the
// dialog's right margin. A button with result 0 is the cancel button; a
// dialog without one ignores its close box and Escape. Bound controls take
// their first state from the caller's variable and write the user's changes
// back when a button other than the cancel button ends the dialog. A paragraph holding an anchor
// <a href="address">label</a> is a link: clicking it opens the address with
// the desktop's URL handler (headless: recorded, see OpenedLinks).
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "ui/dialog.h"

namespace os::quick {

// The system window-text colour.
inline constexpr COLORREF kDefaultColour = 0xFFFFFFFF;
// Controls are numbered from here in item order.
inline constexpr int kFirstItemId = 1000;
inline constexpr int kFirstNestedId = 1500;
inline constexpr int kMargin = 7, kSpacing = 4;  // dialog units

// A font of an item's own: an empty face uses the dialog's font. Style bits:
// 1 bold, 2 italic, 4 underline, 8 strike-out.
struct FontSpec {
    std::u16string face;
    int height = 0;  // as for CreateFont
    int style = 0;
};

enum class ItemKind {
    Paragraph, Link, InformationIcon, Button, ColumnBreak, SectionBreak,
    CheckBox, TriStateCheckBox, RadioButton, RadioButtonGroup, ComboBox, EditableComboBox, Edit, ListBox,
    MultiSelectListBox, GroupBox, Group, TabControl, TabPage,
};

struct Item {
    ItemKind kind = ItemKind::Paragraph;
    std::u16string text;  // line feeds start new lines
    FontSpec font;
    COLORREF colour = kDefaultColour;
    int alignment = 0;
    INT_PTR result = 0;  // buttons: the dialog's end code; -1 leaves it open
    bool startsGroup = false;            // radio buttons
    std::vector<std::u16string> choices;  // radio groups, combo and list boxes
    int* state = nullptr;                 // check state, selected index, or a radio's 0/1
    std::u16string* bound = nullptr;      // edits and editable combo boxes: their text
    std::vector<int>* selection = nullptr;  // multi-select lists
    std::vector<Item> children;           // group boxes, groups, tab controls (pages), pages
};

Item Paragraph(std::u16string text, FontSpec font = {}, COLORREF colour = kDefaultColour, int alignment = 0);
Item InformationIcon(int alignment = 0);
Item Button(std::u16string caption, INT_PTR result, int alignment = 0);
Item ColumnBreak();
Item SectionBreak();
// A paragraph with an anchor; `text` keeps the markup.
Item Link(std::u16string text, int alignment = 0);
Item CheckBox(std::u16string caption, int* state, bool triState = false, int alignment = 0);
Item RadioButton(std::u16string caption, int* selected, bool startsGroup, int alignment = 0);
Item RadioButtonGroup(std::vector<std::u16string> captions, int* index, int alignment = 0);
Item ComboBox(std::vector<std::u16string> choices, int* index, int alignment = 0);
Item EditableComboBox(std::vector<std::u16string> choices, std::u16string* text, int alignment = 0);
Item Edit(std::u16string* text, int alignment = 0);
Item ListBox(std::vector<std::u16string> choices, int* index, int alignment = 0);
Item MultiSelectListBox(std::vector<std::u16string> choices, std::vector<int>* selection, int alignment = 0);
// Children laid out like a dialog (with column breaks) inside a frame.
Item GroupBox(std::u16string caption, std::vector<Item> children, int alignment = 0);
// Children side by side.
Item Group(std::vector<Item> children, int alignment = 0);
// Pages (TabPage items) of a tab control; the first is shown.
Item TabControl(std::vector<Item> pages, int alignment = 0);
Item TabPage(std::u16string caption, std::vector<Item> children);

// The label shown for a paragraph with an anchor, and the address.
std::u16string LinkLabel(const std::u16string& text);
std::u16string LinkAddress(const std::u16string& text);
// Addresses the kit opened while headless, oldest first.
std::vector<std::u16string>& OpenedLinks();

class Dialog {
public:
    explicit Dialog(std::u16string caption) : caption_(std::move(caption)) {}
    void Add(Item item) { items_.push_back(std::move(item)); }
    const std::vector<Item>& Items() const { return items_; }
    // The laid-out template (dialog units); top-level item i is control
    // kFirstItemId + i (breaks make no control); the controls of nested items
    // follow from kFirstNestedId on, in item order.
    DialogTemplate BuildTemplate() const;
    // Shows the dialog modally over `owner`; the result of the button that
    // ended it (-1 when it could not be shown).
    INT_PTR ShowModal(HWND owner) const;

private:
    std::u16string caption_;
    std::vector<Item> items_;
};

}  // namespace os::quick
