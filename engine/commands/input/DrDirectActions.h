// The direct edit actions of the context menus (items 32121-32193): each acts
// at once on the menu target the builder stored (DrContextMenus.h), and each
// change of the drawing is one undo group that records it.
#pragma once

#include <cstdint>

class DrWindow;

// The grip-edit command's number; its mode is the menu item (32151 extend,
// 32152 rotate).
inline constexpr int32_t kCmdGripEdit = 29999;

// Carries out item id on the menu target. Always clears the swallow-next-
// click flag and answers false, so the window offers the id to
// ExecuteCommand afterwards as well.
bool OnPopupCommand(DrWindow& window, int32_t id);

// The remembered values of the fillet and the total-radius prompts.
double& RememberedFilletRadius();
double& RememberedTotalRadius();
