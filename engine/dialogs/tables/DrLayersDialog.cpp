// The layers manager: the layer rows, the cells drawn with pictures and
// colour cells, the clicks that toggle flags or open the colour and
// linetype pickers, the popup, and the template.
#include "dialogs/tables/DrLayersDialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrPickerDialogs.h"
#include "dialogs/frame/DrTableManager.h"
#include "base/win32/Win32Helpers.h"
#include "entities/basic/DrPropText.h"
#include "entities/ops/ShapefileImport.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVpLayer.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvFolders.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowPaintOptions.h"

using namespace os;

namespace {

// Runs the modal layers manager, which lists a drawing's layers in a grid and edits them in place,
// for the whole drawing or for one viewport. RunLayersDialog stores the viewport in the single
// shared manager, installs the grid callbacks and runs the dialog; the callbacks and rows then
// reach their state through Manager(). With a viewport set, colour, width, linetype and on/off go
// to that viewport's override of the layer where one exists, and otherwise to the layer itself.
// Edits reach the layers at once, and End is told afterwards whether the dialog was accepted.
constexpr uint32_t kLayerFlagProtected = 0x100;
constexpr int kHelpTopic = 11;
constexpr int kCurrentText = 107;
constexpr int kButtonNew = 104, kButtonDelete = 105, kButtonCurrent = 106;
constexpr int kMinWidth = 599, kMinHeight = 199;

// The values double as indexes into kColumns and as the column numbers the grid hands to rows and
// callbacks, so a new column needs its kColumns entry at the same position.
enum Column : int32_t {
    kStatus = 0, kName, kOn, kLock, kColor, kFillColor, kLineWidth, kLinetype, kPrint, kOsnap, kObjects, kDescription,
    kColumnCount
};

constexpr uint32_t kPainted = 259, kText = 256;
// The colour columns hold a swatch and a name ("Foreground") beside it.
constexpr DrManagerColumn kColumns[kColumnCount] = {
    {kStatus, u"DG_LAY_H_STATUS", 50, 3},     {kName, u"DG_LAY_H_NAME", 150, 0},
    {kOn, u"DG_LAY_H_ON", 50, kPainted},       {kLock, u"DG_LAY_H_LOCK", 50, kPainted},
    {kColor, u"DG_LAY_H_COLOR", 90, kPainted}, {kFillColor, u"DG_LAY_H_FCOLOR", 90, kPainted},
    {kLineWidth, u"DG_LAY_H_LW", 80, kText},   {kLinetype, u"DG_LAY_H_LTYPE", 80, kText},
    {kPrint, u"DG_LAY_H_PRINT", 50, kPainted}, {kOsnap, u"DG_LAY_H_OSNAP", 50, kPainted},
    {kObjects, u"DG_LAY_H_OBJS", 50, 1},       {kDescription, u"DG_LAY_H_DESCR", 250, 0},
};

// The keys are matched by position, so their order has to follow the fields of DrManagerKeys.
constexpr DrManagerKeys kKeys = {
    u"DG_LAYERS",         u"DG_LAY_CURRENT",    u"DG_LAY_NODEL",     u"DG_LAY_NODEL2",     u"DG_LAY_NODEL3",
    u"DG_LAY_NOCUR",      u"DG_LAY_M2_CURRENT", u"DG_LAY_M2_NEW",    u"DG_LAY_M2_DELETE",  u"DG_LAY_M2_UNDELETE",
};

// Click slots of the columns that edit on a second click.
int EditSlot(int32_t column) {
    // A result of -1 means the column has no in-place text edit, and OnClick then treats the click
    // as a toggle or a picker.
    return column == kName ? 0 : column == kLineWidth ? 1 : column == kDescription ? 2 : -1;
}

// The RGB a colour sorts by: special colours as white, indexes by palette.
int32_t SortRGB(int32_t color) {
    // Non-negative values are already RGB and sort as they are; negative ones are special colours
    // or palette indexes and are turned into RGB below.
    if (color >= 0) return color;
    if (color == kColorByBlock || color == kColorForeground || color == kColorByLayer || color == kColorByColor ||
        color == kColorBackground)
        return 0xFFFFFF;
    return GetPaletteEntry(ColorToIndex(color));
}

// Supplies the layer-specific parts of the generic table manager: which table is shown, how rows
// and new records are made, and what being current means. It also resolves the viewport overrides
// for the rows and callbacks.
class LayersManager : public DrTableManager {
public:
    LayersManager() : DrTableManager(kKeys, kCurrentText, kLayersGridId) { m_protectedFlags = kLayerFlagProtected; }

