// The family icons of the steel-section browser: one image list per
// catalogue the browser loads, image j the outline of a typical section of
// family j, rendered through the browser's own section model.
#pragma once

#include <array>

#include "ui/imagelist.h"

class SectionModel;

// Index: the browser's catalogue entry: 0 AISC v15.0 US customary (code 0),
// 1 AISC v15.0 metric (36), 2 Canadian (33). The browser keeps them.
inline constexpr int kSectionIconListCount = 3;
using SectionIconLists = std::array<os::HIMAGELIST, kSectionIconListCount>;

// The section a family's icon shows: section 4 of the W shapes (5 of the
// AISC M shapes), else the first.
int RepresentativeSection(int standard, int family);

// Makes the three lists anew and returns them. Leaves the
// model with `fitToIconBox` set and the last family rendered loaded. A
// picture that cannot be made ends its list there, so no row ever shows
// another family's outline.
SectionIconLists BuildSectionIconLists(SectionModel& model);
