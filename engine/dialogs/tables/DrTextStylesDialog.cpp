// The text styles manager: style rows, the font cell with its substitute in
// red, clicks and edits that act at once, the monospace width, the preview
// drawing and the template.
#include "dialogs/tables/DrTextStylesDialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/props/Color.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/styles/DrFontLink.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrPickerDialogs.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrPropText.h"
#include "entities/fonts/CWvFont.h"
#include "entities/text/DrDbText.h"
#include "environment/DrEngineSettings.h"
#include "gdi/dc.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"

using namespace os;

namespace {

constexpr int kCurrentText = 104, kGridId = 105, kPreviewGroup = 106, kPreviewPlace = 107, kPreviewEdit = 108,
              kUpdate = 109;
constexpr int kHelpTopic = 15;
constexpr int kMinWidth = 399, kMinHeight = 299;
constexpr size_t kPreviewTextMax = 120;
constexpr uint32_t kStyleProtected = 0x800;

enum Column : int32_t { kStatus = 0, kName, kFont, kSolid, kHeight, kWidth, kOblique, kRefs, kDescription, kColumnCount };

constexpr DrManagerColumn kColumns[kColumnCount] = {
    {kStatus, u"DG_TS_H_STATUS", 50, 3},    {kName, u"DG_TS_H_NAME", 150, 0},    {kFont, u"DG_TS_H_FONT", 150, 259},
    {kSolid, u"DG_TS_H_SOLID", 50, 3},      {kHeight, u"DG_TS_H_HEIGHT", 50, 257}, {kWidth, u"DG_TS_H_WIDTH", 50, 257},
    {kOblique, u"DG_TS_H_OBLIQ", 50, 257},  {kRefs, u"DG_TS_H_REFS", 50, 1},      {kDescription, u"DG_TS_H_DESCR", 250, 0},
};
constexpr DrManagerButton kButtons[3] = {
    {101, 181, u"DG_TS_TT_NEW"}, {102, 182, u"DG_TS_TT_DELETE"}, {103, 183, u"DG_TS_TT_CURRENT"}};
constexpr DrManagerKeys kKeys = {
    u"DG_TEXTSTYLES", u"DG_TS_CURRENT",     u"DG_TS_NODEL",   u"DG_TS_NODEL2",     u"DG_TS_NODEL3",
    u"DG_TS_NOCUR",   u"DG_TS_M2_CURRENT", u"DG_TS_M2_NEW", u"DG_TS_M2_DELETE", u"DG_TS_M2_UNDELETE",
};

// Click slots: 0 name, 1 height, 2 width, 3 oblique, 4 description.
int EditSlot(int32_t column) { return ClickSlot({kName, kHeight, kWidth, kOblique, kDescription}, column); }

class TextStylesManager : public DrTableManager {
public:
    TextStylesManager() : DrTableManager(kKeys, kCurrentText, kGridId, kStyleProtected) {}

    DrDbTextStyleTable* Styles() const {
        return static_cast<DrDbTextStyleTable*>(DrawingTable(kTableTextStyle));
    }
    DrDbSymbolTable* Table() const override { return Styles(); }
    DrRecordRow* MakeRow(DrDbTableRecord* record) override;
    DrDbTableRecord* AddRecord() override {
        DrDbTextStyleTable* styles = Styles();
        DrDbTextStyle* style = styles ? styles->AddStyle(u"", nullptr, false) : nullptr;
        if (style) style->UpdateFont();
        return style;
    }
    void SetCurrent(DrDbTableRecord* record) override {
        if (DrDbTextStyleTable* styles = Styles()) styles->SetCurrent(static_cast<DrDbTextStyle*>(record));
    }
    void ApplyDeletions() override {
        DrTableManager::ApplyDeletions();
        if (!m_drawing) return;
        m_drawing->UpdateWinFonts();
        DrDbSymbolTable* blocks = m_drawing->GetTable(kTableBlock);
        for (DrDbTableRecord* b = blocks ? blocks->GetFirstRecord() : nullptr; b; b = DrDbSymbolTable::NextRecord(b))
            for (DrDbEntity* e = static_cast<DrDbBlock*>(b)->GetFirstEntity(); e; e = e->Next()) {
                const int type = e->GetType();
                if (type == kEntText || type == kEntMText || type == kEntArcText || type == kEntLeader) e->Regen();
            }
    }

    void ShowPreview(DrDbTextStyle* style);

