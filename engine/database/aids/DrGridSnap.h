// DrGridSnap: a drawing's grid and snap settings (origin, spacing, bold
// line steps, colours, the grid and snap switches). Every setter that
// changes a value raises host event 118 with the window property id.
#pragma once

#include <cstdint>

class CWvStream;
class DrDrawing;

class DrGridSnap {
public:
    static constexpr int kMinBoldStep = 5;
    static constexpr int kMaxBoldStep = 100;
    // Drawing files carry the stored values from this version on.
    static constexpr int32_t kFirstStoredVersion = 115;

    DrGridSnap() = default;
    explicit DrGridSnap(DrDrawing* drawing) : m_drawing(drawing) {}

    void SetDrawing(DrDrawing* drawing) { m_drawing = drawing; }
    DrDrawing* GetDrawing() const { return m_drawing; }

    // Every field but the drawing to its default, without events.
    void Reset();
    // Applies a copy through the setters (one event per changed value).
    void ApplyFrom(const DrGridSnap& other);

    void SetSnapOn(bool on);
    void SetGridOn(bool on);
    // Ignored unless > 0; true only when stored.
    bool SetSpacingX(double value);
    // Ignored unless > 0; true in every case.
    bool SetSpacingY(double value);
    void SetOriginX(double value);
    void SetOriginY(double value);
    // Ignored outside 5..100; true in every case.
    bool SetBoldStepX(int32_t value);
    bool SetBoldStepY(int32_t value);
    void SetLinesColor(int32_t color);
    void SetLinesDotted(bool on);
    void SetBoldLinesColor(int32_t color);
    void SetBoldLinesDotted(bool on);

    // The F7 and F9 shortcuts.
    void ToggleGrid() { SetGridOn(!m_gridOn); }
    void ToggleSnap() { SetSnapOn(!m_snapOn); }

    // The stored values of a drawing file, in file order; reading resets
    // the record first and applies the values through the setters.
    void WriteStored(CWvStream& stream) const;
    void ReadStored(CWvStream& stream);

    double GetOriginX() const { return m_originX; }
    double GetOriginY() const { return m_originY; }
    double GetSpacingX() const { return m_spacingX; }
    double GetSpacingY() const { return m_spacingY; }
    int32_t GetBoldStepX() const { return m_boldStepX; }
    int32_t GetBoldStepY() const { return m_boldStepY; }
    bool IsGridOn() const { return m_gridOn != 0; }
    bool IsSnapOn() const { return m_snapOn != 0; }
    int32_t GetLinesColor() const { return m_linesColor; }
    bool AreLinesDotted() const { return m_linesDotted != 0; }
    int32_t GetBoldLinesColor() const { return m_boldLinesColor; }
    bool AreBoldLinesDotted() const { return m_boldLinesDotted != 0; }

private:
    template <class T, class V>
    void Store(T& field, V value, int32_t propId);

    DrDrawing* m_drawing = nullptr;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_spacingX = 1.0;
    double m_spacingY = 1.0;
    int32_t m_boldStepX = 10;
    int32_t m_boldStepY = 10;
    uint8_t m_gridOn = 0;
    uint8_t m_snapOn = 0;
    int32_t m_linesColor = 0x402020;
    uint8_t m_linesDotted = 0;
    int32_t m_boldLinesColor = 0x402084;
    uint8_t m_boldLinesDotted = 0;
};
