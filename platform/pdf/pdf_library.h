// The PDF page renderer, a shared library loaded by name at the time of use
// ("FerroPdf.dll", libFerroPdf.so). It renders one page of a PDF file as PNG
// bytes. Callers bind the functions below with GetProcAddress; none of this
// is linked.
#pragma once

#include <cstddef>

extern "C" {

// Results of FerroPdfRenderPage.
enum FerroPdfResult {
  kFerroPdfOk = 0,
  kFerroPdfOpenFailed = 1,  // not a PDF, unreadable, or the password refused
  kFerroPdfNoPage = 2,      // the document has no such page (pages count from 1)
  kFerroPdfRenderFailed = 3,
};

// Renders the page at dpi dots per inch as PNG bytes (*png, *size), which the
// caller releases with FerroPdfFree. The path and password are UTF-8. The
// picture is 8-bit RGBA, the page drawn on white; each side is the page's
// length in points x dpi / 72, rounded to the nearest pixel. A page of more
// than kFerroPdfMaxPixels pixels is not rendered (kFerroPdfRenderFailed).
// On failure *png is null and *size 0.
using FerroPdfRenderPageFn = int (*)(const char* path, const char* password, int page, double dpi, unsigned char** png,
                                     size_t* size);
using FerroPdfFreeFn = void (*)(unsigned char* png);

}  // extern "C"

inline constexpr long long kFerroPdfMaxPixels = 1LL << 26;
inline constexpr char16_t kFerroPdfLibrary[] = u"FerroPdf.dll";
inline constexpr char kFerroPdfRenderPage[] = "FerroPdfRenderPage";
inline constexpr char kFerroPdfFree[] = "FerroPdfFree";
