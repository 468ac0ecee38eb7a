// Two-pass bilinear resampling of 32-bit pixels.
#include "base/C2PassScale.h"
#include "support/CNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr size_t kDebugLogCapacity = 4192;
// Images beyond this many pixels are refused rather than allocated.
constexpr uint64_t kMaxPixels = uint64_t{1} << 31;

}  // namespace

void ScaleDebugLog(const char* format, ...) {
    char text[kDebugLogCapacity];
    va_list args;
    va_start(args, format);
    CFormatV(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "DEBUG => %s", text);
}

// Per target position of one pass: the source span [left, right] and the
// weights of its pixels, window entries each.
struct C2PassScale::Contributions {
    int window = 0;
    std::vector<int> left;
    std::vector<int> right;
    std::vector<double> weights;

    Contributions(uint32_t sourceLength, uint32_t targetLength) {
        const double x = static_cast<double>(targetLength) / sourceLength;
        const double width = x < 1.0 ? CBilinearFilter::kWidth / x : CBilinearFilter::kWidth;
        const double s = x < 1.0 ? x : 1.0;
        const int n = static_cast<int>(sourceLength);
        window = 2 * static_cast<int>(std::ceil(width)) + 1;
        left.resize(targetLength);
        right.resize(targetLength);
        weights.assign(static_cast<size_t>(targetLength) * window, 0.0);
        for (uint32_t j = 0; j < targetLength; ++j) {
            const double c = j / x;
            int lo = std::max(0, static_cast<int>(std::floor(c - width)));
            int hi = std::min(static_cast<int>(std::ceil(c + width)), n - 1);
            if (hi - lo + 1 > window) {
                if (lo < n) {
                    ++lo;
                } else {
                    --hi;
                }
            }
            left[j] = lo;
            right[j] = hi;
            double* w = &weights[static_cast<size_t>(j) * window];
            double sum = 0.0;
            for (int k = lo; k <= hi; ++k) {
                w[k - lo] = s * CBilinearFilter::Filter(s * (c - k));
                sum += w[k - lo];
            }
            if (sum > 0.0) {
                for (int k = lo; k <= hi; ++k) w[k - lo] /= sum;
            }
        }
    }

    // Resamples one line read with stride inStride into out with outStride.
    void Apply(const uint32_t* in, size_t inStride, uint32_t* out, size_t outStride, uint32_t targetLength) const {
        for (uint32_t j = 0; j < targetLength; ++j) {
            const double* w = &weights[static_cast<size_t>(j) * window];
            uint8_t channel[3] = {0, 0, 0};
            for (int k = left[j]; k <= right[j]; ++k) {
                const uint32_t pixel = in[static_cast<size_t>(k) * inStride];
                for (int b = 0; b < 3; ++b) {
                    const double term = w[k - left[j]] * static_cast<double>((pixel >> (8 * b)) & 0xFF);
                    channel[b] = static_cast<uint8_t>(channel[b] + static_cast<int>(term));
                }
            }
            out[static_cast<size_t>(j) * outStride] =
                uint32_t{channel[0]} | uint32_t{channel[1]} << 8 | uint32_t{channel[2]} << 16;
        }
    }
};

bool C2PassScale::ReportProgress(int percent) {
    if (m_progress && m_progress(percent) == 0) m_aborted = true;
    return !m_aborted;
}

std::unique_ptr<uint32_t[]> C2PassScale::Scale(const uint32_t* source, uint32_t sourceWidth,
                                               uint32_t sourceHeight, uint32_t targetWidth,
                                               uint32_t targetHeight) {
    m_aborted = false;
    if (!source || sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 || targetHeight == 0) return nullptr;
    const uint64_t middlePixels = uint64_t{targetWidth} * sourceHeight;
    const uint64_t targetPixels = uint64_t{targetWidth} * targetHeight;
    if (middlePixels > kMaxPixels || targetPixels > kMaxPixels) return nullptr;
    if (sourceWidth > static_cast<uint32_t>(std::numeric_limits<int>::max()) ||
        sourceHeight > static_cast<uint32_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }

    std::unique_ptr<uint32_t[]> middle(new (std::nothrow) uint32_t[middlePixels]);
    if (!middle) return nullptr;
    ScaleDebugLog("Performing horizontal scaling...\n");
    const Contributions across(sourceWidth, targetWidth);
    for (uint32_t y = 0; y < sourceHeight; ++y) {
        if (!ReportProgress(static_cast<int>(uint64_t{y} * 50 / sourceHeight))) return nullptr;
        across.Apply(source + static_cast<size_t>(y) * sourceWidth, 1, middle.get() + static_cast<size_t>(y) * targetWidth,
                     1, targetWidth);
    }

    std::unique_ptr<uint32_t[]> target(new (std::nothrow) uint32_t[targetPixels]);
    if (!target) return nullptr;
    ScaleDebugLog("Performing vertical scaling...");
    const Contributions down(sourceHeight, targetHeight);
    for (uint32_t x = 0; x < targetWidth; ++x) {
        if (!ReportProgress(50 + static_cast<int>(uint64_t{x} * 50 / targetWidth))) return nullptr;
        down.Apply(middle.get() + x, targetWidth, target.get() + x, targetWidth, targetHeight);
    }
    return target;
}
