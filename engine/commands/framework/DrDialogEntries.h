// The engine dialogs as the layers below them call them: one entry per
// dialog, filled by the dialogs layer at start-up. Callers call the free
// functions below; an entry that is not filled answers as if the user had
// cancelled the dialog (false, or the dialog's cancel code), so the engine
// works, dialog-less, without it.
//
// Text buffers are passed with their capacity in UTF-16 units (terminator
// included); a dialog writes at most capacity - 1 characters back.
// Records that later commands define (array, block definition, hatch,
// polygon, image insertion and raster export parameters) are declared here
// only by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

class DrDbArcText;
class DrDbBlockRef;
class DrDbImageRef;
class DrDbRPlan;
class DrDbText;
class DrDbTextWin;
class DrDbViewport;
class DrDrawing;
class DrPolarTrack;
class DrWindow;
struct CGeArc;
struct CGePoint;
struct DrArrayParams;
struct DrMakeBlockParams;
struct DrHatchParams;
struct DrImageInsertParams;
struct DrPaperSize;
struct DrPolygonParams;
struct DrRasterExportParams;

// Answers of AskYesNoAll.
enum DrYesNoAllAnswer : int32_t {
    kAnswerEscape = 2,
    kAnswerClosed = 16,
    kAnswerYes = 902,
    kAnswerYesToAll = 903,
    kAnswerNo = 904,
    kAnswerNoToAll = 905,
};

// X(result, name, cancelled answer, (parameters), (arguments)) for every
// entry; DR_DIALOG_ENTRIES_VOID for the dialogs without a result.
#define DR_DIALOG_ENTRIES(X)                                                                                          \
    /* Files */                                                                                                       \
    X(bool, RunOpenDrawingDialog, false, (os::HWND owner, char16_t* fileName, size_t capacity),                      \
      (owner, fileName, capacity))                                                                                    \
    /* currentName: the drawing's own file name (may be empty); the chosen save type's extension is added. */        \
    X(bool, RunSaveDrawingDialog, false,                                                                              \
      (os::HWND owner, char16_t* fileName, size_t capacity, const char16_t* currentName),                             \
      (owner, fileName, capacity, currentName))                                                                       \
    X(bool, AskImageFileName, false, (os::HWND owner, char16_t* fileName, size_t capacity),                          \
      (owner, fileName, capacity))                                                                                    \
    /* Questions: template 1920, a DrYesNoAllAnswer */                                                                \
    X(int32_t, AskYesNoAll, kAnswerEscape, (os::HWND owner, const char16_t* caption, const char16_t* question),       \
      (owner, caption, question))                                                                                     \
    /* Values and texts: 1901 one value (position in the owner's client pixels, or negative to centre), */           \
    /* 1988 the value box at a client point, 1902 a typed point, the edit-string dialog */                           \
    X(bool, RunInputDialog, false,                                                                                    \
      (os::HWND owner, os::Point position, const char16_t* caption, const char16_t* prompt, char16_t* buffer,         \
       size_t capacity),                                                                                              \
      (owner, position, caption, prompt, buffer, capacity))                                                           \
    X(bool, RunValueDialog, false,                                                                                    \
      (os::HWND owner, os::Point position, const char16_t* caption, char16_t* buffer, size_t capacity),               \
      (owner, position, caption, buffer, capacity))                                                                   \
    X(bool, RunInputCoordsDialog, false,                                                                              \
      (DrWindow * window, DrDrawing* drawing, const CGePoint* basePoint, CGePoint* point),                            \
      (window, drawing, basePoint, point))                                                                            \
    X(bool, RunEditStringDialog, false,                                                                               \
      (os::HWND owner, const char16_t* caption, char16_t* text, size_t capacity, bool newLine),                       \
      (owner, caption, text, capacity, newLine))                                                                      \
    X(bool, AskArcRadius, false, (DrWindow * window, CGeArc* arc), (window, arc))                                     \
    X(bool, RunVertexParamsDialog, false, (os::HWND owner, DrDbRPlan* plan), (owner, plan))                           \
    X(bool, RunHatchLineDialog, false, (os::HWND owner, DrDrawing* drawing), (owner, drawing))                       \
    /* Entities: 1951 text, 1952 TrueType text, 1954 arc text, 1975 polygon, 1984 spiral (screen point) */           \
    X(bool, RunTextDialog, false, (DrWindow * window, DrDbText* text), (window, text))                                \
    X(bool, RunWindowTextDialog, false, (DrWindow * window, DrDbTextWin* text), (window, text))                       \
    X(bool, RunArcTextDialog, false, (DrWindow * window, DrDbArcText* text), (window, text))                          \
    X(bool, RunPolygonDialog, false, (DrWindow * window, DrPolygonParams* params), (window, params))                  \
    X(bool, RunSpiralDialog, false, (os::HWND owner, os::Point screenPoint, DrDrawing* drawing),                      \
      (owner, screenPoint, drawing))                                                                                  \
    X(bool, RunHatchDialog, false, (DrWindow * window, DrHatchParams* params), (window, params))                      \
    /* The hatch pattern chooser: the pattern name in and out (empty for a solid fill). */                           \
    X(bool, RunSelectHatchPatternDialog, false,                                                                       \
      (os::HWND owner, DrWindow* window, char16_t* pattern, size_t capacity), (owner, window, pattern, capacity))      \
    /* Arrays: 1 copy, 2 cancelled, 0 window closed, the pick codes */                                                \
    X(int32_t, RunRectArrayDialog, 2, (DrWindow * window, DrArrayParams* params), (window, params))                   \
    X(int32_t, RunPolarArrayDialog, 2, (DrWindow * window, DrArrayParams* params), (window, params))                  \
    /* Blocks and images */                                                                                           \
    X(int32_t, RunBlockDefinitionDialog, 0, (DrWindow * window, DrMakeBlockParams* params), (window, params))         \
    X(int32_t, RunBlocksDialog, 0, (DrWindow * window, os::HWND owner), (window, owner))                              \
    X(int32_t, RunInsertBlockDialog, 0, (DrWindow * window, DrDbBlockRef* reference), (window, reference))            \
    X(int32_t, RunImageManager, 2, (DrWindow * window), (window))                                                     \
    X(bool, RunInsertImageDialog, false, (DrWindow * window, DrImageInsertParams* params), (window, params))          \
    X(bool, RunImagePositionDialog, false, (os::HWND owner, CGePoint* first, CGePoint* second),                       \
      (owner, first, second))                                                                                         \
    X(bool, RunImageResolutionDialog, false, (os::HWND owner, DrDbImageRef* image), (owner, image))                   \
    /* Output: print 1 print, 2 pick, 3 preview, 0 cancelled; raster export 1 export, 2 pick, 0 cancelled */         \
    X(int32_t, RunPrintDialog, 0, (DrWindow * window), (window))                                                      \
    X(int32_t, RunRasterExportDialog, 0, (DrWindow * window, DrRasterExportParams* params), (window, params))         \
    /* Drawing aids and settings (1913, 1915, 1914, 1947, 1987, 2021, 2022, 2031) */                                 \
    X(bool, RunGridSnapDialog, false, (DrWindow * window), (window))                                                  \
    X(bool, RunOsnapDialog, false, (DrWindow * window), (window))                                                     \
    X(bool, RunPolarTrackingDialog, false, (DrWindow * window, DrPolarTrack* record), (window, record))               \
    X(bool, RunSelectionOptionsDialog, false, (DrWindow * window), (window))                                          \
    X(bool, RunKeyboardMoveDialog, false, (DrWindow * window), (window))                                              \
    X(bool, RunMagnifierDialog, false, (DrWindow * window), (window))                                                 \
    X(bool, RunScaleBlockDialog, false, (DrWindow * window), (window))                                                \
    X(bool, RunLineArrayDialog, false, (DrWindow * window), (window))                                                 \
    /* Tables and the drawing (the colour in and out) */                                                              \
    X(bool, RunColorDialog, false, (os::HWND owner, DrWindow* window, uint32_t* color, bool allowSpecial),           \
      (owner, window, color, allowSpecial))                                                                           \
    X(bool, RunLayersDialog, false, (DrWindow * window, DrDbViewport* viewport), (window, viewport))                  \
    X(bool, RunLinetypesDialog, false, (DrWindow * window), (window))                                                 \
    X(bool, RunTextStylesDialog, false, (DrWindow * window), (window))                                                \
    X(bool, RunPointStylesDialog, false, (DrWindow * window), (window))                                               \
    X(bool, RunDimStyleDialog, false, (DrWindow * window), (window))                                                  \
    X(bool, RunMlineStylesDialog, false, (DrWindow * window), (window))                                               \
    X(bool, RunFillingsDialog, false, (DrWindow * window), (window))                                                  \
    X(bool, RunLayoutsDialog, false, (DrWindow * window), (window))                                                   \
    X(bool, RunPageDialog, false, (os::HWND owner, DrPaperSize* paper), (owner, paper))                               \
    X(bool, RunXrefsDialog, false, (DrWindow * window), (window))

