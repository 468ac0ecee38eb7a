// The view's hooks table (DrViewHooks, at the end): every slot through which
// the CAD window and its panels reach the layers above them. The window calls
// its commands through DrWindowCommand and builds them from the command table
// (DrWindowCommand.h); the engine's start-up (engine/startup/EngineStartup.cpp)
// fills the slots through the layers' registrations, and each slot names the
// source that fills it. The window handles WM_PAINT itself and asks the
// painters for what other layers draw into it. Whatever is not installed is
// skipped: without a message handler the window passes every other message
// on; without commands it runs none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "view/DrWindowCommand.h"

class CWvDib;
class DrCameraFrames;
class DrWindow;
struct DrPaintContext;

// What the commands layer does for the window.
// Filled by: commands/DrCommandLayer.cpp (RegisterCommandLayer)
struct DrWindowCommandHooks {
    // The window's message handler: true when it handled the message.
    bool (*handleMessage)(DrWindow& window, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) = nullptr;
    // Ends the running command with a code.
    void (*endCommand)(DrWindow& window, int32_t code) = nullptr;
    // Runs window command id with its parameter through the window's
    // command executor (the layouts manager of the tab strip's menu).
    void (*executeCommand)(DrWindow& window, int32_t id, int64_t parameter) = nullptr;
    // Empties the selection and grips (asking first while a block or shape
    // is edited).
    void (*clearSelection)(DrWindow& window, int32_t code) = nullptr;
    // The object snap search at a point (no click): true with the snapped
    // point in out.
    bool (*snapPoint)(DrWindow& window, const CGePoint& point, CGePoint& out) = nullptr;
    // Cursor marks the commands own.
    void (*drawSelectionWindow)(DrWindow& window, os::HDC dc, const CGeRect& rect, bool leftward,
                                os::COLORREF color) = nullptr;
    void (*drawGripDrag)(DrWindow& window, os::HDC dc, os::COLORREF color, const CGePoint& point, bool shift,
                         bool ctrl) = nullptr;
    void (*drawCornerMarks)(os::HDC dc, os::Point pixel, int halfSize) = nullptr;
    void (*drawSnapMarker)(os::HDC dc, os::Point pixel, int32_t kind, int32_t size, os::COLORREF color,
                           int32_t flag) = nullptr;
};

// The engine's terrain model as the window sees it.
class DrTinModelLink {
public:
    static constexpr uint32_t kTag = 0x2DCAC578;
    virtual ~DrTinModelLink() = default;
    virtual uint32_t GetTag() const = 0;
    virtual CGeRect GetExtents() const = 0;
    // The height read-out at the cursor: on while the model shows heights;
    // the height of the triangle under a point (false outside the surface).
    virtual bool ShowsHeights() const { return false; }
    virtual bool HeightAt(const CGePoint&, double&) const { return false; }
    // The first model point strictly inside the rectangle (object snap to
    // terrain points); false without one.
    virtual bool FirstPointInside(const CGeRect&, CGePoint&) const { return false; }
    // The boundary as a closed polygon of at least 3 points (the context
    // menu's terrain items); false without one.
    virtual bool GetBoundaryPolygon(std::vector<CGePoint>&) const { return false; }
    // Paints the model into the window (after the block, before the
    // overlays); nothing unless the model implements it.
    virtual void Draw(DrWindow&, const DrPaintContext&, os::HDC) {}
    // Whether Draw paints anything now: a picture without the model's is
    // moved by a pan (the model's picture is painted whole).
    virtual bool Draws() const { return true; }
};

// What the layers above give the window.
struct DrWindowHostHooks {
    // Refreshes an attached property window.
    // Filled by: environment/panels/DrPropWnd.cpp
    void (*updatePropWnd)(void* propWnd, bool rebuild) = nullptr;
    // The engine's terrain model (null without one).
    // Filled by: tin/TinWindowLink.cpp
    DrTinModelLink* (*terrainModel)() = nullptr;
    // The engine caption (engine property 3) of message boxes.
    // Filled by: environment/DrEnvHooks.cpp
    const char16_t* (*engineCaption)() = nullptr;
    // Told first when a window is being deleted, so the layers above forget
    // it. Filled by: api/DrApiStartup.cpp
    void (*windowDeleted)(DrWindow& window) = nullptr;
};

// The painters of the layers that draw into a window's paint.
// Filled by: commands/DrCommandLayer.cpp (RegisterCommandLayer)
struct DrWindowPainters {
    // The shown block with all its entities.
    // Filled by: nobody; the window paints the block itself unless a test
    // counts the paints there.
    void (*paintBlock)(DrWindow& window, os::HDC dc) = nullptr;
    // The grips of the shown block's selection; true when grips were drawn.
    bool (*selectionGrips)(DrWindow& window, os::HDC dc) = nullptr;
    // The running commands' picture over a painted view (the parts of a
    // polyline, sketch or measurement drawn so far), before it is shown.
    void (*commandOverlay)(DrWindow& window, os::HDC dc) = nullptr;
    // After a paint is shown, while the cursor is in the window: the cursor
    // tracking at its last position (rubber band, snap marker, cursor marks).
    void (*tracking)(DrWindow& window) = nullptr;
};
// Renders the window's current block for the overview rectangle at scale
// (drawing units per pixel) into a picture of width x height; without one
// the navigator's picture is the background colour.
using DrNavigatorRenderer = bool (*)(DrWindow& window, const CGeRect& overview, double scale, int32_t width,
                                     int32_t height, CWvDib& picture);

struct DrViewHooks {
    DrWindowCommandHooks commands;
    DrWindowHostHooks host;
    DrWindowPainters painters;
    // The rows every new window builds its commands from (empty until set).
    // Filled by: commands/DrCommandLayer.cpp (RegisterCommandLayer), with
    // the rows other layers add (AddCommandTableRows: tin/TinCommands.cpp)
    std::vector<DrCommandTableEntry> commandTable;
    // The navigator's overview picture.
    // Filled by: view/panels/ViewPanels.cpp (RegisterViewPanels)
    DrNavigatorRenderer navigator = nullptr;
    // The camera pictures; without them cameras draw their outline only.
    // Filled by: commands/tools/CLibTIS.cpp (RegisterCameraFrames)
    DrCameraFrames* cameraFrames = nullptr;
};

// The one table; the layers' registrations fill it at start-up.
DrViewHooks& ViewHooks();
// The parts of the table the window reads.
inline const DrWindowCommandHooks& WindowCommandHooks() { return ViewHooks().commands; }
inline const DrWindowHostHooks& WindowHostHooks() { return ViewHooks().host; }
inline const DrWindowPainters& WindowPainters() { return ViewHooks().painters; }