    std::unique_ptr<DrDrawing> m_previewDrawing;
    DrDbText* m_previewText = nullptr;
};

TextStylesManager& Manager() {
    static TextStylesManager manager;
    return manager;
}

DrDbTextStyle* StyleOf(CWvTRow* row) { return static_cast<DrDbTextStyle*>(DrTableManager::RecordOf(row)); }

// A name without folder and extension, for comparing fonts.
std::u16string FontKey(const std::u16string& name) {
    std::u16string key = GetFileNamePart(name.c_str(), false);
    return key;
}

// The font the style really loaded: its file name, or its own name when it
// is built in; empty when none is known.
std::u16string LoadedFontName(const DrDbTextStyle& style) {
    auto* font = static_cast<CWvFont*>(style.GetFont().GetHandle());
    if (!font) return {};
    return font->m_path.empty() ? font->m_name : std::u16string(GetFileNamePart(font->m_path.c_str(), true));
}

class CTsRow : public DrRecordRow {
public:
    explicit CTsRow(DrDbTextStyle* style) : DrRecordRow(style) {}
    DrDbTextStyle* Style() const { return static_cast<DrDbTextStyle*>(m_record); }

    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        const DrDbTextStyle* s = Style();
        buffer[0] = 0;
        switch (column) {
            case kName: FormatText(buffer, cap, u"%s", s->GetDisplayName()); break;
            case kFont: FormatText(buffer, cap, u"%s", s->GetFontName()); break;
            case kHeight: FormatText(buffer, cap, u"%.3f", s->GetHeight()); break;
            case kWidth: FormatText(buffer, cap, u"%.3f", s->GetWidthFactor()); break;
            case kOblique: FormatText(buffer, cap, u"%.2f", s->GetOblique() / kGeDegToRad); break;
            case kRefs: FormatText(buffer, cap, u"%d", s->GetUsageCount()); break;
            case kDescription: FormatText(buffer, cap, u"%s", s->GetDescription()); break;
            default: break;
        }
        return true;
    }

    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        TextStylesManager& m = Manager();
        if (m.Blocked()) return false;
        DrDbTextStyle* s = Style();
        const double x = PropParseNumber(text);
        switch (column) {
            case kName:
                if (DrDbTextStyleTable* styles = m.Styles()) return styles->RenameStyle(s, text);
                return false;
            case kHeight: s->SetHeight(x); break;
            case kWidth: s->SetWidthFactor(x); break;
            case kOblique: s->SetOblique(x * kGeDegToRad); break;
            case kDescription: s->SetDescription(text); return true;
            default: return false;
        }
        m.ShowPreview(s);
        return true;
    }

    int32_t Compare(CWvTRow* otherRow, int32_t column, bool ascending) override {
        const DrDbTextStyle& a = *Style();
        const DrDbTextStyle& b = *static_cast<CTsRow*>(otherRow)->Style();
        switch (column) {
            case kStatus: {
                if (a.IsCurrent() != b.IsCurrent()) return SortOrder(a.IsCurrent() ? 1 : -1, ascending);
                return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            }
            case kName: {
                const std::u16string x = a.GetDisplayName();
                return SortOrder(x.compare(b.GetDisplayName()), ascending);
            }
            case kFont: return SortOrder(std::u16string_view(a.GetFontName()).compare(b.GetFontName()), ascending);
            case kHeight: return SortOrder(a.GetHeight() < b.GetHeight() ? -1 : a.GetHeight() > b.GetHeight(), ascending);
            case kWidth:
                return SortOrder(a.GetWidthFactor() < b.GetWidthFactor() ? -1 : a.GetWidthFactor() > b.GetWidthFactor(),
                                 ascending);
            case kOblique:
                return SortOrder(a.GetOblique() < b.GetOblique() ? -1 : a.GetOblique() > b.GetOblique(), ascending);
            case kRefs: return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            case kDescription:
                return SortOrder(std::u16string_view(a.GetDescription()).compare(b.GetDescription()), ascending);
            default: return 0;
        }
    }
};

DrRecordRow* TextStylesManager::MakeRow(DrDbTableRecord* record) {
    return new CTsRow(static_cast<DrDbTextStyle*>(record));
}

void TextStylesManager::ShowPreview(DrDbTextStyle* style) {
    if (!m_previewText || !style) return;
    m_previewText->SetTextStyle(style);
    m_previewText->SetOblique(style->GetOblique());
    m_previewText->SetWidthFactor(style->GetWidthFactor());
    m_previewText->SetBackward((style->GetFlags() & kTextStyleBackward) != 0);
    m_previewText->SetUpsideDown((style->GetFlags() & kTextStyleUpsideDown) != 0);
    m_previewText->Regen();
    // The preview fits the text as it is now: the block's extents follow it.
    if (m_previewDrawing) SetPreviewExtents(m_preview, m_previewDrawing->GetModelSpace());
    if (m_dialog) InvalidateRect(GetDlgItem(m_dialog, kPreviewPlace), nullptr, true);
}

// ---- grid callbacks ---------------------------------------------------------------

void DrawCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    const DrDbTextStyle* style = StyleOf(row);
    if (!style || !cell) return;
    switch (column) {
        case kStatus: DrawDialogBitmap(dc, dlg::TextStyleStatusBitmap(*style), cell->left + 2, cell->top + 1); break;
        case kFont: {
            DrawDialogBitmap(dc, style->IsWindowsFont() ? kBitmapWindowsFont : kBitmapStrokeFont, cell->left + 1, cell->top + 1);
            std::u16string text = style->GetFontName();
            const std::u16string loaded = LoadedFontName(*style);
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            if (!loaded.empty() && CompareNamesNoCase(FontKey(text).c_str(), FontKey(loaded).c_str()) != 0) {
                text += u" (" + loaded + u")";
                dc->SetTextColor(RGB(192, 0, 0));
            }
            dc->TextOut(cell->left + 18, cell->top + 1, text.c_str(), int(text.size()));
            break;
        }
        case kSolid: {
            const char16_t* text = DlgText(style->IsSolid() ? u"PROP_YES" : u"PROP_NO");
            dc->SetTextAlign(TA_RIGHT | TA_TOP);
            dc->TextOut(cell->right - 3, cell->top + 1, text, int(std::char_traits<char16_t>::length(text)));
            break;
        }
        default: break;
    }
}

void PickFont(DrDbTextStyle* style) {
    TextStylesManager& m = Manager();
    char16_t name[160] = {};
    FormatText(name, std::size(name), u"%s", style->GetFontName());
    bool windowsFont = style->IsWindowsFont();
    if (!dlg::RunSelectFontDialog(m.m_window, name, std::size(name), &windowsFont)) return;
    style->SetFont(name, windowsFont);
    style->SetSolid(style->IsSolidPossible());
    m.ShowPreview(style);
}

void OnClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    TextStylesManager& m = Manager();
    DrDbTextStyle* style = StyleOf(row);
    if (!style || m.Blocked()) return;
    m.ShowPreview(style);
    if (column == kStatus || column == kRefs) {
        m.ForgetClicks();
        return;
    }
    if (column >= kFont && column <= kOblique) {
        m.SecondClick(EditSlot(kName), nullptr);
        m.SecondClick(EditSlot(kDescription), nullptr);
    }
    if (const int slot = EditSlot(column); slot >= 0) {
        if (m.SecondClick(slot, row)) *startEdit = 1;
        return;
    }
    if (column == kFont) PickFont(style);
    else if (column == kSolid) style->SetSolid(!style->IsSolid());
    grid->Invalidate();
}

void OnDoubleClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t*) {
    if (column == kStatus || column == kName || column == kDescription) Manager().MakeCurrent(StyleOf(row));
}

void OnSelection(CWvCtrlGrid*, CWvTRow* row) { Manager().ShowPreview(StyleOf(row)); }

void SetMonospaceWidth(DrDbTextStyle* style) {
    TextStylesManager& m = Manager();
    char16_t value[30];
    FormatNumber(style->GetMonoWidth(), value, std::size(value), 5, false);
    Point at;
    GetCursorPos(&at);
    ScreenToClient(m.m_dialog, &at);
    if (!RunInputDialog(m.m_dialog, at, DlgText(u"DG_TS_MONOW_TITLE"), DlgText(u"DG_TS_MONOW_PROMPT"), value,
                        std::size(value)))
        return;
    const double width = PropParseNumber(value);
    if (width >= 0.0 && width <= 3.0) style->SetMonoWidth(width);
    m.ShowPreview(style);
}

void OnPopup(CWvCtrlGrid*, CWvTRow* row, int32_t) {
    TextStylesManager& m = Manager();
    DrDbTextStyle* style = StyleOf(row);
    if (!style) return;
    HMENU menu = m.BuildPopup(style);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 8, DlgText(u"DG_TS_M2_MONOWIDTH"));
    const UINT entry = m.TrackPopup(menu);
    if (m.Blocked() || m.RunPopupEntry(entry)) return;
    if (entry == 8) SetMonospaceWidth(style);
}

// ---- dialog -----------------------------------------------------------------------

void Layout(HWND dialog, int width, int height) {
    TextStylesManager& m = Manager();
    const int x = DrTableManager::LayoutButtonColumn(dialog, width, height);
    HWND group = GetDlgItem(dialog, kPreviewGroup);
    Rect r;
    GetWindowRect(group, &r);
    const int gh = r.Height(), gTop = height - 6 - gh;
    MoveWindow(group, 6, gTop, std::max(0, x - 12 - 6), gh, 1);
    HWND edit = GetDlgItem(dialog, kPreviewEdit), update = GetDlgItem(dialog, kUpdate);
    Rect er, ur;
    GetWindowRect(edit, &er);
    GetWindowRect(update, &ur);
    MoveWindow(edit, 16, gTop + 20, er.Width(), er.Height(), 1);
    MoveWindow(update, 16, gTop + 20 + er.Height() + 8, ur.Width(), ur.Height(), 1);
    const int px = ur.Width() + 26;
    MoveWindow(GetDlgItem(dialog, kPreviewPlace), px, gTop + 20, std::max(0, x - 12 - 6 - px), std::max(0, gh - 30),
               1);
    m.LayoutTop(width);
    m.m_grid.Move(6, 34, std::max(0, width - 12), std::max(0, gTop - 14 - 34));
}

