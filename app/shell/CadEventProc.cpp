// The CAD event procedure: help pages, the status bar's view texts, the
// window-state copies and their menu checks, the default strings, the
// custom commands of every new window, the CAD window's keys, and the
// scene view's paint, drag and wheel while the CAD view shows mode 100.
#include "CadEventProc.h"

#include <cstdio>

#include "CustomCommands.h"
#include "FerroluxApp.h"
#include "MainMenu.h"
#include "TextStyleSample.h"
#include "commandids/CommandIds.h"
#include "core/os.h"
#include "support/CNumbers.h"
#include "support/TextForms.h"
#include "ui/menu.h"

namespace {

int32_t EventInt(DrHandle event, int k) { return drPropGetInt(event, DR_PROP_EVENT_INT1 + k - 1); }

void CheckItem(uint32_t item, bool on) {
    if (theApp.MainWindow() && os::GetMenu(theApp.MainWindow()))
        os::CheckMenuItem(os::GetMenu(theApp.MainWindow()), item, on ? os::MF_CHECKED : os::MF_UNCHECKED);
}

// Copies ASCII (numbers and the fixed texts) into a wide buffer, cut.
void Widen(const char* text, char16_t* out, size_t capacity) {
    size_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n) out[n] = char16_t(static_cast<unsigned char>(text[n]));
    out[n] = 0;
}

void Narrow(const char16_t* text, char* out, size_t capacity) {
    size_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n) out[n] = char(text[n] < 128 ? text[n] : '?');
    out[n] = 0;
}

void FormatCell(char16_t* cell, const char* format, const char16_t* number) {
    char narrow[kStatusNumberCapacity];
    Narrow(number, narrow, sizeof narrow);
    char text[kStatusCellCapacity];
    CFormat(text, sizeof text, format, narrow);
    Widen(text, cell, kStatusCellCapacity);
}

void CreateCustomCommands(DrHandle event) {
    DrHandle window = drPropGetHandle(event, DR_PROP_EVENT_WINDOW);
    drCreateCommand(window, kCmdSketch, u"Sketch");
    drCreateCommand(window, kCmdExplod, u"Explod");
    drCreateCommand(window, kCmdCalibrate, u"Calibrate");
    drCreateCommand(window, kCmdCalibClass, u"Calib_Class");
}

}  // namespace

const char16_t* HelpPageForContext(int32_t context) {
    switch (context) {
    case 0:
    case 1: return u"default.htm";
    case 36: return u"fenster_zeichnungseinheiten.htm";
    case 67: return u"hc_SelEnts.htm";
    default: return u"menuleiste_systemmenu.htm";
    }
}

void ShowHelpTopic(DrHandle event) { drHelp(HelpPageForContext(EventInt(event, 1))); }

void FormatCursorStatus(double x, double y, double pixelSize, double left, double bottom, double right, double top,
                        CursorStatusTexts* out) {
    char16_t number[kStatusNumberCapacity];
    FormatNumber(x, number, kStatusNumberCapacity, 5, true);
    FormatCell(out->cells[0], "X: %s", number);
    FormatNumber(y, number, kStatusNumberCapacity, 5, true);
    FormatCell(out->cells[1], "Y: %s", number);
    FormatNumber(pixelSize, number, kStatusNumberCapacity, 5, true);
    FormatCell(out->cells[2], "Pixel size: %s mm", number);
    char text[kStatusCellCapacity];
    CFormat(text, sizeof text, "Visible area:  L=%.2f  B=%.2f  R=%.2f  T=%.2f   W=%.2f  H=%.2f ", left, bottom, right,
            top, right - left, top - bottom);
    Widen(text, out->cells[3], kStatusCellCapacity);
}

void ShowCursorStatus(DrHandle event) {
    DrHandle window = drPropGetHandle(event, DR_PROP_EVENT_WINDOW);
    CursorStatusTexts texts;
    FormatCursorStatus(drPropGetFloat(window, DR_PROP_WND_CURSOR_X), drPropGetFloat(window, DR_PROP_WND_CURSOR_Y),
                       drPropGetFloat(window, DR_PROP_WND_SCALE), drPropGetFloat(window, DR_PROP_WND_VIEW_XMIN),
                       drPropGetFloat(window, DR_PROP_WND_VIEW_YMIN), drPropGetFloat(window, DR_PROP_WND_VIEW_XMAX),
                       drPropGetFloat(window, DR_PROP_WND_VIEW_YMAX), &texts);
    for (int cell = 0; cell < 4; ++cell) drStatbarText(theApp.StatusBar(), cell + 1, texts.cells[cell]);
    drStatbarRedraw(theApp.StatusBar());
}

void UpdateMagnifierState(DrHandle event) {
    FerroluxApp& app = theApp;
    app.SetMagnifierOn(EventInt(event, 1) != 0);
    CheckItem(ID_MAGNIFIER, app.MagnifierOn());
    app.SetMagnifierPlace(EventInt(event, 2), EventInt(event, 3), EventInt(event, 4), EventInt(event, 5));
}

