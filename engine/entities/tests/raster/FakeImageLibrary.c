/* A stand-in for the image library that passes every call the engine makes
   on to the real library and watches the loads. A load that asks for pixels
   of a picture beyond the engine's limits (a side over 16384 or more than
   2^26 pixels, read from a header-only load) is not passed on: it is counted
   and answers null, so a test sees such a request without the library
   making the bitmap. FakeImageLoads reports the pixel loads passed on and
   the oversized ones refused. */
#include <dlfcn.h>
#include <stdint.h>

#define HEADER_ONLY 0x8000

static void* Real(const char* name) {
    static void* handle;
    if (!handle) handle = dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, name) : 0;
}

#define FORWARD(ret, name, params, args)                     \
    ret name params {                                        \
        typedef ret(*Fn) params;                             \
        Fn fn = (Fn)Real(#name);                             \
        return fn args;                                      \
    }

static int g_pixelLoads, g_oversized;

void FakeImageLoads(int* pixelLoads, int* oversized) {
    *pixelLoads = g_pixelLoads;
    *oversized = g_oversized;
}

FORWARD(void, FreeImage_Initialise, (int localOnly), (localOnly))
FORWARD(void, FreeImage_DeInitialise, (void), ())
FORWARD(int, FreeImage_GetFileType, (const char* name, int size), (name, size))
FORWARD(int, FreeImage_GetFIFFromFilename, (const char* name), (name))
FORWARD(int, FreeImage_FIFSupportsReading, (int format), (format))
FORWARD(int, FreeImage_FIFSupportsNoPixels, (int format), (format))
FORWARD(void*, FreeImage_Allocate, (int w, int h, int bpp, unsigned r, unsigned g, unsigned b), (w, h, bpp, r, g, b))
FORWARD(uint8_t*, FreeImage_GetBits, (void* bitmap), (bitmap))
FORWARD(uint8_t*, FreeImage_GetInfoHeader, (void* bitmap), (bitmap))
FORWARD(unsigned, FreeImage_GetColorsUsed, (void* bitmap), (bitmap))
FORWARD(unsigned, FreeImage_GetWidth, (void* bitmap), (bitmap))
FORWARD(unsigned, FreeImage_GetHeight, (void* bitmap), (bitmap))
FORWARD(void, FreeImage_Unload, (void* bitmap), (bitmap))
FORWARD(int, FreeImage_Save, (int format, void* bitmap, const char* name, int flags), (format, bitmap, name, flags))
FORWARD(uint8_t*, FreeImage_GetPalette, (void* bitmap), (bitmap))
FORWARD(void*, FreeImage_ColorQuantize, (void* bitmap, int how), (bitmap, how))
FORWARD(void*, FreeImage_OpenMemory, (uint8_t * data, unsigned size), (data, size))
FORWARD(int, FreeImage_SaveToMemory, (int format, void* bitmap, void* memory, int flags),
        (format, bitmap, memory, flags))
FORWARD(int, FreeImage_AcquireMemory, (void* memory, uint8_t** data, unsigned* size), (memory, data, size))
FORWARD(void, FreeImage_CloseMemory, (void* memory), (memory))

void* FreeImage_Load(int format, const char* name, int flags) {
    typedef void* (*LoadFn)(int, const char*, int);
    LoadFn load = (LoadFn)Real("FreeImage_Load");
    if (!(flags & HEADER_ONLY)) {
        void* header = load(format, name, flags | HEADER_ONLY);
        if (header) {
            const uint64_t w = FreeImage_GetWidth(header), h = FreeImage_GetHeight(header);
            FreeImage_Unload(header);
            if (w > 16384 || h > 16384 || w * h > (UINT64_C(1) << 26)) {
                ++g_oversized;
                return 0;
            }
        }
        ++g_pixelLoads;
    }
    return load(format, name, flags);
}
