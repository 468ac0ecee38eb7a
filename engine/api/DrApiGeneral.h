// State of the API's general functions that engine-wide properties also
// reach: the remembered text of the one-value box and the result-string list.
#pragma once

#include <string>
#include <vector>

// The text the one-value box starts with: that of the last confirmed box.
std::u16string& ValueBoxText();

// The result strings drGetStr walks, and its position in them.
struct DrResultStrings {
    std::vector<std::u16string> strings;
    size_t next = 0;
};
DrResultStrings& ResultStrings();
