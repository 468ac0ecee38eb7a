#include "ApiTestSupport.h"

extern "C" int RunCApiTest(void);

TEST_F(ApiTest, CallsFromC) { EXPECT_EQ(RunCApiTest(), 0); }
