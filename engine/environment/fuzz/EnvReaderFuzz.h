// Fuzz entry points of the environment's file readers. Each writes the input
// to a scratch file in the temporary folder and reads it back.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzSettingsReader(const uint8_t* data, size_t size);
int FuzzLanguageReader(const uint8_t* data, size_t size);
int FuzzRecentFilesReader(const uint8_t* data, size_t size);
// The marker reader of plug-in libraries (the file's dynamic symbol table).
int FuzzPluginMarkerReader(const uint8_t* data, size_t size);
int FuzzNativePreviewReader(const uint8_t* data, size_t size);
int FuzzFontMapReader(const uint8_t* data, size_t size);
int FuzzPluginStateReader(const uint8_t* data, size_t size);
