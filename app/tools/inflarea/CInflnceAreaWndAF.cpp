// The influence-area tool window: controls, toolbar, the messages it answers,
// and the operations its buttons start in the CAD window.
#include "inflarea/CInflnceAreaWndAF.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "graphics/pdfimport/PdfImport.h"
#include "graphics/window/WindowText.h"
#include "inflarea/InflAreaDrawing.h"
#include "inflarea/InflAreaHelp.h"
#include "support/TextForms.h"
#include "sys/codepage.h"
#include "sys/files.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

namespace {

constexpr char16_t kClassName[] = u"InflnceAreaWndAF";
constexpr int kRowHeight = 18;
constexpr double kCalibrationStart = 960.34;

// In creation order.
const ToolControlSpec kControls[] = {
    {kIaGroupLeft, u"button", u"GroupLHS", os::BS_GROUPBOX, 0},
    {kIaListLeft, u"LISTBOX", u"GrpLHS", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kIaGroupMid, u"button", u"GroupLHS", os::BS_GROUPBOX, 0},
    {kIaListMid, u"LISTBOX", u"GrpLHS", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kIaGroupRight, u"button", u"GroupLHS", os::BS_GROUPBOX, 0},
    {kIaListRight, u"LISTBOX", u"GrpLHS", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kIaInfo, u"BUTTON", u"Info", os::WS_TABSTOP | os::BS_DEFPUSHBUTTON, 0},
    {kIaDemoLabel, u"static", u"Demo:", os::SS_CENTERIMAGE, 0},
    {kIaDemoCombo, u"COMBOBOX", u"", os::WS_VSCROLL | os::WS_BORDER | os::CBS_DROPDOWNLIST, 0},
    {kIaCalibrate, u"BUTTON", u"Calibrate To ->", os::WS_TABSTOP | os::BS_DEFPUSHBUTTON, 0},
    {kIaCalibrationEdit, u"edit", u" ", os::WS_BORDER | os::ES_AUTOHSCROLL, 0},
    {kIaInputTypeBox, u"Button", u"Choose Input Type", os::BS_GROUPBOX, 0},
    {kIaTable, u"Button", u"Table", os::BS_AUTORADIOBUTTON, 0},
    {kIaDxf, u"Button", u"DXF", os::BS_AUTORADIOBUTTON, 0},
    {kIaImage, u"Button", u"Image", os::BS_AUTORADIOBUTTON, 0},
};

// The toolbar's button definitions: command, bitmap, tooltip (a UI string
// key when `key` is set).
struct ButtonSpec {
    int command;
    int bitmap;
    const char16_t* tooltip;
    bool key;
};
constexpr ButtonSpec kButtons[] = {
    {0, 300, u"DG_TB_SEPARATOR", true},
    {kIaCmdOpen, 302, u"TT_OPEN", true},
    {kIaCmdOpenDxf, 1274, u"Open DXF File", false},
    {kIaCmdImages, 411, u"TT_IMAGES", true},
    {kIaCmdSaveAs, 304, u"File Save As", false},
    {kIaCmdPaste, 308, u"TT_CBPASTE", true},
    {kIaCmdUndo, 309, u"TT_UNDO", true},
    {kIaCmdRedo, 310, u"TT_REDO", true},
    {kIaCmdZoomExtents, 321, u"TT_ZOOMEXT", true},
    {kIaCmdDelete, 1275, u"Delete Influence Areas", false},
    {kIaCmdPoint, 341, u"TT_POINT", true},
    {kIaCmdLine, 342, u"TT_LINE", true},
    {kIaCmdBoundary, 1271, u"Draw Boundary", false},
    {kIaCmdCompute, 1273, u"Draw Influence Areas", false},
    {kIaCmdDistance, 331, u"TT_DIST", true},
    {kIaCmdArea, 332, u"TT_AREA", true},
};
constexpr int kBarOrder[] = {kIaCmdOpen,  kIaCmdOpenDxf,  kIaCmdImages, kIaCmdSaveAs,      0,
                             kIaCmdPaste, kIaCmdUndo,     kIaCmdRedo,   kIaCmdZoomExtents, kIaCmdDelete,
                             0,           kIaCmdPoint,    kIaCmdLine,   kIaCmdBoundary,    kIaCmdCompute,
                             0,           kIaCmdDistance, kIaCmdArea};

std::vector<std::string> Numbered(const char* prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

void FillPlaceholderRows(os::HWND list, const char* prefix, int count) {
    os::SendMessage(list, os::LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%s%d", prefix, i);
        const std::u16string text = Utf8ToWide(row);
        os::SendMessage(list, os::LB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(text.c_str()));
    }
    os::SendMessage(list, os::LB_SETCURSEL, 0, 0);
}

}  // namespace

os::Rect InflAreaControlRect(int id, int W, int H, int c, bool laidOut, int barRows) {
    const int cw = (W - 43) / 3;
    auto r = [](int x, int y, int w, int h) { return os::Rect{x, y, x + w, y + h}; };
    const int groupY = laidOut ? c + 6 : 32, groupH = laidOut ? H - c - 52 - barRows : H - 84;
    const int listY = laidOut ? c + 30 : 56, listH = laidOut ? H - c - 84 - barRows : H - 116;
    switch (id) {
    case kIaGroupLeft: return r(9, groupY, cw, groupH);
    case kIaListLeft: return r(17, listY, cw - 16, listH);
    case kIaGroupMid: return r(cw + 21, groupY, cw, groupH);
    case kIaListMid: return r(cw + 29, listY, cw - 16, listH);
    case kIaGroupRight: return r(2 * cw + 33, groupY, W - 2 * cw - 43, groupH);
    case kIaListRight: return r(2 * cw + 41, listY, W - 2 * cw - 59, listH);
    case kIaInfo: return r(W - 46, 3, 36, 18);
    case kIaDemoLabel: return laidOut ? r(W - 204, 1, 42, 20) : r(W - 210, 1, 60, 18);
    case kIaDemoCombo: return laidOut ? r(W - 156, 1, 104, 120) : r(W - 146, 1, 88, 120);
    case kIaCalibrate: return r(9, H - 34, laidOut ? 104 : 76, 20);
    case kIaCalibrationEdit: return laidOut ? r(119, H - 34, 68, 20) : r(85, H - 34, 64, 20);
    case kIaInputTypeBox: return r(laidOut ? 199 : 201, H - 45, 188, 39);
    case kIaTable: return r(laidOut ? 205 : 207, H - 27, 60, 18);
    case kIaDxf: return r(laidOut ? 265 : 267, H - 27, 50, 18);
    case kIaImage: return r(laidOut ? 319 : 321, H - 27, 60, 18);
    default: return {};
    }
}

CInflnceAreaWndAF::CInflnceAreaWndAF()
    : leftTexts(Numbered("IAItemLHS-", 10)),
      midTexts(Numbered("IAItemMid-", 6)),
      rightTexts(Numbered("IAItemRHS-", 3)) {
    demoNames = Numbered("Demo_InflAr-", 4);
    frame.backgroundColour = os::RGB(237, 236, 234);
    frame.borderColour = os::RGB(199, 21, 133);
}

CInflnceAreaWndAF::~CInflnceAreaWndAF() {
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    if (groupBrush_) os::DeleteObject(groupBrush_);
}

os::HWND CInflnceAreaWndAF::Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height) {
    if (CreateToolWindow(frame, instance, kClassName, &ToolStaticWndProc<CInflnceAreaWndAF>, parent, 0, y, width,
                         height, this)) {
        solver.SetInput(input);
        BuildToolbar();
        toolbar.Create(instance, frame.window);
        CreateControls();
        FillPlaceholderRows(listLeft, "IAItemLHS-", leftRows);
        FillPlaceholderRows(listMid, "IAItemMid-", midRows);
        FillPlaceholderRows(listRight, "IAItemRHS-", rightRows);
        FillDemoCombo();
        os::ShowWindow(frame.window, os::SW_SHOW);
    }
    return frame.window;
}

