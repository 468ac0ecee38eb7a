// The influence-area tool window: three placeholder lists, a demo combo, the
// help choices, the calibration button and edit, and a toolbar whose buttons
// act on the main CAD window: drawing the input on its layers, loading a DXF
// drawing or a picture to draw over, computing the influence areas and
// erasing them. The tools pane creates, resizes, shows and hides it; the
// shell hands it the CAD window and binds its two callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "commandids/CommandIds.h"
#include "core/types.h"
#include "inflarea/InflAreaSolver.h"
#include "tools/CWvCtrlToolbar.h"
#include "tools/ToolWindow.h"
#include "tools/ToolWndFrame.h"

namespace os {
struct DRAWITEMSTRUCT;
}

// The callback's kind after the tool opened, made or saved the drawing (the
// host shows the drawing's name); 2 follows a run, 0 the tab.
inline constexpr int kInflAreaFileChanged = 3;

// Control ids.
enum InflAreaControlId : int {
    kIaGroupLeft = 101,
    kIaListLeft = 102,
    kIaGroupMid = 103,
    kIaListMid = 104,
    kIaGroupRight = 105,
    kIaListRight = 106,
    kIaDemoLabel = 107,
    kIaDemoCombo = 108,
    kIaCalibrate = 109,
    kIaCalibrationEdit = 110,
    kIaTable = 111,
    kIaDxf = 112,
    kIaImage = 113,
    kIaInfo = 114,
    kIaInputTypeBox = 0,
};

// Toolbar command ids.
enum InflAreaCommand : int {
    kIaCmdOpen = ID_OPEN,
    kIaCmdOpenDxf = 117,
    kIaCmdImages = 118,
    kIaCmdSaveAs = ID_SAVEAS,
    kIaCmdPaste = ID_CBPASTE,
    kIaCmdUndo = ID_UNDO,
    kIaCmdRedo = ID_REDO,
    kIaCmdZoomExtents = ID_ZOOMEXT,
    kIaCmdDelete = 33301,
    kIaCmdPoint = 119,
    kIaCmdLine = 120,
    kIaCmdBoundary = 33307,
    kIaCmdCompute = 115,
    kIaCmdDistance = ID_DIST,
    kIaCmdArea = ID_AREA,
};

// A control's rectangle at creation (created) or after a resize (laid out),
// for a window of width x height with the given caption height; laid out,
// the lists end `barRows` pixels higher, the height of the toolbar's rows
// beyond its first.
os::Rect InflAreaControlRect(int id, int width, int height, int caption, bool laidOut, int barRows = 0);

class CInflnceAreaWndAF : public ToolWindowOf<CInflnceAreaWndAF> {
public:
    CInflnceAreaWndAF();
    ~CInflnceAreaWndAF();
    CInflnceAreaWndAF(const CInflnceAreaWndAF&) = delete;
    CInflnceAreaWndAF& operator=(const CInflnceAreaWndAF&) = delete;

    // The tools pane's interface.
    Callback& Reporter() override { return toolSelected; }
    // Its tab: the picture choice checked, then (tool, 1) reported.
    void Chosen(int tool) override;

    // The window at (0, y, width, height) in `parent` with its toolbar,
    // controls and lists, made once; null when it cannot be made.
    os::HWND Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height);
    // The pane's resizing: window, toolbar along the bottom from x = 400, controls.
    void Resize(int y, int width, int height);

    void CreateControls();
    void LayoutControls();
    void BuildToolbar();
    void FillDemoCombo();
    void DrawListItem(const os::DRAWITEMSTRUCT& item, const std::vector<std::string>& texts);
    void Paint(os::HDC target);
    void ComputeInfluenceAreas();
    void CreateNodeLayer();
    void CreateLineLayer();
    void CreateBoundLayer();
    void SetNodePointStyle();
    void LoadDxfDrawing();
    void PlaceImageUnderlay();
    void ReportFileChange();
    void RunToolbarCommand(int commandId);

    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    // What the shell hands over when it builds the panes: the CAD window the
    // areas are drawn in, the input record, the module of the toolbar's
    // pictures (the window's own instance when null) and the host's
    // calibration command (30004) with its scale.
    void SetEngineWindow(DrHandle window) { engineWindow = window; }
    DrHandle EngineWindow() const { return engineWindow; }
    void SetInput(InflAreaInput* to) { input = to; }
    InflAreaInput* Input() const { return input; }
    void SetPictureModule(os::HMODULE module) { pictureModule = module; }
    std::function<int(int, int)>& Calibrate() { return calibrate; }
    void SetCalibrationScale(double scale) { calibrationScale = scale; }
    double CalibrationScale() const { return calibrationScale; }
    const CWvCtrlToolbar& Toolbar() const { return toolbar; }
    const InflAreaSolver& Solver() const { return solver; }
    os::HWND GroupLeft() const { return groupLeft; }
    os::HWND GroupMid() const { return groupMid; }
    os::HWND ListLeft() const { return listLeft; }
    os::HWND ListMid() const { return listMid; }
    os::HWND GroupRight() const { return groupRight; }
    os::HWND ListRight() const { return listRight; }
    os::HWND DemoCombo() const { return demoCombo; }
    os::HWND InfoButton() const { return infoButton; }
    os::HWND CalibrateButton() const { return calibrateButton; }
    os::HWND CalibrationEdit() const { return calibrationEdit; }
    os::HWND TableRadio() const { return tableRadio; }
    os::HWND DxfRadio() const { return dxfRadio; }
    os::HWND ImageRadio() const { return imageRadio; }

private:
    DrHandle engineWindow = nullptr;
    double calibrationScale = 0;
    CWvCtrlToolbar toolbar;
    CTbButtonSet buttons;
    os::HWND groupLeft = nullptr, listLeft = nullptr, groupMid = nullptr, listMid = nullptr;
    os::HWND groupRight = nullptr, listRight = nullptr, demoLabel = nullptr, demoCombo = nullptr;
    os::HWND infoButton = nullptr, calibrateButton = nullptr, calibrationEdit = nullptr, inputTypeBox = nullptr;
    os::HWND tableRadio = nullptr, dxfRadio = nullptr, imageRadio = nullptr;
    int leftRows = 10, midRows = 6, rightRows = 3, demoCount = 4;
    std::vector<std::string> demoNames, leftTexts, midTexts, rightTexts;
    std::function<int(int tool, int kind)> toolSelected;
    std::function<int(int, int)> calibrate;
    InflAreaInput* input = nullptr;
    os::HMODULE pictureModule = nullptr;
    InflAreaSolver solver;

    DrHandle Drawing() const;
    DrHandle FindOrAddLayer(const char16_t* name, const char16_t* colour, int32_t width);
    void MakeLayerCurrentAndRun(const char16_t* name, const char16_t* colour, int32_t command);
    os::HBRUSH groupBrush_ = nullptr;
};

// Erases every entity of the shown block on "InflAreaLayer", purges the block
// and redraws.
void EraseInfluenceAreas(CInflnceAreaWndAF& tool);

// The tool's open-file dialog: DXF files, or pictures and PDF files. The path
// chosen, with its extension (lower case) in `extension`; both empty when the
// dialog was cancelled.
std::u16string ShowUnderlayOpenDialog(os::HWND owner, bool dxfMode, std::u16string& extension);
