// The main menu: resource 109, whose item texts are caption keys, the record
// of its items with their keys (`CMenuTag`, `MenuTagList`) and their
// captions from the engine's UI string table.
#include "MainMenu.h"

#include <cstring>
#include <map>
#include <vector>

#include "DraftelCore.h"
#include "FerroluxApp.h"
#include "MainWindow.h"
#include "commandids/CommandIds.h"
#include "core/os.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace {

// A caption key is read into 64 units, of which 59 characters are taken.
constexpr int kKeyReadCapacity = 60;

// Whether the focused control keeps a key the menus have a shortcut for. A
// text field being edited (an edit, a combo box's edit, a grid cell being
// typed into: they answer DLGC_HASSETSEL) keeps Delete and the clipboard and
// undo keys, which edit its text. The grid control between edits (it takes
// every key and typed characters) keeps only copy and paste, its own for the
// cells it shows. Lists and every other control pass them all on.
bool ControlKeepsKey(os::HWND hwnd, os::WPARAM key) {
    // GetKeyState returns a negative value while the key is down. It gives the state as of the
    // message being handled, so this must run while the key message itself is being processed.
    const bool ctrl = os::GetKeyState(int(os::VK_CONTROL)) < 0;
    // Letter keys arrive as virtual key codes, which equal the upper-case letters, so Shift and
    // Caps Lock make no difference here. Delete counts with or without Ctrl. Ctrl+S, Ctrl+E and
    // Ctrl+W belong to neither group and so reach the menu even from a text field.
    const bool editing = key == os::VK_DELETE || (ctrl && (key == 'X' || key == 'Z' || key == 'Y'));
    const bool clipboard = ctrl && (key == 'C' || key == 'V');
    // Leaves before the control is asked anything, so ordinary typing costs no extra message.
    if (!editing && !clipboard) return false;
    const os::LRESULT code = os::SendMessage(hwnd, os::WM_GETDLGCODE, 0, 0);
    if (code & os::DLGC_HASSETSEL) return true;
    constexpr os::LRESULT grid = os::DLGC_WANTALLKEYS | os::DLGC_WANTCHARS;
    // Both bits must be set: a control that answers with just one of them fails the comparison and
    // passes the key on. Delete, Ctrl+X, Ctrl+Z and Ctrl+Y pressed in such a grid give false here
    // and act on the drawing.
    return clipboard && (code & grid) == grid;
}