void CInflnceAreaWndAF::Chosen(int tool) {
    if (frame.window) os::CheckRadioButton(frame.window, kIaTable, kIaImage, kIaImage);
    Report(tool, 1);
}

void CInflnceAreaWndAF::Resize(int y, int width, int height) {
    if (!ResizeToolWindow(frame, y, width, height)) return;
    // A short bar wraps onto more rows, so that every button can be reached;
    // the lists above end higher by the rows added.
    const int barHeight = toolbar.WrapToWidth(width - 400);
    toolbar.Move(400, height - barHeight - 4, width - 400, barHeight);
    LayoutControls();
}

void CInflnceAreaWndAF::CreateControls() {
    os::RegisterStandardControls();
    os::HWND* handles[] = {&groupLeft,       &listLeft,     &groupMid,   &listMid,   &groupRight,
                           &listRight,       &infoButton,   &demoLabel,  &demoCombo, &calibrateButton,
                           &calibrationEdit, &inputTypeBox, &tableRadio, &dxfRadio,  &imageRadio};
    static_assert(std::size(handles) == std::size(kControls));
    for (size_t i = 0; i < std::size(kControls); ++i) {
        const ToolControlSpec& desc = kControls[i];
        const os::Rect r = InflAreaControlRect(desc.id, frame.width, frame.height, frame.captionHeight, false);
        *handles[i] = os::CreateWindowEx(
            desc.exStyle, desc.className, desc.text, os::WS_CHILD | os::WS_VISIBLE | desc.style, r.left, r.top,
            r.Width(), r.Height(), frame.window, desc.id ? os::ChildId(desc.id) : nullptr, frame.instance, nullptr);
    }
    os::SendMessage(demoCombo, os::WM_SETFONT, reinterpret_cast<os::WPARAM>(os::GetStockObject(os::DEFAULT_GUI_FONT)),
                    1);
    // The shortest text of the distance, so that the narrow edit shows it whole.
    os::SetWindowText(calibrationEdit, FormatResultNumber(kCalibrationStart, 6).c_str());
}

