// The engine-wide display options through their property ids.
#include <string>

#include <gtest/gtest.h>

#include "database/props/DrPropValue.h"
#include "database/tests/DatabaseTestSupport.h"
#include "view/DrViewOptions.h"

// The options are shared by the whole process, so they are reset before the checks and again at
// the end to keep these values out of other tests.
TEST(ViewOptions, PropertiesKeepTheirRanges) {
    ResetViewOptions();
    DrViewOptions& o = ViewOptions();
    DrPropValue v;
    struct Case {
        int id;
        double value;
        bool taken;
    };
    // A refused value leaves the field alone, which is why two defaults, 6 and 3, are checked
    // below. The 1e300 fits no int, so it has to be refused before any conversion.
    const Case cases[] = {{37, 9, false}, {37, 100, true}, {228, 16, false}, {229, 1, true},
                          {400, 21, false}, {400, 1e300, false}, {191, 0x123456, true}, {999, 1, false}};
    for (const Case& c : cases) {
        v.doubleValue = c.value;
        EXPECT_EQ(o.SetPropValue(c.id, AsPut(v, kPropDouble)), c.taken) << c.id << " " << c.value;
    }
    EXPECT_EQ(o.watermarkHeight, 100);
    EXPECT_EQ(o.apertureSize, 1);
    EXPECT_EQ(o.snapMarkerSize, 6);
    EXPECT_EQ(o.dragThreshold, 3);
    ASSERT_TRUE(o.GetPropValue(191, v));
    EXPECT_EQ(v.intValue, 0x123456);

    // Of 40 characters 31 are kept, and the text still ends with its terminator.
    const std::u16string text(40, u'w');
    v.SetString(text.c_str());
    ASSERT_TRUE(o.SetPropValue(36, AsPut(v, kPropString)));
    EXPECT_EQ(std::u16string(o.watermarkText), std::u16string(31, u'w'));
    v.boolValue = false;
    ASSERT_TRUE(o.SetPropValue(403, AsPut(v, kPropBool)));
    EXPECT_FALSE(o.panUnfilledMpgons);
    ResetViewOptions();
    EXPECT_TRUE(ViewOptions().panUnfilledMpgons);
}