void UpdateNavigatorState(DrHandle event) {
    FerroluxApp& app = theApp;
    app.SetNavigatorOn(EventInt(event, 1) != 0);
    CheckItem(ID_NAVIGATOR, app.NavigatorOn());
    app.SetNavigatorPlace(EventInt(event, 2), EventInt(event, 3), EventInt(event, 4), EventInt(event, 5));
}

void UpdateRulerState(DrHandle event) {
    if (EventInt(event, 1) != DR_PROP_WND_RULERS) return;
    theApp.SetRulersOn(EventInt(event, 4) != 0);
    CheckItem(ID_RULERS, theApp.RulersOn());
}

void FerroluxApp::OnCadKey(DrHandle event) {
    const uint32_t key = uint32_t(EventInt(event, 1));
    const bool shift = EventInt(event, 3) != 0, ctrl = EventInt(event, 4) != 0;
    // The pixel is -1, -1 while the pointer is not over the window: a place
    // the window has not seen is in no corner.
    const int x = EventInt(event, 5), y = EventInt(event, 6);
    if (OnKeyDown(key) || RunDrawingShortcut(key)) {
        drEventReturnCode(1);
        return;
    }
    // The letters act with Shift and Ctrl held, or in the window's top-left
    // corner.
    const bool inCorner = x >= 0 && y >= 0 && x < 30 && y < 30;
    if (!(shift && ctrl) && !inCorner) return;
    switch (key) {
    case 'A':
        if (cadViewRenderMode != 10) {
            cadViewRenderMode = 10;
            DrWnd_Set_Rendering_Parameters(cadWindow, 10, 0);
            drWndRedraw(cadWindow);
        }
        os::InvalidateRect(mainWindow, nullptr, true);
        break;
    case 'G':
    case 'L':
    case 'P':
        if (cadViewRenderMode != 0) {
            cadViewRenderMode = 0;
            DrWnd_Set_Rendering_Parameters(cadWindow, 0, 0);
            drWndRedraw(cadWindow);
        }
        os::InvalidateRect(mainWindow, nullptr, true);
        break;
    case 'C':
        DrawTextStyleSample(cadWindow);
        UpdateCaption();
        os::InvalidateRect(mainWindow, nullptr, true);
        break;
    case 'S':
        ShowCadViewKind(0);
        os::InvalidateRect(mainWindow, nullptr, true);
        break;
    case 'O': ShowCadViewKind(0); break;
    case 'Y': drPlugSetOption(u"Plugin_DXF", u"IMP_PLINECIRCLE", u"0", 0); break;
    default: return;
    }
    // The letter did its work: it types nothing into the drawing's line.
    drEventReturnCode(1);
}

void FerroluxApp::ShowCadViewKind(int kind) {
    // The engine's sample drawing (kinds 0, 1 and 3) takes the place of the
    // shown one as a new, untitled drawing, after the question whether to
    // save a modified one: a later Save never writes the sample over the
    // user's file.
    if (kind == 0 || kind == 1 || kind == 3) {
        if (!PromptSaveChanges()) return;
        drDrwNew(drawing, u"", cadWindow);
    }
    SetCadViewRenderMode(view3d, kind);
    UpdateCaption();
}

int32_t CadEventProc(DrHandle event) {
    auto* app = static_cast<FerroluxApp*>(drPropGetHandle(event, DR_PROP_EVENT_POINTER));
    if (!app) return 0;
    switch (drPropGetInt(event, DR_PROP_EVENT_ID)) {
    case DR_EVENT_HELP: ShowHelpTopic(event); break;
    // The 3D view paints the CAD view and navigates its camera while the
    // view is painted by the program (render mode 100).
    case DR_EVENT_PAINT: RenderGlFrame(app->View3d()); break;
    case DR_EVENT_VIEW_CHANGED: ShowCursorStatus(event); break;
    case DR_EVENT_MOUSE_MOVE: OnCadMouseMove(app->View3d(), event); break;
    case DR_EVENT_LBUTTON_DOWN:
    case DR_EVENT_MBUTTON_DOWN: OnCadButton(app->View3d(), event, true); break;
    case DR_EVENT_LBUTTON_UP:
    case DR_EVENT_MBUTTON_UP: OnCadButton(app->View3d(), event, false); break;
    case DR_EVENT_KEY_DOWN: app->OnCadKey(event); break;
    case DR_EVENT_MAGNIFIER: UpdateMagnifierState(event); break;
    case DR_EVENT_NAVIGATOR: UpdateNavigatorState(event); break;
    case DR_EVENT_RULERS: UpdateRulerState(event); break;
    case DR_EVENT_STRINGS: app->BuildDefaultStringTable(event); break;
    case DR_EVENT_WINDOW_CREATED: CreateCustomCommands(event); break;
    case DR_EVENT_MOUSE_WHEEL: OnCadWheel(app->View3d(), event); break;
    default: break;
    }
    return 0;
}
