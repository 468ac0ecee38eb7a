// The exported functions of the UI string table: read, add and replace
// texts, and write or read the whole table as a language file. Texts come
// back through the string-result buffer. A null key, text or name counts as
// the empty text.
#pragma once

#include <cstdint>

#define DR_STR_EXPORT extern "C" __attribute__((visibility("default")))

DR_STR_EXPORT const char16_t* drStrGet(const char16_t* key);
// Appends a pair; always 1. An earlier pair of the key stays in force.
DR_STR_EXPORT int32_t drStrAdd(const char16_t* key, const char16_t* text);
// Replaces the text of the key's first pair; 0 and error code 2 when no pair
// has the key.
DR_STR_EXPORT int32_t drStrSet(const char16_t* key, const char16_t* text);
// A name with a backslash is used as it stands, any other name is joined to
// the string-table folder. Save sets the language name first (even when the
// save then fails); load replaces the texts of known keys and returns 1 when
// the end marker was reached.
DR_STR_EXPORT int32_t drStrFileSave(const char16_t* fileName, const char16_t* languageName);
DR_STR_EXPORT int32_t drStrFileLoad(const char16_t* fileName);

// The error code drStrSet reports ("String tag is not found").
constexpr int32_t kStrErrorTagNotFound = 2;
// Where drStrSet reports its error: the API's last-error code, installed at
// start-up. Without a sink the error is dropped.
void SetStringErrorSink(void (*sink)(int32_t code));
