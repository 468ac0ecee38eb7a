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
#include "core/os.h"
#include "ui/menu.h"

namespace {

// A caption key is read into 64 units, of which 59 characters are taken.
constexpr int kKeyReadCapacity = 60;

std::vector<os::MenuTemplateItem> MainMenuItems() {
    return {
    {0, u"MI_FILE", 0, {
        {32818, u"MI_NEW"},
        {},
        {32792, u"MI_OPEN"},
        {32791, u"MI_RECENT"},
        {32911, u"MI_INSERT"},
        {},
        {32821, u"MI_SAVE"},
        {32822, u"MI_SAVEAS"},
        {},
        {32787, u"MI_PRINT"},
        {},
        {105, u"MI_EXIT"},
    }},
    {0, u"MI_EDIT", 0, {
        {32825, u"MI_UNDO"},
        {32826, u"MI_REDO"},
        {},
        {32830, u"MI_CBCUT"},
        {32831, u"MI_CBCOPY"},
        {32832, u"MI_CBPASTE"},
    }},
    {0, u"MI_VIEW", 0, {
        {32834, u"MI_ZOOMEXT"},
        {32836, u"MI_ZOOMWIN"},
        {32839, u"MI_ZOOMPREV"},
        {32841, u"MI_ZOOMSEL"},
        {},
        {32809, u"MI_PROPS"},
        {32810, u"MI_CMDLINE"},
        {33016, u"MI_MAGNIFIER"},
        {33032, u"MI_NAVIGATOR"},
        {},
        {32771, u"MI_RULERS"},
        {32790, u"MI_GRID"},
        {0, u"MI_LINEWIDTH", 0, {
            {32781, u"MI_LW_THIN"},
            {32782, u"MI_LW_REAL"},
            {32783, u"MI_LW_PIXEL"},
            {},
            {32785, u"MI_LW_SCALE"},
        }},
    }},
    {0, u"MI_FORMAT", 0, {
        {32846, u"MI_COLORS"},
        {32812, u"MI_LAYERS"},
        {32891, u"MI_LAYERORD"},
        {32849, u"MI_LINETYPES"},
        {32816, u"MI_TSTYLES"},
        {32852, u"MI_PSTYLES"},
        {32909, u"MI_DIMSTYLES"},
        {32910, u"MI_MLSTYLES"},
        {32814, u"MI_IMAGES"},
        {},
        {32854, u"MI_LAYOUTS"},
        {32856, u"MI_BLOCKS"},
        {32858, u"MI_CREBLOCK"},
        {33006, u"MI_XREFS"},
        {},
        {32976, u"MI_DRWPROPS"},
        {33028, u"MI_SELOPTS"},
    }},
    {0, u"MI_DRAW", 0, {
        {1100, u"MI_POINT"},
        {0, u"MI_LINES", 0, {
            {1010, u"MI_LINE"},
            {1020, u"MI_RAY"},
            {1030, u"MI_XLINE"},
        }},
        {1040, u"MI_POLYLINE"},
        {33003, u"MI_SPLINE"},
        {33001, u"MI_RPOLYGON"},
        {33103, u"MI_MLINE"},
        {33099, u"MI_SKETCH"},
        {0, u"MI_RECT", 0, {
            {1051, u"MI_RECT_2P"},
            {1052, u"MI_RECT_3P"},
            {1053, u"MI_RECT_CSA"},
        }},
        {},
        {0, u"MI_CIRCLE", 0, {
            {1061, u"MI_CIRCLE_CR"},
            {1062, u"MI_CIRCLE_2P"},
            {1063, u"MI_CIRCLE_3P"},
        }},
        {0, u"MI_ARC", 0, {
            {1071, u"MI_ARC_SME"},
            {1072, u"MI_ARC_SEM"},
            {1073, u"MI_ARC_SEC"},
            {1074, u"MI_ARC_SED"},
            {1075, u"MI_ARC_CSE"},
            {1076, u"MI_ARC_CONT"},
        }},
        {0, u"MI_ELLIPSE", 0, {
            {1081, u"MI_ELL_AX"},
            {1082, u"MI_ELL_CEN"},
            {1083, u"MI_ELL_RECT"},
        }},
        {1090, u"MI_SPIRAL"},
        {},
        {1110, u"MI_TEXT"},
        {1130, u"MI_MTEXT"},
        {1120, u"MI_ARCTEXT"},
        {33097, u"MI_TEXTWIN"},
        {},
        {0, u"MI_BARCODE", 0, {
            {1151, u"Code 39"},
            {1152, u"Code 93"},
            {1153, u"Code 128"},
            {1154, u"EAN 13"},
            {1155, u"EAN 8"},
            {1156, u"Interleaved 2 of 5 (ITF)"},
            {},
            {1158, u"QR-code"},
            {1157, u"Micro QR-code"},
            {1159, u"Data Matrix (square)"},
            {32974, u"Data Matrix (rectangle)"},
        }},
        {0, u"MI_DIMS", 0, {
            {32893, u"MI_DIMLIN"},
            {32895, u"MI_DIMALI"},
            {32899, u"MI_DIMORD"},
            {32901, u"MI_DIMRAD"},
            {32903, u"MI_DIMDIAM"},
            {32905, u"MI_DIMANG"},
            {32907, u"MI_LEADER"},
        }},
        {1170, u"MI_ARROW"},
        {32960, u"MI_HATCH"},
        {},
        {32999, u"MI_VIEWPORT"},
        {32860, u"MI_INSBLOCK"},
        {1140, u"MI_IMAGE"},
        {32964, u"MI_ECW"},
        {0, u"MI_TIN", 0, {
            {33075, u"MI_TIN_LOAD"},
            {33076, u"MI_TIN_SAVE"},
            {33043, u"MI_TIN_CLEAR"},
            {33077, u"MI_TIN_PROP"},
            {},
            {33041, u"MI_TIN_LOADPT"},
            {33039, u"MI_TIN_ADDPT"},
            {33054, u"MI_TIN_DELPT"},
            {33093, u"MI_TIN_DELPTDUP"},
            {33091, u"MI_TIN_EDITPT"},
            {},
            {0, u"MI_TIN_BND", 0, {
                {33084, u"MI_TIN_BNDDEF"},
                {33049, u"MI_TIN_BNDAUTO"},
                {33085, u"MI_TIN_BNDCLR"},
                {},
                {33086, u"MI_TIN_TRANG"},
                {},
                {33087, u"MI_TIN_DELPT"},
                {33088, u"MI_TIN_DELTR"},
                {},
                {33089, u"MI_TIN_BNDSAVE"},
            }},
            {},
            {33053, u"MI_TIN_DELTRALL"},
            {33052, u"MI_TIN_DELTR"},
            {33055, u"MI_TIN_SWAPTR"},
            {},
            {33045, u"MI_TIN_ZOOMEXT"},
            {33046, u"MI_TIN_TODRW"},
        }},
    }},
    {0, u"MI_MODIFY", 0, {
        {32861, u"MI_ERASE"},
        {0, u"MI_COPY", 0, {
            {32944, u"MI_COPY_MOVE"},
            {32946, u"MI_COPY_ROTATE"},
            {32948, u"MI_COPY_SCALE"},
            {32950, u"MI_COPY_MIRROR"},
            {},
            {32952, u"MI_COPY_ARRRECT"},
            {32953, u"MI_COPY_ARRCIRC"},
        }},
        {32981, u"MI_EXPLODE"},
        {33036, u"MI_SPLIT"},
        {},
        {32865, u"MI_MOVE"},
        {32864, u"MI_ROTATE"},
        {32866, u"MI_SCALE"},
        {32867, u"MI_MIRROR"},
        {33024, u"MI_OFFSET"},
        {},
        {33019, u"MI_TRIM"},
        {33020, u"MI_EXTEND"},
        {33022, u"MI_BREAK"},
        {32982, u"MI_JOIN"},
        {33026, u"MI_FILLET"},
        {},
        {0, u"MI_ORDER", 0, {
            {32930, u"MI_ORDER_FRONT"},
            {32932, u"MI_ORDER_BACK"},
            {},
            {32934, u"MI_ORDER_ABOVE"},
            {32936, u"MI_ORDER_UNDER"},
            {32938, u"MI_ORDER_SWAP"},
        }},
        {0, u"MI_ALIGN", 0, {
            {32991, u"MI_ALIGN_LEFT"},
            {32992, u"MI_ALIGN_RIGHT"},
            {},
            {32993, u"MI_ALIGN_TOP"},
            {32994, u"MI_ALIGN_BOTTOM"},
            {},
            {32995, u"MI_ALIGN_CENTER"},
            {32996, u"MI_ALIGN_CENX"},
            {32997, u"MI_ALIGN_CENY"},
        }},
        {},
        {32885, u"MI_MOVEKB"},
    }},
    {0, u"MI_TOOLS", 0, {
        {32774, u"MI_DIST"},
        {32869, u"MI_AREA"},
        {},
        {33101, u"MI_SCALEBLK"},
        {32788, u"MI_MAKERASTER"},
        {},
        {33095, u"MI_PLUGINS"},
    }},
    {0, u"MI_LOAD_CALCS", 0, {
        {5330, u"Add/Load Plan Image"},
        {5331, u"Callibrate for Distance"},
        {},
        {5321, u"Add Columns"},
        {5322, u"Add Walls"},
        {5329, u"Add Boundary"},
        {},
        {5323, u"Create Trib. Areas"},
        {5324, u"Delete Trib. Areas"},
        {},
        {5333, u"Add TribA Plan in DB"},
        {5334, u"Save/Update TribA in DB"},
        {5335, u"Delete TribA From DB"},
        {},
        {5336, u"Create TribA BLOB DB"},
        {5332, u"MI_LOAD_CALCS_ADD1"},
        {5327, u"MI_LOAD_CALCS_ADD2 "},
        {5328, u"MI_LOAD_CALCS_ADD3"},
    }},
    {0, u"MI_HELP", 0, {
        {104, u"MI_ABOUT"},
    }},
    };
}

}  // namespace

