// The engine dialogs' start-up: registers every dialog template under its id
// and fills the command framework's dialog entry points with the runners, so
// the layers below reach the dialogs without including them.
#pragma once

void RegisterEngineDialogs();