    // Null when no drawing is attached or the drawing has no layer table, so callers test the
    // result before using it.
    DrDbLayerTable* Layers() const {
        return m_drawing ? static_cast<DrDbLayerTable*>(m_drawing->GetTable(kTableLayer)) : nullptr;
    }
    DrDbSymbolTable* Table() const override { return Layers(); }
    DrRecordRow* MakeRow(DrDbTableRecord* record) override;
    DrDbTableRecord* AddRecord() override {
        DrDbLayerTable* layers = Layers();
        // A new layer starts in the foreground colour with no linetype given and line width -3,
        // the value the width column shows as "Default".
        return layers ? layers->AddLayer(u"", kColorForeground, nullptr, -3) : nullptr;
    }
    // Layers carrying kLayerFlag10 get no row, though the popup's unlock-all and show-all loops
    // still reach them because those walk the table directly.
    bool Listed(const DrDbTableRecord& r) const override { return (r.GetFlags() & kLayerFlag10) == 0; }
    // Making a switched-off layer current first asks about its visibility. Yes switches it on; any
    // other answer leaves it off, and the layer becomes current either way.
    void SetCurrent(DrDbTableRecord* record) override {
        auto* layer = static_cast<DrDbLayer*>(record);
        if (!layer->IsOn() &&
            DialogMessageBox(m_dialog, DlgText(u"DG_LAY_CUROFF"), MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
            layer->SetOn(true);
        if (DrDbLayerTable* layers = Layers()) layers->SetCurrent(layer);
    }
    void ApplyDeletions() override {
        if (DrDbLayerTable* layers = Layers()) layers->PurgeDeleted();
    }
    // The layers manager works on read-only drawings too.
    bool Blocked() const override { return false; }
    void FormatCaption(char16_t* out, size_t capacity, int count) const override {
        FormatText(out, capacity, m_viewport ? u"Viewport %s  (%d)" : u"%s  (%d)", DlgText(u"DG_LAYERS"), count);
    }

    // Null means that the layer's own values apply, either because no viewport is being edited or
    // because this viewport has no override for the layer. Every read and write of an overridable
    // property starts with this test.
    DrVpLayer* Override(const DrDbLayer* layer) const {
        return m_viewport && layer ? m_viewport->FindVpLayer(layer) : nullptr;
    }
    bool ShownOn(const DrDbLayer& layer) const {
        const DrVpLayer* o = Override(&layer);
        return o ? o->IsOn() : layer.IsOn();
    }
    void SetShownOn(DrDbLayer* layer, bool on) {
        if (DrVpLayer* o = Override(layer)) o->SetOn(on);
        else if (layer->IsOn() != on) layer->SetOn(on);
    }
    // The casts hold because Table() is the layer table, so every selected record is a layer.
    std::vector<DrDbLayer*> SelectedLayers() const {
        std::vector<DrDbLayer*> layers;
        for (DrDbTableRecord* r : SelectedRecords()) layers.push_back(static_cast<DrDbLayer*>(r));
        return layers;
    }

    // The viewport whose overrides are edited, or null for the drawing's own layers.
    // RunLayersDialog sets it before Begin and clears it after End, and it is not owned here.
    DrDbViewport* m_viewport = nullptr;
};

// One instance serves every run of the dialog, since the grid callbacks and the dialog procedure
// are plain functions with no pointer of their own to the manager.
LayersManager& Manager() {
    static LayersManager manager;
    return manager;
}

// One grid row for one layer. It keeps no copy of the values: text is read from the layer or its
// override on each request, so a repaint is enough to show a change.
class CLayRow : public DrRecordRow {
public:
    explicit CLayRow(DrDbLayer* layer) : DrRecordRow(layer) {}
    DrDbLayer* Layer() const { return static_cast<DrDbLayer*>(m_record); }

    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        // The capacity is taken as characters without the terminating zero, hence the extra unit
        // for the formatters.
        const size_t cap = size_t(capacity) + 1;
        DrDbLayer* layer = Layer();
        const DrVpLayer* o = Manager().Override(layer);
        buffer[0] = 0;
        switch (column) {
            case kName: FormatText(buffer, cap, u"%s", layer->GetName()); return true;
            case kLineWidth: {
                const int32_t width = o ? o->GetWidth() : layer->GetLineWeight();
                if (width == -3) {
                    FormatText(buffer, cap, u"%s", u"Default");
                } else {
                    const DrDrawing* d = layer->GetDrawing();
                    // Widths are stored in thousandths, so 250 is shown as 0.25. The drawing's
                    // linear precision sets the decimals, with 4 as the fallback for a layer
                    // without a drawing.
                    FormatNumber(width / 1000.0, buffer, cap, d ? d->GetSettings().linearPrecision : 4, false);
                }
                return true;
            }
            case kLinetype: {
                const DrDbTableRecord* linetype = o ? o->GetLinetype() : layer->GetLinetype();
                // A layer without a linetype keeps the empty text set above.
                if (linetype) FormatText(buffer, cap, u"%s", linetype->GetName());
                return true;
            }
            case kObjects: FormatText(buffer, cap, u"%d", layer->GetUsageCount()); return true;
            case kDescription: FormatText(buffer, cap, u"%s", layer->GetDescription()); return true;
            // Painted columns have no text here and leave the buffer empty; DrawCell supplies what
            // they show.
            default: return true;
        }
    }

    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        LayersManager& m = Manager();
        DrDbLayer* layer = Layer();
        switch (column) {
            case kName: {
                DrDbLayerTable* layers = m.Layers();
                // A refused rename returns false and leaves the rest untouched.
                if (!layers || !layers->RenameLayer(layer, text)) return false;
                // The line above the grid names the current layer, so it has to follow a rename of
                // that layer.
                if (layer->IsCurrent()) m.UpdateCurrentText();
                return true;
            }
            case kLineWidth: {
                // Text that is not a usable width becomes -3, so a bad entry resets the width to
                // the default and is still accepted.
                const int32_t width = dlg::ParseLayerLineWidth(text);
                if (DrVpLayer* o = m.Override(layer)) o->SetWidth(width);
                else layer->SetLineWeight(width);
                return true;
            }
            case kDescription: layer->SetDescription(text); return true;
            default: return false;
        }
    }

