/*
 * Finds built-in texts by key in a map built on first use, and hooks that lookup into the commands
 * framework.
 */
#include "environment/DrBuiltInText.h"

#include <string_view>
#include <unordered_map>

#include "commands/framework/DrCommandText.h"
#include "environment/DrDefaultStringTable.h"
#include "commands/framework/DrCommandsHooks.h"

const char16_t* FindBuiltInText(const char16_t* key) {
    static const std::unordered_map<std::u16string_view, const char16_t*> texts = [] {
        std::unordered_map<std::u16string_view, const char16_t*> map;
        // For a repeated key emplace keeps the first text; the map refers to the table's strings.
        for (const DrDefaultString& s : kDefaultStrings) map.emplace(s.key, s.text);
        return map;
    }();
    if (!key) return nullptr;
    const auto it = texts.find(key);
    return it == texts.end() ? nullptr : it->second;
}

void RegisterBuiltInTexts() { CommandsHooks().builtInText = &FindBuiltInText; }
