// The folder part of a file path, for the tools' file dialogs.
#pragma once

// The path up to and including its last '\' or '/' past the first character;
// empty for a path without one (a bare name, "\x"), an empty or null path.
// The result stays valid until the next call; paths of any length work.
const char16_t* GetFileFolder(const char16_t* path);