    int32_t Compare(CWvTRow* otherRow, int32_t column, bool ascending) override {
        const DrDbLayer& a = *Layer();
        const DrDbLayer& b = *static_cast<CLayRow*>(otherRow)->Layer();
        const auto flagKey = [](const DrDbLayer& l, uint32_t bit) { return (l.GetFlags() & bit) ? 1 : 0; };
        switch (column) {
            case kStatus: {
                // The current layer outranks any usage count: with 0 objects it still compares
                // higher than another layer with 500. Only when neither row is current do the
                // counts decide.
                const int64_t byCurrent = int64_t(a.IsCurrent()) - int64_t(b.IsCurrent());
                return SortOrder(byCurrent ? byCurrent : int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            }
            case kName: return SortOrder(std::u16string_view(a.GetName()).compare(b.GetName()), ascending);
            case kDescription:
                return SortOrder(std::u16string_view(a.GetDescription()).compare(b.GetDescription()), ascending);
            // The operands are swapped because the flag means "off": if a is on and b is off the
            // result is 1 - 0 = 1, so "on" counts as the greater value. Print and snap below store
            // negative flags and are swapped likewise, whereas the lock flag is positive and is
            // not.
            case kOn: return SortOrder(flagKey(b, kLayerFlagOff) - flagKey(a, kLayerFlagOff), ascending);
            case kLock: return SortOrder(flagKey(a, kLayerFlagLocked) - flagKey(b, kLayerFlagLocked), ascending);
            case kColor: return SortOrder(int64_t(SortRGB(a.GetColor())) - SortRGB(b.GetColor()), ascending);
            case kFillColor: return SortOrder(int64_t(SortRGB(a.GetFillColor())) - SortRGB(b.GetFillColor()), ascending);
            // The default width -3 compares below every explicit width, including 0.
            case kLineWidth: return SortOrder(int64_t(a.GetLineWeight()) - b.GetLineWeight(), ascending);
            case kLinetype: {
                const auto name = [](const DrDbLayer& l) {
                    const DrDbTableRecord* lt = l.GetLinetype();
                    // Only the first 255 characters of the linetype name take part, and a layer
                    // without a linetype sorts as an empty name.
                    return lt ? std::u16string(lt->GetDisplayName()).substr(0, 255) : std::u16string();
                };
                return SortOrder(name(a).compare(name(b)), ascending);
            }
            case kPrint: return SortOrder(flagKey(b, kLayerFlagNoPrint) - flagKey(a, kLayerFlagNoPrint), ascending);
            case kOsnap: return SortOrder(flagKey(b, kLayerFlagNoSnap) - flagKey(a, kLayerFlagNoSnap), ascending);
            case kObjects: return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            default: return 0;
        }
    }
};

// Defined after CLayRow because creating the row needs the complete class.
DrRecordRow* LayersManager::MakeRow(DrDbTableRecord* record) { return new CLayRow(static_cast<DrDbLayer*>(record)); }

DrDbLayer* LayerOf(CWvTRow* row) { return static_cast<DrDbLayer*>(DrTableManager::RecordOf(row)); }

// ---- grid callbacks ---------------------------------------------------------------

void DrawCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    LayersManager& m = Manager();
    const DrDbLayer* layer = LayerOf(row);
    if (!layer || !cell) return;
    if (column == kColor || column == kFillColor) {
        const DrVpLayer* o = m.Override(layer);
        const int32_t color = column == kColor ? (o ? o->GetColor() : layer->GetColor())
                                               : (o ? o->GetFillColor() : layer->GetFillColor());
        // Colours that stand for the foreground are drawn as they look in the drawing window;
        // white is used when there is no window.
        const int32_t foreground = m.m_window ? int32_t(m.Context().PaintOptions().foregroundColor) : 0xFFFFFF;
        DrawColorCell(dc, *cell, color, &foreground);
        return;
    }
    if (column == kOsnap) {
        const char16_t* text = DlgText(layer->IsSnapping() ? u"PROP_YES" : u"PROP_NO");
        // The alignment makes the x position the right edge of the text, which ends 3 pixels
        // inside the cell.
        dc->SetTextAlign(TA_RIGHT | TA_TOP);
        dc->TextOut(cell->right - 3, cell->top + 1, text, int(std::char_traits<char16_t>::length(text)));
        return;
    }
    const int bitmap = dlg::LayerCellBitmap(*layer, column);
    // Zero stands for a column without a picture.
    if (!bitmap) return;
    DrawDialogBitmap(dc, bitmap, cell->left + (column == kStatus ? 2 : 3), cell->top + 1);
}

// The clicked layer's new state goes to every selected row too.
template <typename Apply>
void ToClickedAndSelected(DrDbLayer* clicked, Apply apply) {
    // The clicked layer need not be part of the selection, so it is handled first and then skipped
    // in the loop to avoid applying the change twice.
    apply(clicked);
    for (DrDbLayer* l : Manager().SelectedLayers())
        if (l != clicked) apply(l);
}

void PickColor(DrDbLayer* clicked, bool fill) {
    LayersManager& m = Manager();
    uint32_t color = uint32_t(fill ? clicked->GetFillColor() : clicked->GetColor());
    // Cancelling the colour dialog leaves all layers unchanged.
    if (!RunColorDialog(m.m_dialog, m.m_window, &color, false)) return;
    // The override is looked up for each layer separately, so in one selection some layers may
    // change in the viewport and others in the drawing.
    ToClickedAndSelected(clicked, [&](DrDbLayer* l) {
        DrVpLayer* o = m.Override(l);
        if (fill) o ? o->SetFillColor(int32_t(color)) : l->SetFillColor(int32_t(color));
        else o ? o->SetColor(int32_t(color)) : l->SetColor(int32_t(color));
    });
}

void OnClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    LayersManager& m = Manager();
    DrDbLayer* layer = LayerOf(row);
    if (!layer) return;
    if (const int slot = EditSlot(column); slot >= 0) {
        // The first click on an editable cell is only remembered; a second one on the same row and
        // slot starts the edit.
        if (m.SecondClick(slot, row)) *startEdit = 1;
        return;
    }
    // A click in any other column breaks the sequence, so a later single click on a name does not
    // open the editor.
    m.ForgetClicks();
    switch (column) {
        case kOn: {
            const bool on = m.ShownOn(*layer);
            // Yes to the question keeps the current layer visible and also switches on every
            // selected layer. Any other answer carries out the toggle and hides them all.
            if (on && layer->IsCurrent() &&
                DialogMessageBox(m.m_dialog, DlgText(u"DG_LAY_CUROFF"), MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
                ToClickedAndSelected(layer, [&](DrDbLayer* l) { m.SetShownOn(l, true); });
                break;
            }
            // The new state comes from the clicked layer alone. If it is on and a selected one is
            // already off, both end up off instead of swapping.
            ToClickedAndSelected(layer, [&](DrDbLayer* l) { m.SetShownOn(l, !on); });
            break;
        }
        case kLock: {
            const bool locked = !layer->IsLocked();
            ToClickedAndSelected(layer, [&](DrDbLayer* l) { l->SetLocked(locked); });
            break;
        }
        case kColor:
        case kFillColor: PickColor(layer, column == kFillColor); break;
        case kLinetype: {
            DrVpLayer* o = m.Override(layer);
            // The picker starts with the linetype in effect and writes its choice to this
            // variable. Only the clicked layer receives it, not the rest of the selection.
            DrDbTableRecord* linetype = o ? o->GetLinetype() : layer->GetLinetype();
            if (!dlg::RunSelectLinetypeDialog(m.m_dialog, m.m_window, &linetype)) break;
            if (o) o->SetLinetype(linetype);
            else layer->SetLinetype(linetype);
            break;
        }
        case kPrint: {
            const bool printed = !layer->IsPrinted();
            ToClickedAndSelected(layer, [&](DrDbLayer* l) { l->SetPrint(printed); });
            break;
        }
        // Snapping has no viewport override and changes for the clicked layer only.
        case kOsnap: layer->SetSnap(!layer->IsSnapping()); break;
        default: break;
    }
    grid->Invalidate();
}

void OnDoubleClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column, uint8_t*) {
    LayersManager& m = Manager();
    DrDbLayer* layer = LayerOf(row);
    if (!layer) return;
    // In viewport mode a double click on the status cell adds or removes the layer's override.
    // Removing it makes the row show the layer's own values again.
    if (column == kStatus && m.m_viewport) {
        if (DrVpLayer* o = m.Override(layer)) m.m_viewport->RemoveVpLayer(o);
        else m.m_viewport->AddVpLayer(layer);
        grid->Invalidate();
    } else if (column == kStatus || column == kName || column == kObjects || column == kDescription) {
        m.MakeCurrent(layer);
    }
}