// clang-format off
std::vector<os::MenuTemplateItem> MainMenuItems() {
    // Texts that are plain captions, such as "Code 39", work as keys too, because MenuCaption
    // shows a key that has no entry in the string table. Two items may share a key, as
    // MI_TIN_DELPT does, but each command needs its own id: RelocalizeMainMenu remembers keys and
    // sets captions by id.
    return {
    {0, u"MI_FILE", 0, {
        {ID_NEW, u"MI_NEW"},
        {},
        {ID_OPEN, u"MI_OPEN"},
        {ID_RECENT, u"MI_RECENT"},
        {ID_INSERT, u"MI_INSERT"},
        {},
        {ID_SAVE, u"MI_SAVE"},
        {ID_SAVEAS, u"MI_SAVEAS"},
        {},
        {ID_PRINT, u"MI_PRINT"},
        {},
        {ID_EXIT, u"MI_EXIT"},
    }},
    {0, u"MI_EDIT", 0, {
        {ID_UNDO, u"MI_UNDO"},
        {ID_REDO, u"MI_REDO"},
        {},
        {ID_CBCUT, u"MI_CBCUT"},
        {ID_CBCOPY, u"MI_CBCOPY"},
        {ID_CBPASTE, u"MI_CBPASTE"},
    }},
    {0, u"MI_VIEW", 0, {
        {ID_ZOOMEXT, u"MI_ZOOMEXT"},
        {ID_ZOOMWIN, u"MI_ZOOMWIN"},
        {ID_ZOOMPREV, u"MI_ZOOMPREV"},
        {ID_ZOOMSEL, u"MI_ZOOMSEL"},
        {},
        {ID_PROPS, u"MI_PROPS"},
        {ID_CMDLINE, u"MI_CMDLINE"},
        {ID_MAGNIFIER, u"MI_MAGNIFIER"},
        {ID_NAVIGATOR, u"MI_NAVIGATOR"},
        {},
        {ID_RULERS, u"MI_RULERS"},
        {ID_GRID, u"MI_GRID"},
        {0, u"MI_LINEWIDTH", 0, {
            {ID_LW_THIN, u"MI_LW_THIN"},
            {ID_LW_REAL, u"MI_LW_REAL"},
            {ID_LW_PIXEL, u"MI_LW_PIXEL"},
            {},
            {ID_LW_SCALE, u"MI_LW_SCALE"},
        }},
    }},
    {0, u"MI_FORMAT", 0, {
        {ID_COLORS, u"MI_COLORS"},
        {ID_LAYERS, u"MI_LAYERS"},
        {ID_LAYERORD, u"MI_LAYERORD"},
        {ID_LINETYPES, u"MI_LINETYPES"},
        {ID_TSTYLES, u"MI_TSTYLES"},
        {ID_PSTYLES, u"MI_PSTYLES"},
        {ID_DIMSTYLES, u"MI_DIMSTYLES"},
        {ID_MLSTYLES, u"MI_MLSTYLES"},
        {ID_IMAGES, u"MI_IMAGES"},
        {},
        {ID_LAYOUTS, u"MI_LAYOUTS"},
        {ID_BLOCKS, u"MI_BLOCKS"},
        {ID_CREBLOCK, u"MI_CREBLOCK"},
        {ID_XREFS, u"MI_XREFS"},
        {},
        {ID_DRWPROPS, u"MI_DRWPROPS"},
        {ID_SELOPTS, u"MI_SELOPTS"},
    }},
    {0, u"MI_DRAW", 0, {
        {ID_POINT, u"MI_POINT"},
        {0, u"MI_LINES", 0, {
            {ID_LINE, u"MI_LINE"},
            {ID_RAY, u"MI_RAY"},
            {ID_XLINE, u"MI_XLINE"},
        }},
        {ID_POLYLINE, u"MI_POLYLINE"},
        {ID_SPLINE, u"MI_SPLINE"},
        {ID_RPOLYGON, u"MI_RPOLYGON"},
        {ID_MLINE, u"MI_MLINE"},
        {ID_SKETCH, u"MI_SKETCH"},
        {0, u"MI_RECT", 0, {
            {ID_RECT_2P, u"MI_RECT_2P"},
            {ID_RECT_3P, u"MI_RECT_3P"},
            {ID_RECT_CSA, u"MI_RECT_CSA"},
        }},
        {},
        {0, u"MI_CIRCLE", 0, {
            {ID_CIRCLE_CR, u"MI_CIRCLE_CR"},
            {ID_CIRCLE_2P, u"MI_CIRCLE_2P"},
            {ID_CIRCLE_3P, u"MI_CIRCLE_3P"},
        }},
        {0, u"MI_ARC", 0, {
            {ID_ARC_SME, u"MI_ARC_SME"},
            {ID_ARC_SEM, u"MI_ARC_SEM"},
            {ID_ARC_SEC, u"MI_ARC_SEC"},
            {ID_ARC_SED, u"MI_ARC_SED"},
            {ID_ARC_CSE, u"MI_ARC_CSE"},
            {ID_ARC_CONT, u"MI_ARC_CONT"},
        }},
        {0, u"MI_ELLIPSE", 0, {
            {ID_ELL_AX, u"MI_ELL_AX"},
            {ID_ELL_CEN, u"MI_ELL_CEN"},
            {ID_ELL_RECT, u"MI_ELL_RECT"},
        }},
        {ID_SPIRAL, u"MI_SPIRAL"},
        {},
        {ID_TEXT, u"MI_TEXT"},
        {ID_MTEXT, u"MI_MTEXT"},
        {ID_ARCTEXT, u"MI_ARCTEXT"},
        {ID_TEXTWIN, u"MI_TEXTWIN"},
        {},
        {0, u"MI_BARCODE", 0, {
            {ID_BARCODE_CODE39, u"Code 39"},
            {ID_BARCODE_CODE93, u"Code 93"},
            {ID_BARCODE_CODE128, u"Code 128"},
            {ID_BARCODE_EAN13, u"EAN 13"},
            {ID_BARCODE_EAN8, u"EAN 8"},
            {ID_BARCODE_ITF, u"Interleaved 2 of 5 (ITF)"},
            {},
            {ID_BARCODE_QR, u"QR-code"},
            {ID_BARCODE_MICRO_QR, u"Micro QR-code"},
            {ID_BARCODE_DATAMATRIX, u"Data Matrix (square)"},
            {ID_BARCODE_DATAMATRIX_RECT, u"Data Matrix (rectangle)"},
        }},
        {0, u"MI_DIMS", 0, {
            {ID_DIMLIN, u"MI_DIMLIN"},
            {ID_DIMALI, u"MI_DIMALI"},
            {ID_DIMORD, u"MI_DIMORD"},
            {ID_DIMRAD, u"MI_DIMRAD"},
            {ID_DIMDIAM, u"MI_DIMDIAM"},
            {ID_DIMANG, u"MI_DIMANG"},
            {ID_LEADER, u"MI_LEADER"},
        }},
        {ID_ARROW, u"MI_ARROW"},
        {ID_HATCH, u"MI_HATCH"},
        {},
        {ID_VIEWPORT, u"MI_VIEWPORT"},
        {ID_INSBLOCK, u"MI_INSBLOCK"},
        {ID_IMAGE, u"MI_IMAGE"},
        {ID_ECW, u"MI_ECW"},
        {0, u"MI_TIN", 0, {
            {ID_TIN_LOAD, u"MI_TIN_LOAD"},
            {ID_TIN_SAVE, u"MI_TIN_SAVE"},
            {ID_TIN_CLEAR, u"MI_TIN_CLEAR"},
            {ID_TIN_PROP, u"MI_TIN_PROP"},
            {},
            {ID_TIN_LOADPT, u"MI_TIN_LOADPT"},
            {ID_TIN_ADDPT, u"MI_TIN_ADDPT"},
            {ID_TIN_DELPT, u"MI_TIN_DELPT"},
            {ID_TIN_DELPTDUP, u"MI_TIN_DELPTDUP"},
            {ID_TIN_EDITPT, u"MI_TIN_EDITPT"},
            {},
            {0, u"MI_TIN_BND", 0, {
                {ID_TIN_BNDDEF, u"MI_TIN_BNDDEF"},
                {ID_TIN_BNDAUTO, u"MI_TIN_BNDAUTO"},
                {ID_TIN_BNDCLR, u"MI_TIN_BNDCLR"},
                {},
                {ID_TIN_TRANG, u"MI_TIN_TRANG"},
                {},
                {ID_TIN_BND_DELPT, u"MI_TIN_DELPT"},
                {ID_TIN_BND_DELTR, u"MI_TIN_DELTR"},
                {},
                {ID_TIN_BNDSAVE, u"MI_TIN_BNDSAVE"},
            }},
            {},
            {ID_TIN_DELTRALL, u"MI_TIN_DELTRALL"},
            {ID_TIN_DELTR, u"MI_TIN_DELTR"},
            {ID_TIN_SWAPTR, u"MI_TIN_SWAPTR"},
            {},
            {ID_TIN_ZOOMEXT, u"MI_TIN_ZOOMEXT"},
            {ID_TIN_TODRW, u"MI_TIN_TODRW"},
        }},
    }},
    {0, u"MI_MODIFY", 0, {
        {ID_ERASE, u"MI_ERASE"},
        {0, u"MI_COPY", 0, {
            {ID_COPY_MOVE, u"MI_COPY_MOVE"},
            {ID_COPY_ROTATE, u"MI_COPY_ROTATE"},
            {ID_COPY_SCALE, u"MI_COPY_SCALE"},
            {ID_COPY_MIRROR, u"MI_COPY_MIRROR"},
            {},
            {ID_COPY_ARRRECT, u"MI_COPY_ARRRECT"},
            {ID_COPY_ARRCIRC, u"MI_COPY_ARRCIRC"},
        }},
        {ID_EXPLODE, u"MI_EXPLODE"},
        {ID_SPLIT, u"MI_SPLIT"},
        {},
        {ID_MOVE, u"MI_MOVE"},
        {ID_ROTATE, u"MI_ROTATE"},
        {ID_SCALE, u"MI_SCALE"},
        {ID_MIRROR, u"MI_MIRROR"},
        {ID_OFFSET, u"MI_OFFSET"},
        {},
        {ID_TRIM, u"MI_TRIM"},
        {ID_EXTEND, u"MI_EXTEND"},
        {ID_BREAK, u"MI_BREAK"},
        {ID_JOIN, u"MI_JOIN"},
        {ID_FILLET, u"MI_FILLET"},
        {},
        {0, u"MI_ORDER", 0, {
            {ID_ORDER_FRONT, u"MI_ORDER_FRONT"},
            {ID_ORDER_BACK, u"MI_ORDER_BACK"},
            {},
            {ID_ORDER_ABOVE, u"MI_ORDER_ABOVE"},
            {ID_ORDER_UNDER, u"MI_ORDER_UNDER"},
            {ID_ORDER_SWAP, u"MI_ORDER_SWAP"},
        }},
        {0, u"MI_ALIGN", 0, {
            {ID_ALIGN_LEFT, u"MI_ALIGN_LEFT"},
            {ID_ALIGN_RIGHT, u"MI_ALIGN_RIGHT"},
            {},
            {ID_ALIGN_TOP, u"MI_ALIGN_TOP"},
            {ID_ALIGN_BOTTOM, u"MI_ALIGN_BOTTOM"},
            {},
            {ID_ALIGN_CENTER, u"MI_ALIGN_CENTER"},
            {ID_ALIGN_CENX, u"MI_ALIGN_CENX"},
            {ID_ALIGN_CENY, u"MI_ALIGN_CENY"},
        }},
        {},
        {ID_MOVEKB, u"MI_MOVEKB"},
    }},
    {0, u"MI_TOOLS", 0, {
        {ID_DIST, u"MI_DIST"},
        {ID_AREA, u"MI_AREA"},
        {},
        {ID_SCALEBLK, u"MI_SCALEBLK"},
        {ID_MAKERASTER, u"MI_MAKERASTER"},
        {},
        {ID_PLUGINS, u"MI_PLUGINS"},
    }},
    {0, u"MI_LOAD_CALCS", 0, {
        {ID_LOAD_CALCS_PLAN_IMAGE, u"Add/Load Plan Image"},
        {ID_LOAD_CALCS_CALIBRATE, u"Callibrate for Distance"},
        {},
        {ID_LOAD_CALCS_COLUMNS, u"Add Columns"},
        {ID_LOAD_CALCS_WALLS, u"Add Walls"},
        {ID_LOAD_CALCS_BOUNDARY, u"Add Boundary"},
        {},
        {ID_LOAD_CALCS_TRIB_CREATE, u"Create Trib. Areas"},
        {ID_LOAD_CALCS_TRIB_DELETE, u"Delete Trib. Areas"},
        {},
        {ID_LOAD_CALCS_DB_ADD_PLAN, u"Add TribA Plan in DB"},
        {ID_LOAD_CALCS_DB_SAVE, u"Save/Update TribA in DB"},
        {ID_LOAD_CALCS_DB_DELETE, u"Delete TribA From DB"},
        {},
        {ID_LOAD_CALCS_DB_CREATE, u"Create TribA BLOB DB"},
        {ID_LOAD_CALCS_ADD1, u"MI_LOAD_CALCS_ADD1"},
        {ID_LOAD_CALCS_ADD2, u"MI_LOAD_CALCS_ADD2 "},
        {ID_LOAD_CALCS_ADD3, u"MI_LOAD_CALCS_ADD3"},
    }},
    {0, u"MI_HELP", 0, {
        {ID_ABOUT, u"MI_ABOUT"},
    }},
    };
}
// clang-format on

}  // namespace

