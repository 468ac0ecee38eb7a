// Texts and temporary entities of commands: the two helpers every command
// uses.
//
// Language texts come from files a user can edit, so a translated text is
// used as a format only when its conversions are those of the built-in
// text of its key; otherwise the built-in text is the format. The built-in
// texts belong to the environment, which installs their lookup at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

class DrDbBlock;
class DrDbEntity;

// The built-in text of a UI string key, or null (installed by the
// environment; null until then).
using DrBuiltInTextLookup = const char16_t* (*)(const char16_t* key);
const char16_t* GetBuiltInText(const char16_t* key);

// The format a key's text may be used as: its localised text when the
// conversions match the built-in text's, else the built-in text. A key
// without a built-in text gives null (it is shown, never formatted).
const char16_t* GetCheckedFormat(const char16_t* key);

// Formats the localised text of key with the arguments (through
// GetCheckedFormat); a key without a built-in text is copied unformatted.
// Returns the units written.
int FormatLangText(char16_t* out, size_t capacity, const char16_t* key, ...);

// Takes a command's temporary entity out of its block by identity: when it
// is still in the block it is unselected and destroyed, and its id is given
// back to the drawing only when it holds the drawing's latest id. Returns
// the drawing's next id afterwards (0 without a drawing); false entity or
// block does nothing.
uint64_t DropTempEntity(DrDbBlock* block, DrDbEntity* entity);
