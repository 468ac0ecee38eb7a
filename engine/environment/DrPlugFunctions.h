// The exported plug-in option functions. Options reach enabled and disabled
// interfaces alike; a plug-in is named by its library's file name without
// extension ("Plugin_DXF"), ignoring case. None touches the error code.
#pragma once

#include <cstdint>

#define DR_PLUG_EXPORT extern "C" __attribute__((visibility("default")))

// The plug-in's DrPlug_SetOption(option, value, flag != 0); 0 when there is
// no such plug-in, it has no options dialog, or it lacks the entry point.
DR_PLUG_EXPORT int32_t drPlugSetOption(const char16_t* plugin, const char16_t* option, const char16_t* value,
                                       int32_t flag);
// The option's value in the string-result buffer (its first 256 units
// cleared first); "" (not the buffer) when there is no such plug-in.
DR_PLUG_EXPORT const char16_t* drPlugGetOption(const char16_t* plugin, const char16_t* option);
// As drPlugGetOption; 1 when the plug-in exists, else 0.
DR_PLUG_EXPORT int32_t drPlugGetOption2(const char16_t* plugin, const char16_t* option);
