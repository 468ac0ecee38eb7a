// The dialog-layout kit: small modal dialogs built in code from a list of
// items, laid out when shown. The list falls into sections stacked top to
// bottom (SectionBreak starts one); a section holds columns side by side
// (ColumnBreak starts one); inside a column the items stack. An item's
// alignment in its column: 0 fills the column, 1 left, 2 right, 3 centred,
// at its natural width. The last column of each section reaches to the
// dialog's right margin. A button with result 0 is the cancel button; a
// dialog without one ignores its close box and Escape.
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
inline constexpr int kMargin = 7, kSpacing = 4;  // dialog units

// A font of an item's own: an empty face uses the dialog's font. Style bits:
// 1 bold, 2 italic, 4 underline, 8 strike-out.
struct FontSpec {
    std::u16string face;
    int height = 0;  // as for CreateFont
    int style = 0;
};

enum class ItemKind { Paragraph, InformationIcon, Button, ColumnBreak, SectionBreak };

struct Item {
    ItemKind kind = ItemKind::Paragraph;
    std::u16string text;  // line feeds start new lines
    FontSpec font;
    COLORREF colour = kDefaultColour;
    int alignment = 0;
    INT_PTR result = 0;  // buttons: the dialog's end code; -1 leaves it open
};

Item Paragraph(std::u16string text, FontSpec font = {}, COLORREF colour = kDefaultColour, int alignment = 0);
Item InformationIcon(int alignment = 0);
Item Button(std::u16string caption, INT_PTR result, int alignment = 0);
Item ColumnBreak();
Item SectionBreak();

class Dialog {
public:
    explicit Dialog(std::u16string caption) : caption_(std::move(caption)) {}
    void Add(Item item) { items_.push_back(std::move(item)); }
    const std::vector<Item>& Items() const { return items_; }
    // The laid-out template (dialog units); item i is control kFirstItemId + i
    // (breaks make no control).
    DialogTemplate BuildTemplate() const;
    // Shows the dialog modally over `owner`; the result of the button that
    // ended it (-1 when it could not be shown).
    INT_PTR ShowModal(HWND owner) const;

private:
    std::u16string caption_;
    std::vector<Item> items_;
};

}  // namespace os::quick
