#include "environment/DrStringResult.h"

const char16_t* CopyToStringResult(const char16_t* text) { return CopyToStringSlot(text); }

char16_t* GetStringResultBuffer() { return StringSlot(); }