CMenuTag::CMenuTag(uint32_t id, const char16_t* key) : CWvObject(0, 0, 0), m_id(id), m_key(key ? key : u"") {}

CWvList& MenuTagList() {
    static CWvList list;
    return list;
}

void RegisterMainMenu() {
    os::RegisterMenuTemplate(kMainMenuId, MainMenuItems());
    // The CAD window keeps its own shortcuts; Ctrl+N and Ctrl+O are the main
    // window's (FerroluxApp::OnKeyDown). The table has no entries.
    os::RegisterAcceleratorTemplate(kMainMenuId, {});
}

void TagMenuItems(os::HMENU menu) {
    const int count = os::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char16_t text[kMenuTextCapacity] = {};
        os::MENUITEMINFO info;
        info.fMask = os::MIIM_ID | os::MIIM_SUBMENU | os::MIIM_STRING;
        info.dwTypeData = text;
        info.cch = kKeyReadCapacity;
        if (!os::GetMenuItemInfo(menu, os::UINT(position), true, &info)) continue;
        text[kMenuTextCapacity - 1] = 0;
        if (info.wID != 0) MenuTagList().Add(new CMenuTag(info.wID, text));
        if (info.hSubMenu) TagMenuItems(info.hSubMenu);
    }
}

std::u16string MenuCaption(const std::u16string& key) {
    const char16_t* text = drStrGet(key.c_str());
    std::u16string caption = text ? text : key;
    if (key == u"MI_ABOUT") {
        // The product name always fits: the translated text gives way.
        const std::u16string tail = std::u16string(u" ") + kProductName + u"...";
        caption.resize(std::min(caption.size(), kMenuTextCapacity - 1 - tail.size()));
        caption += tail;
    }
    if (caption.size() > kMenuTextCapacity - 1) caption.resize(kMenuTextCapacity - 1);
    return caption;
}

void RelocalizeMainMenu() {
    const os::HMENU menu = os::GetMenu(theApp.mainWindow);
    // After the first localisation the menu holds captions, not keys: an
    // item recorded before keeps the key it was recorded with.
    std::map<uint32_t, std::u16string> recorded;
    for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) {
        const CMenuTag& tag = *static_cast<CMenuTag*>(item);
        recorded.emplace(tag.Id(), tag.Key());
    }
    MenuTagList().RemoveAll();
    TagMenuItems(menu);
    for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) {
        CMenuTag& tag = *static_cast<CMenuTag*>(item);
        if (const auto it = recorded.find(tag.Id()); it != recorded.end()) tag.SetKey(it->second);
    }
    for (CWvObject* item = MenuTagList().GetHead(); item; item = item->m_next) {
        const CMenuTag& tag = *static_cast<CMenuTag*>(item);
        std::u16string caption = MenuCaption(tag.Key());
        os::MENUITEMINFO info;
        info.fMask = os::MIIM_STRING;
        info.dwTypeData = caption.data();
        os::SetMenuItemInfo(menu, tag.Id(), false, &info);
    }
    os::DrawMenuBar(theApp.mainWindow);
}