// A null key is stored as empty text. TagMenuItems passes a buffer that ends with each turn of its
// loop, so a tag must not keep just the pointer.
CMenuTag::CMenuTag(uint32_t id, const char16_t* key) : CWvObject(0, 0, 0), m_id(id), m_key(key ? key : u"") {}

// The list is built on the first call and shared by every later one, so it does not depend on the
// order in which global objects such as `theApp` are constructed.
CWvList& MenuTagList() {
    static CWvList list;
    return list;
}

// Menu and accelerator table can share one id because they are different kinds of resource. Both
// have to be registered before anything loads them by that id.
void RegisterMainMenu() {
    os::RegisterMenuTemplate(kMainMenuId, MainMenuItems());
    // The shortcuts the captions show. Ctrl+N and Ctrl+O are the
    // application's own keys (FerroluxApp::OnKeyDown), with its own save
    // question, so they have no entry.
    constexpr os::BYTE ctrl = os::FVIRTKEY | os::FCONTROL;
    // The modifiers must match exactly: Ctrl+Delete does not run ID_ERASE, as that entry has no
    // FCONTROL. A new shortcut that a text field also uses for editing has to be added to
    // ControlKeepsKey as well, or the menu takes it away from the field.
    os::RegisterAcceleratorTemplate(kMainMenuId, {
                                                     {ctrl, 'S', ID_SAVE},
                                                     {ctrl, 'Z', ID_UNDO},
                                                     {ctrl, 'Y', ID_REDO},
                                                     {ctrl, 'X', ID_CBCUT},
                                                     {ctrl, 'C', ID_CBCOPY},
                                                     {ctrl, 'V', ID_CBPASTE},
                                                     {ctrl, 'E', ID_ZOOMEXT},
                                                     {ctrl, 'W', ID_ZOOMWIN},
                                                     {os::FVIRTKEY, os::VK_DELETE, ID_ERASE},
                                                 });
}

