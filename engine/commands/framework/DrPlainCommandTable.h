// The plain commands, named once: id, constant, the name a user types, the
// prompt key and the action (a function of DrPlainCommands.cpp, or one of
// its adaptors: Run<f> runs f on the window, Answer<f> answers f's result,
// Settings<dialog> answers whether the settings dialog was confirmed,
// TableDialog<dialog> runs a table dialog and repaints). The list
// is expanded into the rows of the window's command table
// (DrCommandLayer.cpp: one CCmd_CMD1 each, in this order), into the
// dispatch of DispatchPlainCommand and into the constants below.
#pragma once

#include <cstdint>

// X(constant, id, name, promptKey, action): the rows every new window makes,
// in order. An empty name is run by number only.
#define DR_PLAIN_COMMAND_ROWS(X)                                                                  \
    X(kCmdGridSettings, 101, u"GRID", u"", Settings<RunGridSnapDialog>)                           \
    X(kCmdPolarTracking, 103, u"PTRACK", u"", Answer<PolarTracking>)                              \
    X(kCmdObjectSnapSettings, 102, u"OSNAP", u"", Settings<RunOsnapDialog>)                       \
    X(kCmdSelectionOptions, 104, u"SELOPTS", u"CMD_SELOPTS", Settings<RunSelectionOptionsDialog>) \
    X(kCmdFind, 105, u"", u"", Answer<Find>)                                                      \
    X(kCmdToggleGrid, 1011, u"", u"", ReportOnly)                                                 \
    X(kCmdToggleSnap, 1012, u"", u"", ReportOnly)                                                 \
    X(kCmdTogglePolarTracking, 1015, u"", u"", ReportOnly)                                        \
    X(kCmdToggleOrtho, 1016, u"", u"", ToggleOrtho)                                               \
    X(kCmdZoomSelection, 422, u"", u"", ZoomSelection)                                            \
    X(kCmdModelSpace, 425, u"PGMODEL", u"", ShowLayoutCommand)                                    \
    X(kCmdNextLayout, 423, u"PGNEXT", u"", ShowLayoutCommand)                                     \
    X(kCmdPreviousLayout, 424, u"PGPREV", u"", ShowLayoutCommand)                                 \
    X(kCmdSwitchViewport, 426, u"", u"", SwitchViewport)                                          \
    X(kCmdViewportActive, 427, u"", u"", ActivateViewport)                                        \
    X(kCmdViewportInactive, 428, u"", u"", DeactivateViewport)                                    \
    X(kCmdReportOnly, 117, u"", u"", ReportOnly)                                                  \
    X(kCmdLayers, 501, u"LAYER", u"CMD_LAYER", Layers)                                            \
    X(kCmdColors, 503, u"COLOR", u"CMD_COLOR", Run<ChooseColor>)                                  \
    X(kCmdLinetypes, 505, u"LTYPE", u"CMD_LINETYPE", TableDialog<RunLinetypesDialog>)             \
    X(kCmdTextStyles, 507, u"TSTYLE", u"CMD_TEXTSTYLE", TableDialog<RunTextStylesDialog>)         \
    X(kCmdPointStyles, 511, u"PSTYLE", u"CMD_PNTSTYLE", TableDialog<RunPointStylesDialog>)        \
    X(kCmdDimStyles, 512, u"DSTYLE", u"CMD_DIMSTYLE", TableDialog<RunDimStyleDialog>)             \
    X(kCmdMultilineStyles, 513, u"MLSTYLE", u"CMD_MLSTYLE", TableDialog<RunMlineStylesDialog>)    \
    X(kCmdFillings, 515, u"LFILL", u"CMD_FILLING", TableDialog<RunFillingsDialog>)                \
    X(kCmdLayouts, 516, u"LAYOUT", u"CMD_LAYOUT", TableDialog<RunLayoutsDialog>)                  \
    X(kCmdXrefs, 517, u"XREFS", u"CMD_XREFS", TableDialog<RunXrefsDialog>)                        \
    X(kCmdImageResolution, 331, u"", u"", Run<ChangeImageResolution>)                             \
    X(kCmdClipboardCut, 301, u"", u"", ClipboardCut)                                              \
    X(kCmdClipboardCopy, 302, u"", u"", ClipboardCopy)                                            \
    X(kCmdClearUndo, 351, u"", u"", ClearUndo)                                                    \
    X(kCmdUndo, 304, u"", u"", Undo)                                                              \
    X(kCmdRedo, 305, u"", u"", Redo)                                                              \
    X(kCmdEndBlockEdit, 319, u"", u"", EndBlockEditing)                                           \
    X(kCmdKeyboardMove, 106, u"KBMOVE", u"MI_MOVEKB", Run<KeyboardMove>)                          \
    X(kCmdDrawingProperties, 522, u"DRWPRM", u"MI_DRWPROPS", TableDialog<RunDrawingInfoDialog>)   \
    X(kCmdOptions, 523, u"SYSPRM", u"MI_SYSPROPS", TableDialog<RunOptionsDialog>)                 \
    X(kCmdEcwImage, 234, u"ECW", u"CMD_ECW", Run<PlaceEcwImage>)                                  \
    X(kCmdPointsArray, 236, u"PTARR", u"CMD_PTARR", PointsArray)                                  \
    X(kCmdSaveStrings, 118, u"SAVESTR", u"", Run<SaveOriginalStrings>)                            \
    X(kCmdDeleteDuplicateVertices, 119, u"DELDUPVER", u"", Run<DeleteDuplicateVertices>)          \
    X(kCmdDeleteExtraVertices, 120, u"DELEXVER", u"", Run<CoarsePolyline>)                        \
    X(kCmdShape, 239, u"SHAPE", u"", Run<MakeShape>)                                              \
    X(kCmdUnhide, 136, u"UNHIDE", u"", Run<ShowHiddenEntities>)                                   \
    X(kCmdSelectOn, 429, u"", u"", SelectOn)                                                      \
    X(kCmdSelectOff, 430, u"", u"", SelectOff)                                                    \
    X(kCmdTinClear, 251, u"", u"", Terrain)                                                       \
    X(kCmdTinDeleteAllTriangles, 260, u"", u"", Terrain)                                          \
    X(kCmdTinLoad, 252, u"", u"", Terrain)                                                        \
    X(kCmdTinSave, 253, u"", u"", Terrain)                                                        \
    X(kCmdTinProperties, 254, u"TINPROPS", u"CMD_TIN_PROPS", Terrain)                             \
    X(kCmdTinLoadPoints, 256, u"TINLOADPT", u"CMD_TIN_LOADPT", Terrain)                           \
    X(kCmdTinDeleteDuplicatePoints, 259, u"", u"", Terrain)                                       \
    X(kCmdTinZoomExtents, 263, u"TINZOOM", u"CMD_TIN_ZOOM", Terrain)                              \
    X(kCmdTinBoundaryAuto, 265, u"TINBNDAUTO", u"CMD_TIN_BNDAUTO", Terrain)                       \
    X(kCmdTinTriangulate, 266, u"", u"", Terrain)                                                 \
    X(kCmdTinBoundaryDeleteTriangle, 267, u"", u"", Terrain)                                      \
    X(kCmdTinBoundaryDeletePoint, 268, u"", u"", Terrain)                                         \
    X(kCmdTinBoundaryClear, 269, u"", u"", Terrain)                                               \
    X(kCmdTinBoundarySave, 270, u"", u"", Terrain)                                                \
    X(kCmdTinToDrawing, 271, u"ISODRW", u"ISO_INTO_DRW", Terrain)                                 \
    X(kCmdPlugins, 141, u"", u"", Plugins)                                                        \
    X(kCmdScaleBlock, 113, u"SCALEB", u"", Run<ScaleBlock>)                                       \
    X(kCmdCentreCursor, 142, u"", u"", Run<CentreCursor>)                                         \
    X(kCmdHatchShapes, 341, u"XHL", u"", HatchSelected)                                           \
    X(kCmdHatchShapesWithPattern, 342, u"XHP", u"", HatchSelectedWithPattern)                     \
    X(kCmdJoinAll, 345, u"JOINALL", u"", Run<JoinAll>)                                            \
    X(kCmdEntityExtents, 348, u"ENTEXT", u"", Run<ToggleEntityExtents>)                           \
    X(kCmdJumps, 349, u"JUMPS", u"", Jumps)                                                       \
    X(kCmdUnscaledImages, 350, u"UNSIMG", u"", Run<ToggleUnscaledImages>)                         \
    X(kCmdTinTiles, 272, u"TINTILES", u"", Terrain)                                               \
    X(kCmdTinHeights, 273, u"TINZ", u"", Terrain)                                                 \
    X(kCmdUpdate, 354, u"UPDATE", u"", Run<RegenSelection>)                                       \
    X(kCmdDeleteOverlaps, 355, u"DELOVER", u"", Run<DeleteOverlaps>)                              \
    X(kCmdLineArray, 204, u"LMESH", u"CMD_LMESH", LineArray)