constexpr DrManagerDialog kDialog = {kHelpTopic, kMinWidth, kMinHeight, &Layout, kPreviewPlace, 0.95};

INT_PTR TextStylesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    TextStylesManager& m = Manager();
    switch (message) {
        case WM_INITDIALOG: {
            const Rect client = m.OpenDialog(dialog, EngineSettings().textStyles);
            m.CreateControls(dialog, {6, 34, client.right - 6, client.bottom - 100});
            if (m.m_previewDrawing) {
                HWND place = GetDlgItem(dialog, kPreviewPlace);
                Rect pr;
                GetClientRect(place, &pr);
                m.m_preview = CreateDialogWindow(place, std::max(1, pr.right), std::max(1, pr.bottom), false);
                DrCommandContext(*m.m_preview).SetBlock(m.m_previewDrawing->GetModelSpace(), false);
            }
            SetDlgItemText(dialog, kPreviewEdit, EngineSettings().textStylesSample.c_str());
            m.ShowDialog(kDialog, dialog, client, {{kPreviewGroup, u"DG_TS_PREVIEW"}, {kUpdate, u"DG_TS_BTNPREVIEW"}});
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case 101: m.New(); return 1;
                case kUpdate: {
                    char16_t text[kPreviewTextMax + 1] = {};
                    GetDlgItemText(dialog, kPreviewEdit, text, int(std::size(text)));
                    EngineSettings().textStylesSample = text;
                    if (m.m_previewText) {
                        m.m_previewText->SetText(text);
                        m.ShowPreview(m.m_previewText->GetTextStyle());
                    }
                    return 1;
                }
                default: break;
            }
            break;
        default: break;
    }
    return m.AnswerDialog(kDialog, dialog, message, wParam, lParam);
}

}  // namespace

namespace dlg {

const char16_t* DefaultPreviewText() { return u"ABCDefgh1234567890"; }

CWvCtrlGrid& TextStylesGrid() { return Manager().m_grid; }

DrDbText* TextStylePreviewText() { return Manager().m_previewText; }

DrWindow* TextStylePreviewWindow() { return Manager().m_preview; }

int TextStyleStatusBitmap(const DrDbTextStyle& style) {
    return RecordStatusBitmap(style, 184);
}

bool RunTextStylesDialog(DrWindow* window) {
    if (!window || !DrCommandContext(*window).GetDrawing()) return false;
    TextStylesManager& m = Manager();
    const auto prepare = [&m] {
        m.m_grid.SetCellPainter(&DrawCell);
        m.m_grid.SetCellClick(&OnClick);
        m.m_grid.SetCellRightClick(&OnPopup);
        m.m_grid.SetCellDoubleClick(&OnDoubleClick);
        m.m_grid.SetSelectionChanged(&OnSelection);
        std::u16string& sample = EngineSettings().textStylesSample;
        if (sample.empty()) sample = DefaultPreviewText();
        m.m_previewDrawing = MakePreviewDrawing();
        DrDbBlock* model = m.m_previewDrawing->GetModelSpace();
        m.m_previewText = static_cast<DrDbText*>(model->AddEntity(DrDbText::Create(model)));
        if (m.m_previewText) {
            m.m_previewText->SetHeight(1.0);
            m.m_previewText->SetText(sample.c_str());
        }
    };
    const auto after = [&m] {
        m.m_previewText = nullptr;
        m.m_previewDrawing.reset();
    };
    return m.Run(window, kColumns, EngineSettings().textStylesColumns, kButtons, kTextStylesTemplate,
                 TextStylesDlgProc, prepare, after);
}

void RegisterTextStylesTemplate() {
    DialogTemplate t = ManagerTemplate(416, 193, u"Text Style", kCurrentText, 355, u"Current Style :");
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    const DialogItem own[] = {
        {kPreviewGroup, u"BUTTON", BS_GROUPBOX, 4, 120, 350, 69, u"Preview"},
        {kPreviewPlace, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 80, 132, 268, 51, u""},
        {kPreviewEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 132, 64, 12, u""},
        {kUpdate, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 150, 64, 14, u"Update"},
        {kDlgManagerOk, u"BUTTON", push, 360, 139, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 360, 157, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 360, 175, 50, 14, u"Help"},
    };
    t.items.insert(t.items.end(), std::begin(own), std::end(own));
    RegisterDialogTemplate(kTextStylesTemplate, std::move(t));
}

}  // namespace dlg
