// The plotting layer of the text banners: one plot at a time, driven by the
// steps below in the order a plotting library takes them (output format,
// memory output, file name, start, units, page, page fill, fonts, height,
// colours, TeX mode, texts, end). The finished page is an SVG document held
// in a memory buffer of the size given to SetMemoryOutput; CopySvg hands it
// over. Observers see every step as it is taken.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace plot {

// One step of a plot: its name, its text argument and its numbers in order.
struct Step {
    std::string name;
    std::string text;
    std::vector<double> numbers;
};
// The observer sees every step of every plot (null: none).
void SetStepObserver(std::function<void(const Step&)> observer);

// SVG pixels per plot unit: a 2000 x 800 page is 700 x 280 pixels.
inline constexpr double kSvgPixelsPerUnit = 0.35;

class Plot {
public:
    void SetOutputFormat(const std::string& format);
    // The document goes into a memory buffer of `bytes` (its NUL included).
    void SetMemoryOutput(std::size_t bytes, int flag);
    // The plot's file name; the document goes to memory only.
    void SetFileName(const std::string& name);
    void ClearMemoryOutput();
    void Begin();
    void SetUnits(const std::string& units);
    void SetPage(int width, int height);
    // The colour number of red, green and blue fractions (0..1): 0xRRGGBB.
    static int ColourNumber(float red, float green, float blue);
    void FillPage(int colourNumber);
    // Texts in the sans (hardware) or the serif (complex) face.
    void UseHardwareFont();
    void UseComplexFont();
    // Character height of the texts that follow, in plot units (capitals).
    void SetHeight(int height);
    // Colour by name ("red", "green", "blue", "black", "white", ...).
    void SetColour(const std::string& name);
    // "on" typesets the texts that follow as TeX, "off" as plain text.
    void SetTexMode(const std::string& mode);
    void SetRgb(float red, float green, float blue);
    // A text whose capitals' top-left corner is at (x, y) (y downwards).
    void Message(const std::string& text, int x, int y);
    void End();

    // Copies the finished document and a NUL into buffer: at most
    // min(capacity, the memory output's size) bytes in all, so it never
    // writes past either. Nothing before End but the NUL.
    void CopySvg(char* buffer, std::size_t capacity) const;

    // Texts left out because the document would not have fitted the memory
    // output, and TeX commands the typesetter did not know, in this plot.
    int DroppedTexts() const { return m_dropped; }
    int UnknownCommands() const { return m_unknown; }

private:
    std::size_t m_bufferBytes = 0;
    int m_pageWidth = 2970, m_pageHeight = 2100;
    int m_pageColour = -1;
    bool m_serif = false;
    bool m_tex = false;
    int m_height = 36;
    int m_colour = 0;
    bool m_started = false;
    std::string m_body;
    std::string m_svg;
    int m_dropped = 0;
    int m_unknown = 0;
};

}  // namespace plot
