// The influence-area tool's help pages, topics 20 (general steps), 21
// (table input), 22 (DXF input) and 23 (picture input).
#pragma once

#include <string>

struct InflAreaHelpTopic {
    const char* title;
    const char* body;
};

// The texts of a topic; null outside 20-23.
const InflAreaHelpTopic* FindInfluenceAreaHelp(int topic);

// The footer of every page.
inline constexpr char kInflAreaHelpNote[] = "Finally, Click DrawA";

// Shows the topic's page and returns when it is closed; any other topic shows
// nothing. Always 1.
int ShowInfluenceAreaHelp(int topic);
