// The block manager (template 1937, with its delete question 1939) and the
// select-blocks dialog that adds blocks from another drawing file (template
// 1938), with the question whether an existing block is redefined.
#pragma once

#include <cstdint>

#include "core/types.h"

class DrDbBlock;
class DrWindow;

inline constexpr int kBlocksTemplate = 1937;
inline constexpr int kDeleteBlockTemplate = 1939;
inline constexpr int kAddBlocksTemplate = 1938;
inline constexpr int32_t kBlocksInsert = 216;

namespace dlg {

// 0 closed, 1 a block chosen for editing (the window edits it), 216 a block
// chosen for insertion (the block table's current block). With an owner
// (the insert dialog) Edit and Insert are disabled.
int32_t RunBlocksDialog(DrWindow* window, os::HWND owner);

// Adds blocks of a drawing file chosen by the user to the block manager's
// drawing; the last block added becomes the manager's current block.
void RunAddBlocksFromFileDialog(os::HWND owner);

// The redefine question over the yes/no/all question. "Yes to All" and "No
// to All" hold until the next BeginBlockCopyBatch.
bool AskReloadExistingBlock(void* owner, const char16_t* blockName);
// One copy of blocks (one select-blocks copy, one API call) starts: the
// answers for all are forgotten.
void BeginBlockCopyBatch();

void ResetBlocksDialogState();
void RegisterBlocksTemplates();

}  // namespace dlg
