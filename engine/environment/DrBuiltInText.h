// The built-in English text of a UI string key, for the commands' checked
// formats (a translated text is used as a format only with the built-in
// text's conversions).
#pragma once

// The built-in text of key, or null for a key the engine does not define.
const char16_t* FindBuiltInText(const char16_t* key);

// Installs FindBuiltInText as the commands layer's lookup (part of the
// environment's start-up).
void RegisterBuiltInTexts();
