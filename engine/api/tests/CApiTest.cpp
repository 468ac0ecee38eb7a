/*
 * Runs two test functions of C linkage as cases of the fixture, each passing when it returns 0.
 */
#include "ApiTestSupport.h"
#include "entities/EntityClasses.h"
#include "environment/DrMruList.h"

extern "C" int RunCApiTest(void);
extern "C" int RunCApiPropsTest(void);

TEST_F(ApiTest, CallsFromC) { EXPECT_EQ(RunCApiTest(), 0); }

TEST_F(ApiTest, NamedPropertiesAndRecentFilesFromC) {
    RegisterEntityClasses();
    MruList().Reset();
    EXPECT_EQ(RunCApiPropsTest(), 0);
    MruList().Reset();
}
