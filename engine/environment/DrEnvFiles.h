// Writing an environment file whole: the bytes go into a new file beside it
// (support/IoFile.h's FileReplacement), which then replaces the file, so a failed write never leaves half a file. An
// old file that was not read as text is kept as "<path>.bad".
#pragma once

#include <string>
#include <string_view>

#include "base/Win32Files.h"  // BeginReplacement

bool ReplaceFileContents(const std::u16string& path, std::string_view bytes);