// True means that the key has become a menu command and needs no further handling. The tests run
// from cheap to costly, and each has to come before TranslateAccelerator, which sends the command
// at once and cannot be undone.
bool TranslateMenuShortcut(const os::Msg& msg) {
    const os::HWND main = theApp.MainWindow();
    if (msg.message != os::WM_KEYDOWN || !IsInMainWindow(msg.hwnd)) return false;
    // The drawing's keys go through its own key order first (its input
    // boxes, terrain steps and selection nudges take theirs); it hands the
    // rest to its host (RunDrawingShortcut).
    if (msg.hwnd == theApp.CadViewWindow()) return false;
    // Without this test Ctrl+C in a text field would run ID_CBCOPY instead of copying the field's
    // text.
    if (ControlKeepsKey(msg.hwnd, msg.wParam)) return false;
    return os::TranslateAccelerator(main, theApp.Accelerators(), &msg) != 0;
}

// Builds the key message that TranslateMenuShortcut declined for the drawing. The message holds
// just the key; TranslateAccelerator reads Ctrl from the keyboard state, so call this while the
// original key press is still being handled. False means that no shortcut matched.
bool RunDrawingShortcut(uint32_t key) {
    os::Msg msg{};
    msg.hwnd = theApp.CadViewWindow();
    msg.message = os::WM_KEYDOWN;
    msg.wParam = key;
    // The main window is tested first, so a key that comes before it is set is reported as not
    // handled.
    return theApp.MainWindow() && os::TranslateAccelerator(theApp.MainWindow(), theApp.Accelerators(), &msg) != 0;
}

