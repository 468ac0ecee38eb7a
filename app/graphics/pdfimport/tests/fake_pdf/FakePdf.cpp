// A stand-in of the PDF renderer for the import tests: it reads the page box
// of a small PDF's first page and renders the page white at its size, opens
// only with the program's default password, and answers a file marked
// "%%Damaged" with bytes that are no PNG.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/stb_image_writer.h"

#include "pdf/pdf_library.h"
#include "support/CNumbers.h"

extern "C" __attribute__((visibility("default"))) int FerroPdfRenderPage(const char* path, const char* password,
                                                                         int page, double dpi, unsigned char** png,
                                                                         size_t* size) {
    *png = nullptr;
    *size = 0;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("%PDF-", 0) != 0 || std::strcmp(password, "byyklco3008") != 0) return kFerroPdfOpenFailed;
    const size_t at = text.find("/MediaBox");
    double pw = 0, ph = 0;
    if (page != 1 || at == std::string::npos ||
        CScan(text.c_str() + at, "/MediaBox [0 0 %lf %lf]", &pw, &ph) != 2 || pw <= 0 || ph <= 0 || pw > 14400 ||
        ph > 14400)
        return kFerroPdfNoPage;
    if (text.find("%%Damaged") != std::string::npos) {
        *png = static_cast<unsigned char*>(std::malloc(8));
        std::memcpy(*png, "not png!", 8);
        *size = 8;
        return kFerroPdfOk;
    }
    const int w = int(std::lround(pw / 72.0 * dpi));
    const int h = int(std::lround(ph / 72.0 * dpi));
    std::vector<unsigned char> white(size_t(w) * size_t(h) * 4, 255);
    int length = 0;
    unsigned char* bytes = stbi_write_png_to_mem(white.data(), w * 4, w, h, 4, &length);
    if (!bytes) return kFerroPdfRenderFailed;
    *png = bytes;
    *size = size_t(length);
    return kFerroPdfOk;
}

extern "C" __attribute__((visibility("default"))) void FerroPdfFree(unsigned char* png) { std::free(png); }
