// The drawing aids a CAD window works with: its own grid, object snap,
// polar tracking and limits records, the ones in use (the shown drawing's or
// the window's own), ortho mode, and the terrain model with whether it is
// shown. A value held by the window (DrWindow::Aids()).
#pragma once

#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/aids/DrRectSnap.h"

class DrTinModelLink;

// A pointer to an aid in use that passes the constness of its holder on: read
// through the window's const group, the aid is const; only the window, which
// holds the group, and the named changes (DrWindowChanges.h) change it.
template <class T>
class DrAidPtr {
public:
    DrAidPtr() = default;
    DrAidPtr(T* p) : m_p(p) {}
    DrAidPtr& operator=(T* p) {
        m_p = p;
        return *this;
    }
    T* get() { return m_p; }
    const T* get() const { return m_p; }
    T* operator->() { return m_p; }
    const T* operator->() const { return m_p; }
    T& operator*() { return *m_p; }
    const T& operator*() const { return *m_p; }
    operator T*() { return m_p; }
    operator const T*() const { return m_p; }

private:
    T* m_p = nullptr;
};

struct DrWindowAids {
    DrGridSnap ownGrid;
    DrOsnap ownOsnap;
    DrPolarTrack ownPolar;
    DrRectSnap ownLimits;
    DrAidPtr<DrPolarTrack> polar;
    DrAidPtr<DrOsnap> osnap;
    DrAidPtr<DrGridSnap> grid;
    DrAidPtr<DrRectSnap> limits;
    bool ortho = false;
    DrAidPtr<DrTinModelLink> tin;
    bool tinShown = false;

    void ShowTin(bool on) { tinShown = on; }
    // The polar tracking in use takes these settings (none in use: nothing).
    void SetPolar(const DrPolarTrack& settings) {
        if (polar) *polar = settings;
    }
};