void CInflnceAreaWndAF::LayoutControls() {
    const std::pair<int, os::HWND> controls[] = {{kIaGroupLeft, groupLeft},
                                                 {kIaListLeft, listLeft},
                                                 {kIaGroupMid, groupMid},
                                                 {kIaListMid, listMid},
                                                 {kIaGroupRight, groupRight},
                                                 {kIaListRight, listRight},
                                                 {kIaInfo, infoButton},
                                                 {kIaDemoLabel, demoLabel},
                                                 {kIaDemoCombo, demoCombo},
                                                 {kIaCalibrate, calibrateButton},
                                                 {kIaCalibrationEdit, calibrationEdit},
                                                 {kIaInputTypeBox, inputTypeBox},
                                                 {kIaTable, tableRadio},
                                                 {kIaDxf, dxfRadio},
                                                 {kIaImage, imageRadio}};
    for (const auto& [id, control] : controls) {
        const os::Rect r = InflAreaControlRect(id, frame.width, frame.height, frame.captionHeight, true,
                                               std::max(0, toolbar.height - toolbar.buttonHeight - 2));
        os::MoveWindow(control, r.left, r.top, r.Width(), r.Height(), true);
    }
}

void CInflnceAreaWndAF::BuildToolbar() {
    buttons.Clear();
    for (const ButtonSpec& b : kButtons) {
        const char16_t* tip = b.key ? drStrGet(b.tooltip) : b.tooltip;
        buttons.Add(b.command, tip ? tip : b.tooltip, b.bitmap);
    }
    CWvCtrlToolbar::BuildImageList(&buttons, pictureModule ? pictureModule : frame.instance);
    toolbar.SetButtonDefs(&buttons);
    for (int command : kBarOrder) toolbar.AddButton(command);
}

void CInflnceAreaWndAF::FillDemoCombo() {
    os::SendMessage(demoCombo, os::CB_RESETCONTENT, 0, 0);
    for (const std::string& name : demoNames) {
        const std::u16string text = Utf8ToWide(name);
        os::SendMessage(demoCombo, os::CB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(text.c_str()));
    }
    os::SendMessage(demoCombo, os::CB_SETCURSEL, 0, 0);
}

void CInflnceAreaWndAF::DrawListItem(const os::DRAWITEMSTRUCT& item, const std::vector<std::string>& texts) {
    DrawToolListRow(item, item.itemID < texts.size() ? &texts[item.itemID] : nullptr);
}

void CInflnceAreaWndAF::Paint(os::HDC target) { PaintToolWindow(frame, target); }

DrHandle CInflnceAreaWndAF::Drawing() const { return drPropGetHandle(engineWindow, DR_PROP_WND_DRAWING); }

DrHandle CInflnceAreaWndAF::FindOrAddLayer(const char16_t* name, const char16_t* colour, int32_t width) {
    DrHandle drawing = Drawing();
    if (DrHandle layer = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, name)) return layer;
    return drDrwAddLayer(drawing, name, colour, nullptr, width);
}

