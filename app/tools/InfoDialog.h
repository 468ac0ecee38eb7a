// The information dialog of the tools' help pages: the information icon, the
// body text and a highlighted closing note beside it, and OK below.
#pragma once

#include <string>

#include "ui/quickdialog.h"

// The dialog's items for a title, body and note (UTF-8).
os::quick::Dialog MakeInfoDialogPage(const std::string& title, const std::string& body, const std::string& note);

// Shows that dialog modally over the active window; returns when OK closes it.
void BuildInfoDialogPage(const std::string& title, const std::string& body, const std::string& note);
