// The engine dialogs' start-up: registers every dialog template under its id
// and fills the command framework's dialog entry points with the runners, so
// the layers below reach the dialogs without including them.
#pragma once

#include <span>

void RegisterEngineDialogs();

// The ids of the templates RegisterEngineDialogs registers.
std::span<const int> EngineDialogTemplateIds();