void CInflnceAreaWndAF::MakeLayerCurrentAndRun(const char16_t* name, const char16_t* colour, int32_t command) {
    drPropPutHandle(Drawing(), DR_PROP_DRW_LAYER, FindOrAddLayer(name, colour, -3));
    if (command == DR_CMD_POINT) SetNodePointStyle();
    drWndExeCommand(engineWindow, command, 0);
}

void CInflnceAreaWndAF::CreateNodeLayer() { MakeLayerCurrentAndRun(kNodeLayer, u"red", DR_CMD_POINT); }
void CInflnceAreaWndAF::CreateLineLayer() { MakeLayerCurrentAndRun(kLineLayer, u"green", DR_CMD_LINE); }
void CInflnceAreaWndAF::CreateBoundLayer() { MakeLayerCurrentAndRun(kBoundLayer, u"blue", DR_CMD_POLYLINE); }

void CInflnceAreaWndAF::SetNodePointStyle() {
    DrHandle style = drPropGetHandle(Drawing(), DR_PROP_DRW_PNT_STYLE);
    drPropPutInt(style, DR_PROP_PNTSTYLE_KIND, 34);
    drPropPutFloat(style, DR_PROP_PNTSTYLE_SIZE, -1.25);
}

// The file is chosen first and the new drawing made only then, so that a
// Cancel in the file dialog or in the engine's save question changes nothing.
void CInflnceAreaWndAF::LoadDxfDrawing() {
    SetNodePointStyle();
    std::u16string extension;
    const std::u16string path = ShowUnderlayOpenDialog(frame.window, true, extension);
    if (path.empty()) return;
    if (!drWndExeCommand(engineWindow, DR_CMD_NEW, 0)) return;
    ReportFileChange();
    if (drDrwLoad(Drawing(), path.c_str(), engineWindow)) {
        // The whole plan in view, whether or not it has a boundary yet.
        ZoomToPlan(engineWindow);
        ReportFileChange();
        return;
    }
    if (drGetErrorCode() == DR_ERR_CANCELLED) return;
    std::u16string text = drGetErrorStr() ? drGetErrorStr() : u"";
    if (!text.empty()) text += u"\n";
    text += u"Could not load the file.";
    os::MessageBox(frame.window, text.c_str(), u"Influence Area", os::MB_OK | os::MB_ICONERROR);
    drWndSetFocus(engineWindow);
}

void CInflnceAreaWndAF::PlaceImageUnderlay() {
    std::u16string extension;
    const std::u16string path = ShowUnderlayOpenDialog(frame.window, false, extension);
    if (path.empty()) return;
    if (!drWndExeCommand(engineWindow, DR_CMD_NEW, 0)) return;
    if (extension == u"pdf")
        ImportPdfPage(engineWindow, path);
    else
        AddImageUnderlay(engineWindow, path);
    ReportFileChange();
}

void CInflnceAreaWndAF::ReportFileChange() {
    if (toolSelected) toolSelected(1, kInflAreaFileChanged);
}

void CInflnceAreaWndAF::ComputeInfluenceAreas() {
    DrHandle block = drPropGetHandle(engineWindow, DR_PROP_WND_BLOCK);
    BuildInflAreaVoronoi(solver, engineWindow);
    drPropPutHandle(Drawing(), DR_PROP_DRW_LAYER, FindOrAddLayer(kInflAreaLayer, u"magenta", -3));
    DrawInflAreaResults(solver, engineWindow);
    drBlockUpdate(block, 1, nullptr);
    drWndRedraw(engineWindow);
    if (toolSelected) toolSelected(1, 2);
}

void CInflnceAreaWndAF::RunToolbarCommand(int commandId) {
    switch (commandId) {
    case kIaCmdOpen:
        SetNodePointStyle();
        drWndExeCommand(engineWindow, DR_CMD_OPEN, 0);
        ReportFileChange();
        break;
    case kIaCmdOpenDxf: LoadDxfDrawing(); break;
    case kIaCmdImages: PlaceImageUnderlay(); break;
    case kIaCmdSaveAs:
        drWndExeCommand(engineWindow, DR_CMD_SAVE_AS, 0);
        ReportFileChange();
        break;
    case kIaCmdUndo: drWndExeCommand(engineWindow, DR_CMD_UNDO, 0); break;
    case kIaCmdRedo: drWndExeCommand(engineWindow, DR_CMD_REDO, 0); break;
    case kIaCmdZoomExtents: drWndExeCommand(engineWindow, DR_CMD_ZOOM_EXTENTS, 0); break;
    case kIaCmdDelete: EraseInfluenceAreas(*this); break;
    case kIaCmdPoint: CreateNodeLayer(); break;
    case kIaCmdLine: CreateLineLayer(); break;
    case kIaCmdBoundary: CreateBoundLayer(); break;
    case kIaCmdCompute: ComputeInfluenceAreas(); break;
    case kIaCmdDistance: drWndExeCommand(engineWindow, DR_CMD_DISTANCE, 0); break;
    case kIaCmdArea: drWndExeCommand(engineWindow, DR_CMD_AREA, 0); break;
    default: break;  // Paste has no action
    }
}

