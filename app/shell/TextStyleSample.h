// The sheet of named-colour swatches (key C of the CAD window): one
// labelled cell per colour-table entry, 6 to a row, and eight text styles.
#pragma once

#include "DraftelCore.h"

inline constexpr int kSampleRows = 186;
inline constexpr int kSampleColumns = 6;

// The eight fonts of the sample's text styles, the first one current.
inline constexpr const char16_t* kSampleFonts[] = {u"dim",     u"italic",          u"scripts", u"timesou",
                                                   u"gothicg", u"Times New Roman", u"Arial",   u"Courier New"};
// How many of them are the engine's stroke fonts (the rest are system fonts).
inline constexpr int kSampleStrokeFonts = 5;

void DrawTextStyleSample(DrHandle window);