// Records the items depth first, each one before the contents of its submenu. It only adds to
// MenuTagList, so a caller that wants a fresh record empties the list beforehand. For an invalid
// menu the count is -1 and the loop does not run.
void TagMenuItems(os::HMENU menu) {
    const int count = os::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // Cleared for each item, so one without text yields an empty key and not the text of the
        // item before it.
        char16_t text[kMenuTextCapacity] = {};
        os::MENUITEMINFO info;
        info.fMask = os::MIIM_ID | os::MIIM_SUBMENU | os::MIIM_STRING;
        info.dwTypeData = text;
        // GetMenuItemInfo reads this as the buffer size, terminator included, and overwrites it
        // with the text's length, so it has to be set again for every item.
        info.cch = kKeyReadCapacity;
        // Items are read by position because separators and submenu entries have no id of their
        // own to ask by. An item that cannot be read is skipped together with its submenu.
        if (!os::GetMenuItemInfo(menu, os::UINT(position), true, &info)) continue;
        text[kMenuTextCapacity - 1] = 0;
        // Id 0 marks an entry that is no command, and a caption could not be set by it later.
        if (info.wID != 0) MenuTagList().Add(new CMenuTag(info.wID, text));
        // Tested apart from the id, so a submenu is walked even when its own entry was not
        // recorded.
        if (info.hSubMenu) TagMenuItems(info.hSubMenu);
    }
}

