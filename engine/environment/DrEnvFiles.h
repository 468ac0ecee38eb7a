// Writing an environment file whole: the bytes go into "<path>.tmp", which
// then replaces the file, so a failed write never leaves half a file.
#pragma once

#include <string>
#include <string_view>

bool ReplaceFileContents(const std::u16string& path, std::string_view bytes);

// The temporary file a writer fills before CommitTemporaryFile renames it
// over path; on failure the temporary file is removed.
std::u16string TemporaryFileOf(const std::u16string& path);
bool CommitTemporaryFile(const std::u16string& path, bool written);
