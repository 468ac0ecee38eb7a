// Dialog units from the font a dialog shows: the dialog layer lays templates
// out with them, and the dialog-layout kit and the message box measure their
// texts into them.
#pragma once

#include <string>

#include "core/types.h"

namespace os {

// The font a template's dialog shows: its face at its point size (96 dots
// per inch). The caller deletes it.
HFONT CreateDialogFont(const std::u16string& face, int pointSize);
// The base units of a font, as the templates' dialog units assume them: the
// average width of the 52 letters A-Z and a-z, rounded, across and the
// character cell's height down. A dialog unit is base x / 4 pixels across and
// base y / 8 pixels down.
Size DialogFontUnits(HFONT font);
// The base units of a template's font (DialogFontUnits of CreateDialogFont).
Size DialogTemplateUnits(const std::u16string& face, int pointSize);

}  // namespace os
