// BuildSectionIconLists: every family of the three catalogues loaded with
// its representative section, fitted into the icon box and rendered.
#include "tools/browser/SectionIcons.h"

#include "gdi/gdi.h"
#include "sections/loader/SectionCatalogue.h"
#include "tools/browser/SectionModel.h"

namespace {
constexpr int kIconStandards[kSectionIconListCount] = {kSectionStandardAisc15Us, kSectionStandardAisc15Metric,
                                                       kSectionStandardCisc};
}  // namespace

int RepresentativeSection(int standard, int family) {
    if (family == 0) return 4;
    const bool aisc = standard != kSectionStandardCisc;
    return aisc && family == 1 ? 5 : 0;
}

SectionIconLists BuildSectionIconLists(SectionModel& model) {
    SectionIconLists lists{};
    model.fitToIconBox = true;
    SectionCatalogue scratch;
    for (int i = 0; i < kSectionIconListCount; ++i) {
        model.standardCode = kIconStandards[i];
        CopySectionTablesAisc15Us(0, scratch);
        model.familyCount = scratch.familyCount;
        const os::HIMAGELIST list =
            os::ImageList_Create(model.iconWidth, model.iconHeight, os::ILC_COLOR32, scratch.familyCount, 1);
        // LoadFamily sets the catalogue's own family count: the Canadian list
        // gets all 21 families.
        for (int j = 0; j < model.familyCount; ++j) {
            model.standardCode = kIconStandards[i];
            model.familyIndex = j;
            model.sectionIndex = RepresentativeSection(kIconStandards[i], j);
            model.LoadFamily();
            const os::HBITMAP picture = model.RenderOutlineBitmap();
            if (!picture) break;
            os::ImageList_Add(list, picture, nullptr);
            os::DeleteObject(picture);
        }
        lists[static_cast<std::size_t>(i)] = list;
    }
    return lists;
}