// The first selected layer (grid order) not marked for deletion.
DrDbLayer* FirstSelectedLive() {
    for (DrDbLayer* l : Manager().SelectedLayers())
        if (!l->IsDeleted()) return l;
    return nullptr;
}

void ClearLayer() {
    LayersManager& m = Manager();
    DrDbLayer* layer = FirstSelectedLive();
    if (!layer || !m.m_window) return;
    char16_t question[600];
    // The translated text must take the count first and the name second, in the order of these
    // arguments.
    FormatText(question, std::size(question), DlgText(u"DG_LAY_ASK_CLEAR"), layer->GetUsageCount(), layer->GetName());
    const DrCommandContext c = m.Context();
    const int answer = DialogMessageBox(c.Hwnd(), question, MB_YESNO | MB_ICONQUESTION);
    // The question belongs to the drawing window, so the keyboard focus is handed back to the
    // dialog afterwards.
    SetFocus(m.m_dialog);
    if (answer != IDYES) return;
    if (DrDbBlock* block = c.GetBlock()) block->DeleteEntities(layer);
    c.ApplyBlockSettings();
    c.Invalidate();
    // Usage counts are stored values and must be recounted before the grid is refilled, or the
    // objects and status columns would show the old numbers.
    if (m.m_drawing) m.m_drawing->CountRecordUses();
}

