#include "database/styles/DrFontLink.h"

#include "database/DrDatabaseHooks.h"

namespace {

// The font of a database without a font layer: nothing ever opens.
class NoFont : public DrStyleFont {
public:
    void Clear() override {}
    void SetBold(bool) override {}
    // Negative is the interface's answer for nothing opened; 0 would report the font as found.
    int OpenByName(const char16_t*, bool) override { return -1; }
    bool LoadStrokeFile(const std::u16string&) override { return false; }
    bool IsTrueTypeOpen() const override { return false; }
    bool IsStrokeFontOpen() const override { return false; }
    double GetMonoWidth() const override { return m_mono; }
    void SetMonoWidth(double width) override { m_mono = width; }
    uint16_t FindShapeCode(const char16_t*) override { return 0; }
    bool GlyphContours(uint16_t, CGePoint, double, double, std::vector<std::vector<CGePoint>>&,
                       double&) override {
        return false;
    }
    void* GetHandle() override { return nullptr; }

private:
    double m_mono = 0.0;
};

}  // namespace

std::unique_ptr<DrStyleFont> CreateStyleFont() {
    // A service that is not registered and one that returns null both end at NoFont.
    if (const auto create = DatabaseHooks().fonts.createFont)
        if (auto font = create()) return font;
    return std::make_unique<NoFont>();
}