// X(constant, id, action): actions DispatchPlainCommand carries out by number
// without a row of their own (the current fill colour; the blocks dialog,
// whose id the block manager's command holds in a window).
#define DR_PLAIN_COMMAND_ACTIONS(X)  \
    X(kCmdFillColor, 504, FillColor) \
    X(kCmdBlocksDialog, 509, BlocksDialog)

// Every number is written out, so moving a row changes the order of the window's table but no id.
// Gaps are real: the terrain rows lie between 251 and 273 but leave out 255, 257, 258, 261, 262
// and 264, so a range test does not prove that a command exists. No constant is 0, so a zeroed id
// matches none of them. The int32_t base lets any 32-bit number be cast to the enum with its value
// kept, known or not, so a switch over ids needs a path for unknown ones. The constants are
// unscoped and must not clash with other global names.
enum DrPlainCommandId : int32_t {
// The dots swallow everything after the id, so one macro serves both the five-argument rows and
// the three-argument actions: the GRID row becomes kCmdGridSettings = 101 and the FillColor action
// becomes kCmdFillColor = 504. The action names are dropped by the preprocessor, so this header
// needs no declaration of Terrain, Undo or the dialogs, and a source that wants just the numbers
// can include it alone. An expansion that does use the action must have those names declared where
// it expands the list.
#define DR_PLAIN_COMMAND_ID(constant, id, ...) constant = id,
    // The lists can stand side by side because each expansion ends in its own comma; the last,
    // kCmdBlocksDialog = 509, leads on to the constant written by hand. A new row or action gets
    // its constant here without further edits. A repeated constant name fails to compile, but a
    // repeated number does not, since C++ lets two enumerators share a value. Check a new id
    // against both lists and against 1014, which fills part of the gap between 1012 and 1015 and
    // stands in neither list.
    DR_PLAIN_COMMAND_ROWS(DR_PLAIN_COMMAND_ID) DR_PLAIN_COMMAND_ACTIONS(DR_PLAIN_COMMAND_ID)
#undef DR_PLAIN_COMMAND_ID
    // The object snap switch (F3): the keys run it, no window holds a
    // command of its own for it.
    kCmdToggleObjectSnap = 1014,
};
