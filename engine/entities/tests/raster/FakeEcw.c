/* A stand-in for the ECW reader library: one picture of 1000 x 500 cells
   with cell increments 0.5 and -0.5 and origin (100, 900). A path starting
   with 'x' does not open, one starting with 'n' has no information. Cell
   (column, row) reads as blue = column % 256, green = row % 256, red = 7.
   FakeEcwStats reports the last window asked for and the calls made;
   FakeEcwLastExtra the fourth argument of the last opening call. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    uint32_t sizeX, sizeY;
    uint16_t bands, compressionRate;
    int32_t cellSizeUnits;
    double cellIncrementX, cellIncrementY, originX, originY;
    const char* datum;
    const char* projection;
} FakeInfo;

typedef struct {
    int noInfo;
    uint32_t c0, r0, c1, r1, w, h, line;
    int viewSet;
} FakeView;

static FakeInfo g_info = {1000, 500, 3, 12, 0, 0.5, -0.5, 100.0, 900.0, "WGS84", "TRANSVERSE_MERCATOR_ZONE_33"};
static uint32_t g_stats[10];

static void* g_lastExtra;

int32_t NCSOpenFileViewW(const uint16_t* path, void** view, void* callback, void* extra) {
    (void)callback;
    g_lastExtra = extra;
    if (!path || !view || path[0] == 'x') return 1;
    FakeView* v = calloc(1, sizeof(FakeView));
    if (!v) return 1;
    v->noInfo = path[0] == 'n';
    *view = v;
    ++g_stats[9];
    return 0;
}

int32_t NCSCloseFileViewEx(void* view, int32_t freeCache) {
    (void)freeCache;
    free(view);
    ++g_stats[8];
    return 0;
}

int32_t NCSGetViewFileInfo(void* view, FakeInfo** info) {
    FakeView* v = view;
    if (!v || v->noInfo) return 1;
    *info = &g_info;
    return 0;
}

#ifndef FAKE_ECW_NO_SET_VIEW
int32_t NCSSetFileView(void* view, uint32_t bandCount, const uint32_t* bands, uint32_t c0, uint32_t r0, uint32_t c1,
                       uint32_t r1, uint32_t w, uint32_t h) {
    FakeView* v = view;
    if (!v || !bands || bandCount != g_info.bands || c1 < c0 || r1 < r0 || c1 >= g_info.sizeX ||
        r1 >= g_info.sizeY || w == 0 || h == 0 || w > c1 - c0 + 1 || h > r1 - r0 + 1)
        return 1;
    for (uint32_t i = 0; i < bandCount; ++i)
        if (bands[i] != i) return 1;
    v->c0 = c0, v->r0 = r0, v->c1 = c1, v->r1 = r1, v->w = w, v->h = h, v->line = 0, v->viewSet = 1;
    g_stats[0] = c0, g_stats[1] = r0, g_stats[2] = c1, g_stats[3] = r1, g_stats[4] = w, g_stats[5] = h;
    g_stats[6] = bandCount;
    g_stats[7] = 0;
    return 0;
}
#endif

int32_t NCSReadViewLineBGR(void* view, uint8_t* line) {
    FakeView* v = view;
    if (!v || !v->viewSet || v->line >= v->h) return 1;
    const uint32_t row = v->r0 + (uint32_t)((uint64_t)v->line * (v->r1 - v->r0 + 1) / v->h);
    for (uint32_t i = 0; i < v->w; ++i) {
        const uint32_t col = v->c0 + (uint32_t)((uint64_t)i * (v->c1 - v->c0 + 1) / v->w);
        line[3 * i] = (uint8_t)(col % 256);
        line[3 * i + 1] = (uint8_t)(row % 256);
        line[3 * i + 2] = 7;
    }
    ++v->line;
    ++g_stats[7];
    return 0;
}

void FakeEcwStats(uint32_t out[10]) { memcpy(out, g_stats, sizeof g_stats); }
void* FakeEcwLastExtra(void) { return g_lastExtra; }
void FakeEcwReset(void) { memset(g_stats, 0, sizeof g_stats); }
