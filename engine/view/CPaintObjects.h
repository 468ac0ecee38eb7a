// The short-lived paint objects through which a host draws into a paint:
// pens and brushes made during one paint (deleted at its end) and the
// engine-wide paint images that outlive paints.
#pragma once

#include <cstdint>
#include <memory>

#include "base/CWvObject.h"
#include "core/types.h"
#include "entities/raster/CWvDib.h"

class CPaintPen : public CWvObject {
public:
    static constexpr uint16_t kTag = 0xD856;
    CPaintPen(int64_t key, os::HPEN pen) : CWvObject(uint64_t(key), 0, kTag), m_hPen(pen) {}
    ~CPaintPen() override;
    int64_t GetKey() const { return int64_t(m_id); }
    os::HPEN m_hPen;
};

class CPaintBrush : public CWvObject {
public:
    static constexpr uint16_t kTag = 0x6C69;
    CPaintBrush(int64_t key, os::COLORREF color, int32_t hatch, int32_t alpha, os::HBRUSH brush)
        : CWvObject(uint64_t(key), 0, kTag), m_nColor(color), m_nHatch(hatch), m_nAlpha(alpha), m_hBrush(brush) {}
    ~CPaintBrush() override;
    int64_t GetKey() const { return int64_t(m_id); }
    os::COLORREF m_nColor;
    int32_t m_nHatch;  // 0 solid, 1..6 hatched
    int32_t m_nAlpha;  // 255, or 1..254 for a translucent solid brush
    os::HBRUSH m_hBrush;
};

class CPaintImage : public CWvObject {
public:
    static constexpr uint16_t kTag = 0x221F;
    static constexpr size_t kNameCapacity = 256;
    explicit CPaintImage(int64_t key) : CWvObject(uint64_t(key), 0, kTag) {}
    int64_t GetKey() const { return int64_t(m_id); }
    // A handle is a live paint image (the engine-wide list holds every one).
    static bool IsImage(const void* handle);
    CWvDib m_dib;
    char16_t m_szName[kNameCapacity] = {};

private:
    DrLiveEntry m_live{this, DrLiveKind::PaintImage};
};

// The engine-wide paint images: made with a 100 x 100 24-bit bitmap,
// copied with their name, freed by the host.
CPaintImage* AddPaintImage(int64_t key);
CPaintImage* CopyPaintImage(const CPaintImage* source, int64_t key);
bool DeletePaintImage(CPaintImage* image);
void DeleteAllPaintImages();
// The list in creation order: the first image, the one after image (null at
// the end or for an image not in the list) and the first with the key.
CPaintImage* GetFirstPaintImage();
CPaintImage* GetNextPaintImage(const void* image);
CPaintImage* FindPaintImage(int64_t key);
