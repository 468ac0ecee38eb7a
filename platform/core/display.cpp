// Whether the program can reach the display it would show its windows on.

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "core/screen.h"

namespace os {

namespace {

// Opens a connection to the X server `name` through libxcb, loaded at run
// time as the Qt back-end's own platform plug-in loads it. Unknown (true)
// when the library is not there: Qt then reports for itself.
bool XServerAnswers(const std::string& name) {
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return true;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool answers = true;
  if (connect && hasError && disconnect) {
    void* connection = connect(name.c_str(), nullptr);
    answers = connection && hasError(connection) == 0;
    if (connection) disconnect(connection);
  }
  dlclose(xcb);
  return answers;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

std::string DisplayProblem() {
  const std::string platform = Env("QT_QPA_PLATFORM");
  if (!platform.empty() && platform.rfind("xcb", 0) != 0) return {};
  const std::string display = Env("DISPLAY");
  if (display.empty()) {
    if (platform.empty() && !Env("WAYLAND_DISPLAY").empty()) return {};
    return "no display is set (DISPLAY is empty)";
  }
  if (!XServerAnswers(display)) return "the X display \"" + display + "\" cannot be opened";
  return {};
}

}  // namespace os
