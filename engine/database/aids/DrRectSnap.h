// DrRectSnap: a drawing's rectangle snap settings ("Rect Snap"): a
// rectangle with its visibility, snap switch and colours in model space and
// on paper. Its setters raise no events.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class CWvStream;
class DrDrawing;

class DrRectSnap {
public:
    // Drawing files carry the stored values from this version on.
    static constexpr int32_t kFirstStoredVersion = 142;

    DrRectSnap() = default;
    explicit DrRectSnap(DrDrawing* drawing) : m_drawing(drawing) {}

    void SetDrawing(DrDrawing* drawing) { m_drawing = drawing; }
    DrDrawing* GetDrawing() const { return m_drawing; }

    // Moves the left (bottom) edge; when it is not left of (below) the
    // other edge, that edge moves by the same amount.
    void SetLeft(double x);
    void SetBottom(double y);
    // Stored only beyond the opposite edge, else false.
    bool SetRight(double x);
    bool SetTop(double y);
    // Stored only when > 0, else false.
    bool SetWidth(double w);
    bool SetHeight(double h);
    void SetVisible(bool on) { m_visible = on ? 1 : 0; }
    void SetSnapOn(bool on) { m_snapOn = on ? 1 : 0; }
    void SetModelColor(int32_t color) { m_modelColor = color; }
    void SetPaperColor(int32_t color) { m_paperColor = color; }
    // Copies the corners unchanged.
    void SetRect(const CGePoint& lowerLeft, const CGePoint& upperRight);
    // The defaults; the drawing stays.
    void Reset();

    // The stored values of a drawing file: visible, snap on, two corners
    // (x1, y1, x2, y2) and the two colours. Reading takes the defaults
    // first and stores the corners normalised.
    void WriteStored(CWvStream& stream) const;
    void ReadStored(CWvStream& stream);

    double GetLeft() const { return m_left; }
    double GetBottom() const { return m_bottom; }
    double GetRight() const { return m_right; }
    double GetTop() const { return m_top; }
    double GetWidth() const { return m_right - m_left; }
    double GetHeight() const { return m_top - m_bottom; }
    bool IsVisible() const { return m_visible != 0; }
    bool IsSnapOn() const { return m_snapOn != 0; }
    int32_t GetModelColor() const { return m_modelColor; }
    int32_t GetPaperColor() const { return m_paperColor; }

private:
    DrDrawing* m_drawing = nullptr;
    double m_left = 0.0;
    double m_bottom = 0.0;
    double m_right = 100.0;
    double m_top = 100.0;
    uint8_t m_visible = 0;
    uint8_t m_snapOn = 0;
    int32_t m_modelColor = 0x202020;
    int32_t m_paperColor = 0xDCDCDC;
};