// The folder the shapefile dialog opens in: the one used last, at first
// the engine's own folder.
std::u16string& ShapefileFolder() {
    static std::u16string folder = EnvFolders().engine;
    return folder;
}

void LoadShapefile() {
    LayersManager& m = Manager();
    DrDbLayer* layer = FirstSelectedLive();
    if (!layer || !m.m_window) return;
    char16_t folder[kFileDialogFolderCapacity] = {};
    const std::u16string& start = ShapefileFolder();
    // The array is zeroed and at most capacity - 1 characters are copied, so even a folder name
    // that is too long stays terminated.
    start.copy(folder, std::min(start.size(), kFileDialogFolderCapacity - 1));
    char16_t file[kFileDialogFileCapacity] = {};
    if (!AskOpenFileName(m.m_dialog, u"ArcView Shapefile  (*.shp)|*.shp|", u"shp", folder, file, nullptr)) return;
    // Stored only after a file was chosen; cancelling keeps the earlier folder.
    ShapefileFolder() = folder;
    const DrCommandContext c = m.Context();
    DrDbBlock* block = c.GetBlock();
    const int count = block ? ImportShapefile(block, file, layer) : 0;
    char16_t report[1200];
    FormatText(report, std::size(report), DlgText(u"DG_SHP_LOADED"), count, layer->GetName(), file);
    DialogMessageBox(c.Hwnd(), report, MB_OK | MB_ICONINFORMATION);
    // The report appears even for zero objects, but the view is zoomed and the uses are recounted
    // only when something was added.
    if (count <= 0) return;
    c.ApplyBlockSettings();
    c.Space().ZoomExtents();
    c.Invalidate();
    if (m.m_drawing) m.m_drawing->CountRecordUses();
}

