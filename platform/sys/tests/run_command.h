// Runs a shell command of a test (pdfinfo, pdftoppm, ...) and returns what
// it printed on standard output.
#pragma once

#include <cstdio>
#include <string>

namespace os::testing {

inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace os::testing
