// Pans by whole pixels reuse the last picture: the back buffer's picture is
// moved and only the strips that came into view are painted, with the same
// pixels a whole paint of the new view gives.
//
// A pan the user makes (a drag, the scroll bars, the arrow keys) runs inside
// a DrPanScope, which tells the window that the paint requests made meanwhile
// are the pan's own. The next paint of the GDI mode moves the kept picture
// when nothing else asked for a paint since that picture was painted, the
// view moved by whole pixels at the same scale, and nothing in the picture
// sits at places of the window rather than of the drawing. Anything else (a
// zoom, an edit, a change report, a layer, selection or grip change, an
// overlay, a resize) asks for a paint outside a scope and so gets the whole
// paint.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "gdi/recorder.h"
#include "view/DrWindowGuard.h"

class DrWindow;

class DrPanScope {
public:
    explicit DrPanScope(DrWindow& window);
    ~DrPanScope();
    DrPanScope(const DrPanScope&) = delete;
    DrPanScope& operator=(const DrPanScope&) = delete;

private:
    DrWindow& m_window;
    // The host may delete the window while the view changes.
    DrWindowGuard m_guard;
};

// The pictures part moves the kept picture and keeps the picture a paint
// made (DrWindowPictures::PaintMovedPicture, KeepPicture).

// Notes whether the calls made on a DC while it lives drew anything; a DC
// that already reports to a recorder counts as drawn on.
class DrDrawnCheck final : private os::DcRecorder {
public:
    explicit DrDrawnCheck(os::HDC dc);
    ~DrDrawnCheck() override;
    DrDrawnCheck(const DrDrawnCheck&) = delete;
    DrDrawnCheck& operator=(const DrDrawnCheck&) = delete;
    bool Drawn() const { return m_drawn; }

private:
    void Record(const os::DcCall&) override { m_drawn = true; }
    os::HDC m_dc;
    bool m_attached = false;
    bool m_drawn = false;
};
