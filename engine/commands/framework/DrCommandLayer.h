// The commands layer's start-up: the CAD window's message handler, command
// ending and selection clearing, and the table of built-in commands every
// new window builds its command objects from.
#pragma once

void RegisterCommandLayer();
