// C2PassScale: resamples 32-bit pixels to another size in two separable
// passes over a bilinear (triangle) filter: every row to the new width, then
// every column of that to the new height. Channels are bytes 0, 1 and 2;
// byte 3 of every output pixel is 0. Images are row-major without padding.
// A progress procedure can watch the work and stop it.
#pragma once

#include <cstdint>
#include <memory>

class CBilinearFilter {
public:
    // Half-width of the filter at scale 1.
    static constexpr double kWidth = 1.0;
    // Triangle filter: 1 - |t| inside (-1, 1), else 0.
    static double Filter(double t) {
        const double a = t < 0.0 ? -t : t;
        return a < 1.0 ? 1.0 - a : 0.0;
    }
};

class C2PassScale {
public:
    // Called with a percentage 0..100 before each row and column; returning
    // 0 stops the work.
    using ProgressProc = int (*)(int percent);

    explicit C2PassScale(ProgressProc progress = nullptr) : m_progress(progress) {}
    virtual ~C2PassScale() = default;

    // The resampled image of targetWidth x targetHeight pixels, or null when
    // the progress procedure stopped the work (or a size is 0 or too large).
    std::unique_ptr<uint32_t[]> Scale(const uint32_t* source, uint32_t sourceWidth, uint32_t sourceHeight,
                                      uint32_t targetWidth, uint32_t targetHeight);

    bool IsAborted() const { return m_aborted; }

private:
    struct Contributions;

    bool ReportProgress(int percent);

    ProgressProc m_progress = nullptr;
    bool m_aborted = false;
};

// Writes a printf-style trace line (at most 4192 bytes) to the standard
// error stream, prefixed "DEBUG => ".
void ScaleDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
