/* The engine in a host program: a C program that includes only the public
   header, links only libDraftelCore.so and installs no answers for the
   engine's message boxes and dialogs. Headless, nobody answers them: each
   call that would ask the user returns its error instead, and a failed load
   leaves the drawing byte for byte as it was. Each failed check is printed;
   the exit status is their number. */
#define _POSIX_C_SOURCE 200809L

#include "DraftelCore.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int g_failures;

#define CHECK(condition)                                                   \
    do {                                                                   \
        if (!(condition)) {                                                \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            ++g_failures;                                                  \
        }                                                                  \
    } while (0)

/* The ASCII text as UTF-16. */
static void Widen(const char* text, char16_t* out, size_t capacity) {
    size_t i = 0;
    for (; text[i] && i + 1 < capacity; ++i) out[i] = (char16_t)(unsigned char)text[i];
    out[i] = 0;
}

static int StartsWith(const char16_t* text, const char16_t* start) {
    while (*start && *text == *start) {
        ++text;
        ++start;
    }
    return *start == 0;
}

/* The drawing's memory image; equal images mean equal documents. */
typedef struct {
    unsigned char* bytes;
    uint64_t size;
} Image;

static Image Save(DrHandle drawing) {
    Image image;
    image.size = drDrwSaveMem(drawing, NULL, 0);
    image.bytes = malloc(image.size);
    if (!image.bytes || drDrwSaveMem(drawing, image.bytes, image.size) != image.size) image.size = 0;
    return image;
}

static int Unchanged(DrHandle drawing, Image before) {
    Image now = Save(drawing);
    const int same = now.size == before.size && now.size > 8 && memcmp(now.bytes, before.bytes, now.size) == 0;
    free(now.bytes);
    return same;
}

static void WriteFile(const char* path, const void* bytes, size_t size) {
    FILE* f = fopen(path, "wb");
    if (!f) return;
    fwrite(bytes, 1, size, f);
    fclose(f);
}

static int CountEntities(DrHandle block) {
    int n = 0;
    for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e)) ++n;
    return n;
}

/* A drawing of 100 lines and a layer, and last an undo group adding one line. */
static DrHandle MakeDrawing(void) {
    DrHandle drawing = drCreateDrawing();
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    for (int i = 0; i < 100; ++i) drBlockAddLine(model, i, 0, i, 10);
    drDrwAddLayer(drawing, u"Beams", u"red", NULL, 0);
    drDrwUndoRecord(drawing, 0);
    drBlockAddLine(model, 0, 0, 5, 5);
    drDrwUndoRecord(drawing, 1);
    return drawing;
}

/* Each kind of failed load, each kind of question nobody answers. */
static void FailedLoadsChangeNothing(const char* folder) {
    char path[512];
    char16_t good[512], missing[512], damaged[512], garbage[512], nowhere[512];
    snprintf(path, sizeof path, "%s/good.qdt", folder);
    Widen(path, good, 512);
    snprintf(path, sizeof path, "%s/missing.qdt", folder);
    Widen(path, missing, 512);
    snprintf(path, sizeof path, "%s/no folder/x.qdt", folder);
    Widen(path, nowhere, 512);

    DrHandle drawing = MakeDrawing();
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    CHECK(CountEntities(model) == 101);
    CHECK(drDrwSave(drawing, good, 0, NULL) == 1);
    const Image before = Save(drawing);
    CHECK(before.size > 8);

    /* A cut copy of the good file, and a file that is no drawing. */
    snprintf(path, sizeof path, "%s/damaged.qdt", folder);
    WriteFile(path, before.bytes, (size_t)before.size / 2);
    Widen(path, damaged, 512);
    snprintf(path, sizeof path, "%s/garbage.qdt", folder);
    WriteFile(path, "not a drawing at all", 20);
    Widen(path, garbage, 512);

    const struct {
        const char16_t* name;
        int32_t error;
    } loads[] = {
        {missing, DR_ERR_LOAD},    {damaged, DR_ERR_LOAD},          {garbage, DR_ERR_LOAD},
        {NULL, DR_ERR_CANCELLED}, {u"<Dialog>", DR_ERR_CANCELLED}, {u"<Recent>", DR_ERR_CANCELLED},
    };
    for (size_t i = 0; i < sizeof loads / sizeof loads[0]; ++i) {
        CHECK(drDrwLoad(drawing, loads[i].name, NULL) == 0);
        CHECK(drGetErrorCode() == loads[i].error);
        CHECK(Unchanged(drawing, before));
    }
    /* The message box's text is the error text. */
    CHECK(drDrwLoad(drawing, missing, NULL) == 0);
    CHECK(StartsWith(drGetErrorStr(), u"Can not load the file\n"));

    CHECK(drDrwLoadMem(drawing, before.bytes, before.size / 2, NULL) == 0);
    CHECK(drGetErrorCode() == DR_ERR_LOAD);
    CHECK(StartsWith(drGetErrorStr(), u"Can't load from memory"));
    CHECK(Unchanged(drawing, before));

    CHECK(drDrwSave(drawing, nowhere, 0, NULL) == 0);
    CHECK(drGetErrorCode() == DR_ERR_SAVE);
    CHECK(StartsWith(drGetErrorStr(), u"Can not save the file\n"));
    CHECK(Unchanged(drawing, before));

    /* The undo history is the drawing's still: the last group goes. */
    CHECK(drDrwUndo(drawing, 0) == 1);
    CHECK(CountEntities(model) == 100);

    /* A good load still replaces the drawing. */
    DrHandle other = drCreateDrawing();
    CHECK(drDrwLoad(other, good, NULL) == 1);
    CHECK(CountEntities(drDrwGetFirstObject(other, DR_TABLE_BLOCK)) == 101);
    drDeleteDrawing(other);
    drDeleteDrawing(drawing);
    free(before.bytes);
}

static void QuestionsNobodyAnswers(void) {
    CHECK(drWndSetBlock(NULL, NULL) == 0);
    CHECK(drGetErrorCode() == DR_ERR_WRONG_OBJECT);
    CHECK(StartsWith(drGetErrorStr(), u"hDrWnd invalid"));
    CHECK(drDgGetValue(NULL, -1, -1, u"Beam", u"Length") == 0);
    CHECK(drColorLoadPalette(u"", NULL) == 0);
}

int main(void) {
    /* The host's choice: message boxes and dialogs nobody answers, even on a
       display. */
    setenv("DRAFTEL_UI", "headless", 1);
    CHECK(drInitialize() == 1);
    char folder[] = "/tmp/draftel_host_XXXXXX";
    if (!mkdtemp(folder)) return 1;

    FailedLoadsChangeNothing(folder);
    QuestionsNobodyAnswers();

    const char* files[] = {"good.qdt", "damaged.qdt", "garbage.qdt"};
    char path[512];
    for (size_t i = 0; i < sizeof files / sizeof files[0]; ++i) {
        snprintf(path, sizeof path, "%s/%s", folder, files[i]);
        remove(path);
    }
    remove(folder);
    CHECK(drUninitialize(0) == 1);
    if (g_failures) fprintf(stderr, "%d checks failed\n", g_failures);
    return g_failures;
}
