// Shared set-up of the API tests: every test starts from the engine's
// globals as a fresh library has them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiGeneral.h"
#include "api/DrApiHooks.h"
#include "database/undo/DrEvents.h"
#include "database/props/DrPropSlots.h"

// The engine's configuration folder is made beneath the per-user one: the
// tests give it a folder of their own.
inline const bool g_testConfigHome = [] {
    static char pattern[] = "/tmp/api_tests_config_XXXXXX";
    if (mkdtemp(pattern)) setenv("XDG_CONFIG_HOME", pattern, 1);
    return true;
}();

inline std::u16string ResultText() { return PropSlots().stringValue; }

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetEventRecords();
        DrApiError::SetCode(0);
        DrApiError::ClearCustomText();
        PropSlots().Clear();
        ValueBoxText().clear();
        ApiHooks() = DrApiHooks{};
        drGetStr(-1);
    }
};
