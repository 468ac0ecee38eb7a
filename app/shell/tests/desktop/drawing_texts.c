/* Lists the texts of a native drawing's model space, so that a desktop test
   can read what the program saved: one line a text, "<x> <y> <text>", the
   insertion point in drawing units and the text as UTF-8. With --write it
   makes a drawing of the given (ASCII) texts instead, one above the other,
   as a user's file for the program to open; with --lines a drawing of n
   random short lines over 10,000 x 10,000 units (those of the large-drawing
   benchmarks), with --dxf-lines the same lines as an ASCII DXF file as CAD
   programs write them; with --list-lines it lists the drawing's lines instead,
   "<x1> <y1> <x2> <y2>" a line. It links only the engine's library and asks nobody anything
   (headless). Exit status 1 with the engine's reason when the file cannot be
   read or written. */
#include "DraftelCore.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kTypeLine = 101, kTypeText = 110, kMaxPath = 4096, kMaxTextUnits = 65536 };

/* Writes UTF-16 as UTF-8, at most kMaxTextUnits units; a lone surrogate
   becomes U+FFFD. */
static void PutUtf8(const char16_t* text) {
    for (int i = 0; text && text[i] && i < kMaxTextUnits; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            putchar((int)c);
        } else if (c < 0x800) {
            putchar((int)(0xC0 | (c >> 6)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            putchar((int)(0xE0 | (c >> 12)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else {
            putchar((int)(0xF0 | (c >> 18)));
            putchar((int)(0x80 | ((c >> 12) & 0x3F)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
    }
}

/* The path (UTF-8, ASCII enough for a test's folders) as UTF-16. */
static int Widen(const char* path, char16_t* out) {
    int i = 0;
    for (; path[i]; ++i) {
        if (i + 1 >= kMaxPath || (unsigned char)path[i] >= 0x80) return 0;
        out[i] = (char16_t)path[i];
    }
    out[i] = 0;
    return 1;
}

static int Fail(const char* what) {
    fprintf(stderr, "cannot %s the drawing: ", what);
    const char16_t* reason = drGetErrorStr();
    if (reason)
        for (int i = 0; reason[i] && i < 1024; ++i) fputc(reason[i] < 0x80 ? (int)reason[i] : '?', stderr);
    fputc('\n', stderr);
    return 1;
}

/* A drawing of the texts, 10 units apart, saved under path. */
static int Write(const char16_t* path, int count, char** texts) {
    static char16_t text[kMaxPath];
    DrHandle drawing = drCreateDrawing();
    if (!drawing) return Fail("write");
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    for (int i = 0; i < count; ++i)
        if (!Widen(texts[i], text) || !drBlockAddText2(model, text, 0, 10.0 * i, 1, 5, 1, 0, 0)) return Fail("write");
    const int saved = drDrwSave(drawing, path, 0, NULL);
    drDeleteDrawing(drawing);
    return saved ? 0 : Fail("write");
}

/* The next of the lines at random places over 10,000 x 10,000 units, each
   running up and to the right by up to 100 units in x and y (the same lines
   every time, from state 11): its ends in d. */
static void NextLine(uint64_t* state, double d[4]) {
    double r[4];
    for (int k = 0; k < 4; ++k) {
        *state = *state * 6364136223846793005u + 1442695040888963407u;
        r[k] = (double)(*state >> 11) / 9007199254740992.0 * 10000.0;
    }
    d[0] = r[0], d[1] = r[1], d[2] = r[0] + r[2] * 0.01, d[3] = r[1] + r[3] * 0.01;
}

/* A drawing of count of those lines, saved under path. */
static int WriteLines(const char16_t* path, long count) {
    DrHandle drawing = drCreateDrawing();
    if (!drawing) return Fail("write");
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    uint64_t state = 11;
    double d[4];
    for (long i = 0; i < count; ++i) {
        NextLine(&state, d);
        if (!drBlockAddLine(model, d[0], d[1], d[2], d[3])) {
            const int failed = Fail("write");
            drDeleteDrawing(drawing);
            return failed;
        }
    }
    const int saved = drDrwSave(drawing, path, 0, NULL);
    drDeleteDrawing(drawing);
    return saved ? 0 : Fail("write");
}

/* The same lines as a DXF file: each on layer 0, both ends with their
   heights, six decimals. */
static int WriteDxfLines(const char* path, long count) {
    FILE* f = fopen(path, "w");
    if (!f) {
        fprintf(stderr, "%s cannot be written\n", path);
        return 1;
    }
    fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    uint64_t state = 11;
    double d[4];
    for (long i = 0; i < count; ++i) {
        NextLine(&state, d);
        fprintf(f, "  0\nLINE\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n", d[0], d[1],
                d[2], d[3]);
    }
    fputs("  0\nENDSEC\n  0\nEOF\n", f);
    if (fclose(f) != 0) {
        fprintf(stderr, "%s cannot be written\n", path);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    static char16_t path[kMaxPath];
    const int writing = argc >= 3 && strcmp(argv[1], "--write") == 0;
    const int lines = argc == 4 && (strcmp(argv[1], "--lines") == 0 || strcmp(argv[1], "--dxf-lines") == 0);
    const int listLines = argc == 3 && strcmp(argv[1], "--list-lines") == 0;
    if ((argc != 2 && !writing && !lines && !listLines) || !Widen(argv[argc == 2 ? 1 : 2], path)) {
        fprintf(stderr,
                "usage: %s <drawing file> | --list-lines <drawing file> | --write <drawing file> <text>... (ASCII) | "
                "--lines <drawing file> <n> | --dxf-lines <DXF file> <n>\n",
                argv[0]);
        return 2;
    }
    if (writing) return Write(path, argc - 3, argv + 3);
    if (lines) {
        const long count = strtol(argv[3], NULL, 10);
        if (count < 1 || count > 10000000) {
            fprintf(stderr, "the number of lines is 1 to 10000000\n");
            return 2;
        }
        return strcmp(argv[1], "--dxf-lines") == 0 ? WriteDxfLines(argv[2], count) : WriteLines(path, count);
    }
    DrHandle drawing = drCreateDrawing();
    if (!drawing || !drDrwLoad(drawing, path, NULL)) return Fail("read");
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    for (DrHandle e = drBlockGetFirstEnt(model); e; e = drBlockGetNextEnt(model, e)) {
        if (listLines) {
            if (drPropGetInt(e, DR_PROP_ENT_TYPE) == kTypeLine)
                printf("%.6f %.6f %.6f %.6f\n", drPropGetFloat(e, DR_PROP_LINE_X1), drPropGetFloat(e, DR_PROP_LINE_Y1),
                       drPropGetFloat(e, DR_PROP_LINE_X2), drPropGetFloat(e, DR_PROP_LINE_Y2));
            continue;
        }
        if (drPropGetInt(e, DR_PROP_ENT_TYPE) != kTypeText) continue;
        printf("%.6f %.6f ", drPropGetFloat(e, DR_PROP_TEXT_X), drPropGetFloat(e, DR_PROP_TEXT_Y));
        PutUtf8(drPropGetStr(e, DR_PROP_TEXT_STRING));
        putchar('\n');
    }
    drDeleteDrawing(drawing);
    return 0;
}
