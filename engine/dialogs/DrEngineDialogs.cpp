/*
 * Connects the engine's dialogs to the layers beneath them at start-up. One call registers the
 * dialog templates, hands the linetype code its folder, and then writes function pointers into
 * hook objects held by the database, command and dialog layers, so those layers can open a dialog
 * or reach the scanner through a pointer. The entry table is copied, changed locally and stored
 * back in one assignment, while the database and scanner hooks are written in place. The
 * environment folders must be known before the call, because the engine folder is read during it.
 * A separate constant table lists template ids for callers that need to go through them.
 */
#include "dialogs/DrEngineDialogs.h"

#include "dialogs/frame/DrDialogsHooks.h"

#include "commands/framework/DrDialogEntries.h"
#include "commands/tools/DrTwain.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "dialogs/params/DrArcTextDialog.h"
#include "dialogs/params/DrArrayDialogs.h"
#include "dialogs/blocks/DrBlockDefinitionDialog.h"
#include "dialogs/blocks/DrBlocksDialog.h"
#include "dialogs/tables/DrColorDialog.h"
#include "dialogs/params/DrCoordinateDialogs.h"
#include "dialogs/tables/DrDimStyleDialogs.h"
#include "dialogs/frame/DrDrawingFileDialogs.h"
#include "dialogs/settings/DrDrawingInfoDialog.h"
#include "dialogs/images/DrImageDialogs.h"
#include "dialogs/images/DrImageManager.h"
#include "dialogs/tables/DrFillingDialogs.h"
#include "dialogs/tables/DrHatchDialogs.h"
#include "dialogs/blocks/DrInsertBlockDialog.h"
#include "dialogs/tables/DrLayersDialog.h"
#include "dialogs/tables/DrLayoutsDialog.h"
#include "dialogs/settings/DrOptionsDialog.h"
#include "dialogs/tables/DrLinetypesDialog.h"
#include "dialogs/tables/DrLoadLinetypesDialog.h"
#include "dialogs/tables/DrMlineStylesDialog.h"
#include "dialogs/tables/DrPickerDialogs.h"
#include "dialogs/tables/DrPointStylesDialog.h"
#include "dialogs/tables/DrStylePickers.h"
#include "dialogs/images/DrPrintDialog.h"
#include "dialogs/params/DrPolygonDialogs.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "dialogs/images/DrRasterExportDialog.h"
#include "dialogs/images/DrRasterModeDialog.h"
#include "dialogs/settings/DrPolarTrackingDialog.h"
#include "dialogs/settings/DrSelectionOptionsDialog.h"
#include "dialogs/settings/DrSnapDialogs.h"
#include "dialogs/params/DrSpiralDialog.h"
#include "dialogs/params/DrTextDialogs.h"
#include "dialogs/tables/DrTextStylesDialog.h"
#include "dialogs/params/DrTinTemplates.h"
#include "dialogs/settings/DrWindowSettingsDialogs.h"
#include "dialogs/blocks/DrXrefsDialog.h"
#include "environment/DrEnvFolders.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// This table is kept by hand: nothing here derives it from the registration calls below. A new
// template therefore needs an entry here as well as its registration, or code that walks the ids
// will pass over it. One registration call can stand for several ids; the blocks call, for
// instance, covers kBlocksTemplate, kDeleteBlockTemplate and kAddBlocksTemplate.
constexpr int kTemplateIds[] = {
    kInputTemplate, kRasterExportTemplate, kYesNoAllTemplate, kEditStringTemplate,
    kValueTemplate, kLayersTemplate, kSelectLinetypeTemplate, kSelectFontTemplate, kSelectColorTemplate, kXrefsTemplate,
    kTextStylesTemplate, kTextTemplate, kWindowTextTemplate, kBlocksTemplate, kDeleteBlockTemplate,
    kAddBlocksTemplate, kInsertBlockTemplate, kBlockDefinitionTemplate, kRasterModeTemplate,
    kRectArrayTemplate, kPolarArrayTemplate, kSpiralTemplate, kPolygonTemplate, kScaleBlockTemplate,
    kImageManagerTemplate, kInsertImageTemplate, kImagePositionTemplate, kImageResolutionTemplate,
    kArcTextTemplate, kDimStyleTemplate, kDimGeometryTemplate, kDimTextTemplate, kDimUnitsTemplate,
    kLinetypesTemplate, kLoadLinetypesTemplate, kHatchTemplate, kSelectHatchPatternTemplate,
    kHatchStylesTemplate, kFillStyleTemplate, kMlineStylesTemplate,
    kGridSnapTemplate, kOsnapTemplate, kSelectionOptionsTemplate,
    kPolarTrackingTemplate, kInputCoordsTemplate, kVertexParamsTemplate, kHatchLineTemplate,
    kKeyboardMoveTemplate, kMagnifierTemplate, kLineArrayTemplate,
    kSelectBlockTemplate, kSelectTextStyleTemplate, kPointTypeTemplate, kPointStylesTemplate, kLayoutsTemplate,
    kPageTemplate,
    kDrawingInfoTemplate, kOptionsTemplate, kPrintDialogTemplate,
    kTinPointTemplate, kTinPointFieldsTemplate, kTinPropsTemplate, kTinIsoTemplate, kTinFillTemplate,
};

}  // namespace

