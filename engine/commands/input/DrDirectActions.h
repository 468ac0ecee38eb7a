// The direct edit actions of the context menus (items 32121-32193): each acts
// at once on the menu target the builder stored (DrContextMenus.h), and each
// change of the drawing is one undo group that records it.
#pragma once

#include <cstdint>

class DrWindow;

// The numbers of the context menus' items: every item of the window's menus
// lies in this range and is offered to OnPopupCommand first.
inline constexpr int32_t kFirstMenuItem = 32101;
inline constexpr int32_t kLastMenuItem = 32199;
// The colour item: the colour command when the window has one.
inline constexpr int32_t kMenuItemColor = 32201;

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