// Extends the manager's common popup with layer entries that depend on the clicked layer's state.
// Entries 5 to 8 are handled here, the common ones by RunPopupEntry, and viewport mode has no
// popup.
void OnPopup(CWvCtrlGrid*, CWvTRow* row, int32_t) {
    LayersManager& m = Manager();
    DrDbLayer* layer = LayerOf(row);
    if (!layer || m.m_viewport) return;
    HMENU menu = m.BuildPopup(layer);
    // Unlock and show share one group, so the second adds a separator only when the first was left
    // out.
    bool separated = false;
    if (layer->IsLocked()) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, 5, DlgText(u"DG_LAY_M2_UNLOCK"));
        separated = true;
    }
    if (!layer->IsOn()) {
        if (!separated) AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, 6, DlgText(u"DG_LAY_M2_VIEW"));
    }
    if (layer->GetUsageCount() > 0) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, 7, DlgText(u"DG_LAY_M2_CLEAR"));
    }
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 8, DlgText(u"DG_LAY_M2_LOADSHP"));
    const UINT entry = m.TrackPopup(menu);
    if (m.RunPopupEntry(entry)) return;
    DrDbLayerTable* layers = m.Layers();
    if (!layers) return;
    switch (entry) {
        // The entry is offered for a locked layer but unlocks all layers of the table; entry 6
        // likewise switches on every layer that is off.
        case 5:
            for (DrDbTableRecord* r = layers->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                static_cast<DrDbLayer*>(r)->SetLocked(false);
            break;
        case 6:
            for (DrDbTableRecord* r = layers->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                if (!static_cast<DrDbLayer*>(r)->IsOn()) static_cast<DrDbLayer*>(r)->SetOn(true);
            break;
        case 7: ClearLayer(); break;
        case 8: LoadShapefile(); break;
        // No entry of this popup was chosen, so the grid is not rebuilt.
        default: return;
    }
    m.Fill(nullptr);
}

// ---- dialog -----------------------------------------------------------------------

void Layout(HWND dialog, int width, int height) {
    LayersManager& m = Manager();
    const int bh = DrTableManager::LayoutButtonRow(dialog, width, height);
    m.LayoutTop(width);
    // The grid begins at y 34, below the top row, and ends 24 pixels plus the button row above the
    // bottom edge. For a 600 by 400 client area and bh 20 it is 588 wide and 322 high. The clamps
    // stop a very small window from giving negative sizes.
    m.m_grid.Move(6, 34, std::max(0, width - 12), std::max(0, height - bh - 58));
}

void Toolbar(int id) {
    LayersManager& m = Manager();
    // Creating, deleting and choosing the current layer concern the drawing and not one viewport,
    // so all three buttons only show a message in viewport mode.
    if (m.m_viewport) {
        DialogMessageBox(m.m_dialog, DlgText(u"DG_LAY_NOTVP"), MB_OK | MB_ICONERROR);
        return;
    }
    if (id == kButtonNew) m.New();
    else if (id == kButtonDelete) m.Delete();
    else m.MakeCurrent(DrTableManager::RecordOf(m.m_grid.m_currentRow));
}

INT_PTR LayersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    LayersManager& m = Manager();
    switch (message) {
        case WM_INITDIALOG: {
            // The saved placement is applied before the client area is measured, so that the
            // controls are created for the final size. Layout needs those controls, and Fill needs
            // the grid.
            m.PlaceFromSettings(dialog, EngineSettings().layers);
            SetDialogIcons(dialog);
            Rect client;
            GetClientRect(dialog, &client);
            m.CreateControls(dialog, {6, 34, client.right - 6, client.bottom - 40});
            Layout(dialog, client.right, client.bottom);
            m.Fill(nullptr);
            SetDialogTexts(dialog, nullptr, {{kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_SIZE:
        case WM_MOVE:
        // True is returned for WM_SIZING alone, which tells Windows that the drag rectangle was
        // processed; this is where the minimum size matters.
        case WM_SIZING: m.OnGeometry(message, wParam, lParam, kMinWidth, kMinHeight, &Layout); return message == WM_SIZING;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kButtonNew:
                case kButtonDelete:
                case kButtonCurrent: Toolbar(LOWORD(wParam)); return 1;
                case kDlgManagerOk:
                    // Enter triggers the default button, so during a cell edit OK commits the text
                    // and leaves the dialog open. Cancel below discards the edit in the same way.
                    if (m.m_grid.IsEditing()) m.m_grid.EndEdit(true);
                    else EndDialog(dialog, kLayersAccept);
                    return 1;
                case kDlgCancel:
                    if (m.m_grid.IsEditing()) m.m_grid.EndEdit(false);
                    else EndDialog(dialog, kDlgCancel);
                    return 1;
                case kDlgHelp: RaiseDialogHelpEvent(m.m_window, kHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

CWvCtrlGrid& LayersGrid() { return Manager().m_grid; }

int LayerCellBitmap(const DrDbLayer& layer, int32_t column) {
    const LayersManager& m = Manager();
    switch (column) {
        case kStatus:
            // The cases are ordered by priority. In viewport mode only the presence of an override
            // counts; otherwise current comes before marked for deletion, and that before used or
            // unused.
            if (m.m_viewport) return m.Override(&layer) ? 144 : 143;
            if (layer.IsCurrent()) return 134;
            if (layer.IsDeleted()) return 135;
            return layer.GetUsageCount() > 0 ? 133 : 142;
        case kOn: return m.ShownOn(layer) ? 136 : 137;
        case kLock: return layer.IsLocked() ? 138 : 139;
        case kPrint: return layer.IsPrinted() ? 140 : 141;
        default: return 0;
    }
}

// Turns typed text into a width in thousandths: 0.25 gives 250 and the upper limit 32.75 gives
// 32750. Null, text starting with "def" in any case, and numbers outside 0 to 32.75, such as 40,
// give -3 for the default.
int32_t ParseLayerLineWidth(const char16_t* text) {
    if (!text) return -3;
    if (SameTextIgnoringCase(std::u16string_view(text).substr(0, 3), u"Def")) return -3;
    const double x = PropParseNumber(text);
    if (x < 0.0 || x > 32.75) return -3;
    // Adding 0.5 before the cut rounds to the nearest thousandth, since the product may fall just
    // below a whole number.
    return int32_t(x * 1000.0 + 0.5);
}

bool RunLayersDialog(DrWindow* window, DrDbViewport* viewport) {
    const DrCommandContext c(window);
    if (!window || !c.GetDrawing()) return false;
    LayersManager& m = Manager();
    const bool vp = viewport != nullptr;
    const DrManagerButton buttons[3] = {{kButtonNew, vp ? 130 : 127, u"DG_LAY_TT_NEW"},
                                        {kButtonDelete, vp ? 131 : 128, u"DG_LAY_TT_DELETE"},
                                        {kButtonCurrent, vp ? 132 : 129, u"DG_LAY_TT_CURRENT"}};
    // A local copy, because the shared column table is constant and the status heading differs in
    // viewport mode.
    DrManagerColumn columns[kColumnCount];
    std::copy(std::begin(kColumns), std::end(kColumns), columns);
    if (vp) columns[kStatus].headingKey = u"DG_LAY_H_VP";
    // Points into the engine settings and not to a copy, so the widths passed to Begin belong to
    // the stored settings.
    int32_t* widths = EngineSettings().layersColumns;
    if (widths[12] <= 0) widths[12] = 50;
    m.m_viewport = viewport;
    m.Begin(window, columns, widths, buttons);
    // The callbacks are installed before the dialog starts, because its initialisation already
    // creates and fills the grid.
    m.m_grid.SetCellPainter(&DrawCell);
    m.m_grid.SetCellClick(&OnClick);
    m.m_grid.SetCellRightClick(&OnPopup);
    m.m_grid.SetCellDoubleClick(&OnDoubleClick);
    m.m_grid.SetSelectionChanged(nullptr);
    // Blocks until the dialog closes. Only kLayersAccept counts as acceptance; cancelling, closing
    // the window or failing to open makes End and the caller see false.
    const INT_PTR result = DialogBoxParam(nullptr, kLayersTemplate, c.Hwnd(), LayersDlgProc, 0);
    m.End(result == kLayersAccept);
    m.m_viewport = nullptr;
    return result == kLayersAccept;
}

void RegisterLayersTemplate() {
    DialogTemplate t;
    // WS_THICKFRAME makes the window resizable, which the size messages and Layout rely on.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 400;
    t.cy = 250;
    t.caption = u"Layers";
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    // Positions are in dialog units and only give the initial arrangement; Layout moves the
    // controls in pixels once the window exists.
    t.items = {
        {kButtonNew, u"BUTTON", push | BS_BITMAP, 136, 4, 16, 14, u"New"},
        {kButtonDelete, u"BUTTON", push | BS_BITMAP, 152, 4, 16, 14, u"Delete"},
        {kButtonCurrent, u"BUTTON", push | BS_BITMAP, 168, 4, 16, 14, u"Current"},
        {kCurrentText, u"STATIC", SS_SUNKEN | SS_LEFTNOWORDWRAP, 190, 6, 204, 12, u"Current Layer :"},
        {113, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 78, 233, 93, 10, u"Apply to layers toolbar", 0, true},
        {kDlgManagerOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 178, 231, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 233, 231, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 343, 231, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kLayersTemplate, std::move(t));
}

}  // namespace dlg
