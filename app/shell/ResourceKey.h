// The pass phrase of the resource data files' cipher: a setting of the build
// (FERRO_RESOURCE_PASS_PHRASE), compiled into this one place. Ferrolux.ini
// may give another under the key RESOURCE_PASS_PHRASE.
#pragma once

#include <string>

inline constexpr char16_t kPassPhraseKey[] = u"RESOURCE_PASS_PHRASE";

std::string BuiltInResourcePassPhrase();