#define DR_DIALOG_ENTRIES_VOID(X)                                                                                     \
    X(RunDrawingInfoDialog, (DrWindow * window), (window))                                                            \
    X(RunOptionsDialog, (DrWindow * window), (window))

// The entries, one function pointer per dialog, null until filled: call the
// free functions, never a pointer of DialogEntries() directly.
struct DrDialogEntries {
#define DR_DIALOG_FIELD(result, name, cancelled, params, args) result(*name) params = nullptr;
#define DR_DIALOG_FIELD_VOID(name, params, args) void(*name) params = nullptr;
    DR_DIALOG_ENTRIES(DR_DIALOG_FIELD)
    DR_DIALOG_ENTRIES_VOID(DR_DIALOG_FIELD_VOID)
#undef DR_DIALOG_FIELD
#undef DR_DIALOG_FIELD_VOID
};

// The entries installed (CommandsHooks().dialogEntries).
const DrDialogEntries& DialogEntries();

#define DR_DIALOG_DECLARE(result, name, cancelled, params, args) result name params;
#define DR_DIALOG_DECLARE_VOID(name, params, args) void name params;
DR_DIALOG_ENTRIES(DR_DIALOG_DECLARE)
DR_DIALOG_ENTRIES_VOID(DR_DIALOG_DECLARE_VOID)
#undef DR_DIALOG_DECLARE
#undef DR_DIALOG_DECLARE_VOID