// Looks the key up in the engine's table and falls back to the key itself when there is no entry.
// The result never exceeds kMenuTextCapacity - 1 units, which leaves room for the terminator.
std::u16string MenuCaption(const std::u16string& key) {
    const char16_t* text = drStrGet(key.c_str());
    std::u16string caption = text ? text : key;
    // Compares the key, not the translated text, so the product name is added in every language.
    if (key == u"MI_ABOUT") {
        // The product name always fits: the translated text gives way.
        const std::u16string tail = std::u16string(u" ") + kProductName + u"...";
        // With a capacity of 64 the tail " Ferrolux..." takes 12 units, which leaves 63 - 12 = 51
        // for the translation. The min matters because resize would pad a shorter text with null
        // characters, and the menu would then stop before the product name.
        caption.resize(std::min(caption.size(), kMenuTextCapacity - 1 - tail.size()));
        caption += tail;
    }
    if (caption.size() > kMenuTextCapacity - 1) caption.resize(kMenuTextCapacity - 1);
    return caption;
}

// Can be run again after each change of language. It saves the known keys, rebuilds the record
// from the menu as it now stands, puts the saved keys back and then writes the captions. The
// string table has to hold the new language by then.
void RelocalizeMainMenu() {
    const os::HMENU menu = os::GetMenu(theApp.MainWindow());
    // After the first localisation the menu holds captions, not keys: an
    // item recorded before keeps the key it was recorded with.
    std::map<uint32_t, std::u16string> recorded;
    for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) {
        const CMenuTag& tag = *static_cast<CMenuTag*>(item);
        // The keys are copied out because RemoveAll drops the tags that hold them. If an id occurs
        // twice, emplace keeps the first key.
        recorded.emplace(tag.Id(), tag.Key());
    }
    // Has to come before the new tagging, or each run would add a second tag for every item.
    MenuTagList().RemoveAll();
    TagMenuItems(menu);
    for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) {
        CMenuTag& tag = *static_cast<CMenuTag*>(item);
        // On a second run the item for ID_OPEN reads as its translated caption; this turns it back
        // into MI_OPEN, so the lookup finds the new language. An item added to the menu since then
        // has no saved key and keeps the text just read.
        if (const auto it = recorded.find(tag.Id()); it != recorded.end()) tag.SetKey(it->second);
    }
    for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) {
        const CMenuTag& tag = *static_cast<CMenuTag*>(item);
        // Not const, since dwTypeData takes a writable pointer, and it must live until
        // SetMenuItemInfo returns.
        std::u16string caption = MenuCaption(tag.Key());
        os::MENUITEMINFO info;
        // With the text alone in the mask, the item's id, submenu and check mark stay as they are.
        info.fMask = os::MIIM_STRING;
        info.dwTypeData = caption.data();
        // False means by id, and that search goes down into submenus, so the top menu's handle is
        // enough for every item.
        os::SetMenuItemInfo(menu, tag.Id(), false, &info);
    }
    // Windows does not repaint the menu bar when its items change; one call after the loop covers
    // them all.
    os::DrawMenuBar(theApp.MainWindow());
}