// The span refers to the constant array above, which has static storage, so the caller may keep it
// for the life of the program and has nothing to free. Its length comes from the array type and
// follows any entry added there.
std::span<const int> EngineDialogTemplateIds() { return kTemplateIds; }

// Runs in two stages: templates first, then the pointers that let other layers start the dialogs.
// A runner names its template by id when it opens the dialog, so a template has to be registered
// before its runner is first called. Keeping both stages in this one function means that a caller
// who finds an entry point filled in also finds the template behind it.
void RegisterEngineDialogs() {
    dlg::RegisterQuestionTemplates();
    dlg::RegisterRasterExportTemplate();
    dlg::RegisterLayersTemplate();
    dlg::RegisterPickerTemplates();
    dlg::RegisterColorTemplate();
    dlg::RegisterXrefsTemplate();
    dlg::RegisterTextStylesTemplate();
    dlg::RegisterTextTemplates();
    dlg::RegisterBlocksTemplates();
    dlg::RegisterInsertBlockTemplate();
    dlg::RegisterBlockDefinitionTemplate();
    dlg::RegisterRasterModeTemplate();
    dlg::RegisterImageDialogTemplates();
    dlg::RegisterArrayTemplates();
    dlg::RegisterSpiralTemplate();
    dlg::RegisterPolygonTemplates();
    dlg::RegisterImageManagerTemplate();
    dlg::RegisterArcTextTemplate();
    dlg::RegisterDrawingInfoTemplate();
    dlg::RegisterDimStyleTemplates();
    dlg::RegisterOptionsTemplate();
    dlg::RegisterLinetypesTemplate();
    dlg::RegisterLoadLinetypesTemplate();
    dlg::RegisterHatchTemplates();
    dlg::RegisterFillingTemplates();
    dlg::RegisterMlineStylesTemplate();
    dlg::RegisterStylePickerTemplates();
    dlg::RegisterPointStylesTemplate();
    dlg::RegisterLayoutTemplates();
    // This is the one step among the registrations that depends on outside state: it takes the
    // engine folder as EnvFolders() holds it at this moment. Folders set up after this call would
    // not reach the linetype code through here.
    dlg::InitLinetypeFile(EnvFolders().engine);
    dlg::RegisterSnapTemplates();
    dlg::RegisterSelectionOptionsTemplate();
    dlg::RegisterPolarTrackingTemplate();
    dlg::RegisterCoordinateTemplates();
    dlg::RegisterWindowSettingsTemplates();
    dlg::RegisterPrintTemplate();
    dlg::RegisterTinTemplates();
    // Gives the database code a way to ask about a block that already exists without including any
    // dialog header. The function remembers a "to all" answer between calls, and
    // dlg::BeginBlockCopyBatch clears that memory, so code starting a new run of copies should
    // call it first.
    DatabaseHooks().askReloadBlock = &dlg::AskReloadExistingBlock;

    // Entries of dialogs not built yet keep what they hold.
    DrDialogEntries entries = DialogEntries();
    // From here on the assignments change the local copy. Nothing reaches the command layer until
    // the whole structure is stored below, so an entry added after that store would be lost.
    entries.RunOpenDrawingDialog = dlg::RunOpenDrawingDialog;
    entries.RunSaveDrawingDialog = dlg::RunSaveDrawingDialog;
    entries.AskYesNoAll = dlg::AskYesNoAll;
    entries.RunInputDialog = dlg::RunInputDialog;
    entries.RunValueDialog = dlg::RunValueDialog;
    entries.RunEditStringDialog = dlg::RunEditStringDialog;
    entries.RunRasterExportDialog = dlg::RunRasterExportDialog;
    entries.RunLayersDialog = dlg::RunLayersDialog;
    entries.RunColorDialog = dlg::RunColorDialog;
    entries.RunXrefsDialog = dlg::RunXrefsDialog;
    entries.RunTextStylesDialog = dlg::RunTextStylesDialog;
    entries.RunTextDialog = dlg::RunTextDialog;
    entries.RunWindowTextDialog = dlg::RunWindowTextDialog;
    entries.RunBlocksDialog = dlg::RunBlocksDialog;
    entries.RunInsertBlockDialog = dlg::RunInsertBlockDialog;
    entries.RunBlockDefinitionDialog = dlg::RunBlockDefinitionDialog;
    entries.RunImageManager = dlg::RunImageManager;
    entries.AskImageFileName = dlg::AskImageFileName;
    entries.RunInsertImageDialog = dlg::RunInsertImageDialog;
    entries.RunImagePositionDialog = dlg::RunImagePositionDialog;
    entries.RunImageResolutionDialog = dlg::RunImageResolutionDialog;
    entries.RunDrawingInfoDialog = dlg::RunDrawingInfoDialog;
    entries.RunOptionsDialog = dlg::RunOptionsDialog;
    entries.RunPrintDialog = dlg::RunPrintDialog;
    entries.RunRectArrayDialog = dlg::RunRectArrayDialog;
    entries.RunPolarArrayDialog = dlg::RunPolarArrayDialog;
    entries.RunSpiralDialog = dlg::RunSpiralDialog;
    entries.RunPolygonDialog = dlg::RunPolygonDialog;
    entries.RunScaleBlockDialog = dlg::RunScaleBlockDialog;
    entries.RunArcTextDialog = dlg::RunArcTextDialog;
    entries.AskArcRadius = dlg::AskArcRadius;
    entries.RunDimStyleDialog = dlg::RunDimStyleDialog;
    entries.RunLinetypesDialog = dlg::RunLinetypesDialog;
    entries.RunHatchDialog = dlg::RunHatchDialog;
    entries.RunFillingsDialog = dlg::RunFillingsDialog;
    entries.RunMlineStylesDialog = dlg::RunMlineStylesDialog;
    entries.RunPointStylesDialog = dlg::RunPointStylesDialog;
    entries.RunLayoutsDialog = dlg::RunLayoutsDialog;
    entries.RunPageDialog = dlg::RunPageDialog;
    entries.RunSelectHatchPatternDialog = dlg::RunSelectHatchPatternDialog;
    entries.RunGridSnapDialog = dlg::RunGridSnapDialog;
    entries.RunOsnapDialog = dlg::RunOsnapDialog;
    entries.RunSelectionOptionsDialog = dlg::RunSelectionOptionsDialog;
    entries.RunPolarTrackingDialog = dlg::RunPolarTrackingDialog;
    entries.RunInputCoordsDialog = dlg::RunInputCoordsDialog;
    entries.RunVertexParamsDialog = dlg::RunVertexParamsDialog;
    entries.RunHatchLineDialog = dlg::RunHatchLineDialog;
    entries.RunKeyboardMoveDialog = dlg::RunKeyboardMoveDialog;
    entries.RunMagnifierDialog = dlg::RunMagnifierDialog;
    entries.RunLineArrayDialog = dlg::RunLineArrayDialog;
    // Stores the finished table in one assignment. Because the copy began with the present
    // entries, any entry not assigned above goes back with the value it had, instead of being
    // reset to null.
    CommandsHooks().dialogEntries = entries;
    // This is a reference, unlike the copied entry table, so the three assignments below take
    // effect in the hooks at once and need no store afterwards. They connect the dialogs to the
    // TWAIN functions of the command layer: one to acquire, one to process messages and one to
    // tell whether a source is open.
    DrImageScanner& scanner = DialogsHooks().imageScanner;
    scanner.acquire = &TwainAcquire;
    scanner.processMessage = &TwainProcessMessage;
    scanner.active = &TwainSourceOpen;
}
