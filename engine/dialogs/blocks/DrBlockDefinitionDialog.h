// The block definition dialog (template 1935): the name, base point,
// objects mode and description of a block made from the selection, with a
// preview of the selected entities.
#pragma once

#include <cstdint>

struct DrMakeBlockParams;
class DrWindow;

inline constexpr int kBlockDefinitionTemplate = 1935;
inline constexpr int32_t kBlockDefinitionPick = 2;

namespace dlg {

// 1 OK, 2 pick the base point, 0 Cancel or the close box.
int32_t RunBlockDefinitionDialog(DrWindow* window, DrMakeBlockParams* params);

void ResetBlockDefinitionDialogState();
void RegisterBlockDefinitionTemplate();

}  // namespace dlg
