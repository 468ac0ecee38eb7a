#include "ResourceKey.h"

std::string BuiltInResourcePassPhrase() { return FERRO_RESOURCE_PASS_PHRASE; }
