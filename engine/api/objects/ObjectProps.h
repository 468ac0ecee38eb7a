// The property handlers of the engine's smaller objects: the docked panels,
// the extended-data builder, status bars, fonts, multipolygons, grid
// transforms, road-plan vertices and terrain triangles. Installed into the
// dispatcher's range table at start-up.
#pragma once

void RegisterObjectProps();
// The command-line window of a handle for drWndSetCmdwin.
void RegisterPanelHooks();

// Handlers of the panels (11001-11003) and the extended-data builder
// (10901-10907), for the table.
bool PanelPropGet(void* handle, int id, int kind);
bool PanelPropPut(void* handle, int id, int kind);
bool XDataPropGet(void* handle, int id, int kind);
bool XDataPropPut(void* handle, int id, int kind);
