/*
 * Passes a host's option calls to a plug-in found by file name, looking up the entry point on each
 * call. Both getters go through GetOption and differ only in what they return.
 */
#include "environment/DrPlugFunctions.h"

#include <algorithm>

#include "environment/DrPlugHost.h"
#include "environment/DrPlugin.h"
#include "environment/DrStringResult.h"

namespace {

constexpr size_t kClearedUnits = 256;

// Clears the head of the result buffer and asks the plug-in for the option;
// null when there is no such plug-in.
const char16_t* GetOption(const char16_t* plugin, const char16_t* option) {
    char16_t* buffer = GetStringResultBuffer();
    // Cleared before the lookup, so the result of an earlier call is lost even when the plug-in
    // isn't found.
    std::fill(buffer, buffer + kClearedUnits, u'\0');
    const DrPlugin* p = PlugHost().FindByFileName(plugin);
    if (!p) return nullptr;
    // A plug-in without options or without the entry point still counts as found and gives the
    // cleared buffer.
    if (p->hasOptions) {
        if (auto get = p->Entry<drplug::GetOptionFn>("DrPlug_GetOption")) {
            get(option ? option : u"", buffer);
            // Ends the text within the buffer even if the plug-in filled it completely.
            buffer[kStringResultCapacity - 1] = u'\0';
        }
    }
    return buffer;
}

}  // namespace

int32_t drPlugSetOption(const char16_t* plugin, const char16_t* option, const char16_t* value, int32_t flag) {
    const DrPlugin* p = PlugHost().FindByFileName(plugin);
    if (!p || !p->hasOptions) return 0;
    auto set = p->Entry<drplug::SetOptionFn>("DrPlug_SetOption");
    return set ? set(option ? option : u"", value ? value : u"", flag != 0) : 0;
}

const char16_t* drPlugGetOption(const char16_t* plugin, const char16_t* option) {
    const char16_t* value = GetOption(plugin, option);
    return value ? value : u"";
}

int32_t drPlugGetOption2(const char16_t* plugin, const char16_t* option) {
    return GetOption(plugin, option) ? 1 : 0;
}