os::LRESULT CInflnceAreaWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    const os::HWND hwnd = frame.window;
    switch (msg) {
    case os::WM_PAINT: return AnswerToolPaint(frame);
    case os::WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const os::DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlID == kIaListLeft)
            DrawListItem(*item, leftTexts);
        else if (item && item->CtlID == kIaListMid)
            DrawListItem(*item, midTexts);
        else if (item && item->CtlID == kIaListRight)
            DrawListItem(*item, rightTexts);
        break;
    }
    case os::WM_MEASUREITEM: {
        auto* item = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lParam);
        if (item && (item->CtlID == kIaListLeft || item->CtlID == kIaListMid || item->CtlID == kIaListRight)) {
            item->itemHeight = kRowHeight;
            return 1;
        }
        break;
    }
    case os::WM_COMMAND: {
        const int id = os::LOWORD(wParam);
        const int code = os::HIWORD(wParam);
        if ((id == kIaListLeft || id == kIaListMid || id == kIaListRight) && code == os::LBN_SELCHANGE) return 1;
        if (id == kIaCalibrate) {
            os::SetFocus(reinterpret_cast<os::HWND>(drPropGetHandle(engineWindow, DR_PROP_WND_NATIVE)));
            if (calibrate) calibrate(0, 0);
        } else if (id == kIaTable) {
            ShowInfluenceAreaHelp(21);
        } else if (id == kIaDxf) {
            ShowInfluenceAreaHelp(22);
        } else if (id == kIaImage) {
            ShowInfluenceAreaHelp(23);
        } else if (id == kIaInfo) {
            ShowInfluenceAreaHelp(20);
        }
        break;
    }
    case os::WM_CTLCOLORSTATIC:
        if (groupLeft && reinterpret_cast<os::HWND>(lParam) == groupLeft) return ColourToolLabel(wParam, groupBrush_);
        break;
    case kToolbarCommandMessage: RunToolbarCommand(os::LOWORD(wParam)); break;
    default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

void EraseInfluenceAreas(CInflnceAreaWndAF& tool) {
    DrHandle drawing = drPropGetHandle(tool.EngineWindow(), DR_PROP_WND_DRAWING);
    DrHandle block = drPropGetHandle(tool.EngineWindow(), DR_PROP_WND_BLOCK);
    DrHandle layer = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, kInflAreaLayer);
    if (layer)
        for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e))
            if (drPropGetHandle(e, DR_PROP_LAYER) == layer) drEntErase(e, 1);
    drBlockPurge(block);
    drBlockUpdate(block, 1, nullptr);
    drWndRedraw(tool.EngineWindow());
}

std::u16string ShowUnderlayOpenDialog(os::HWND owner, bool dxfMode, std::u16string& extension) {
    std::u16string filter = dxfMode ? u"DXF Files (*.dxf)|*.dxf|"
                                    : u"PNG Files (*.png)|*.png| JPEG Files (*.jpg, .jpeg)|*.jpg;*.jpeg| Bitmap Files "
                                      u"(*.bmp)|*.bmp| PDF Files (*.pdf)|*.pdf|";
    std::replace(filter.begin(), filter.end(), u'|', u'\0');
    filter += u'\0';
    char16_t file[256] = {};
    os::OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 256;
    // A plan or a picture is the user's file: the dialog starts in the
    // documents folder, not wherever the program was started.
    const std::u16string documents = os::GetUserFolder(os::UserFolder::Documents);
    ofn.lpstrInitialDir = documents.c_str();
    ofn.lpstrTitle = u"Title-1";
    ofn.Flags = os::OFN_HIDEREADONLY | os::OFN_FILEMUSTEXIST | os::OFN_LONGNAMES;
    ofn.lpstrDefExt = u"txt";
    extension.clear();
    if (!os::GetOpenFileName(&ofn)) return {};
    const std::u16string path = file;
    extension = FileExtension(path);
    return path;
}
