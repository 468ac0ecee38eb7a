// Registration of the text classes with the block reader.
#include "entities/text/DrDbArcText.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "entities/text/TextKit.h"

void RegisterTextEntities() {
    DrDbText::Register();
    DrDbTextWin::Register();
    DrDbArcText::Register();
    DrDbMText::Register();
    InstallTextPointLabelPainter();
}
