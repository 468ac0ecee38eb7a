// Fuzz entry points of the environment's file readers. Each writes the input
// to a scratch file in the temporary folder and reads it back.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzSettingsReader(const uint8_t* data, size_t size);
int FuzzLanguageReader(const uint8_t* data, size_t size);
