// Seeded creators of the text classes: a new text joins the block with the
// drawing's current text style and that style's settings, unreported (the
// caller sets the rest and reports the finished entity). The block's typed
// text creators and the text commands hand these out.
#pragma once

class DrDbArcText;
class DrDbBlock;
class DrDbMText;
class DrDbText;
class DrDbTextWin;

// Style, height, width factor, obliquing, mirror flags, rotation, alignment.
DrDbText* NewTextIn(DrDbBlock* block);
// Style, height, width factor, rotation and alignment (0 to 8).
DrDbTextWin* NewTextWinIn(DrDbBlock* block);
// Style, height and width factor; regenerated.
DrDbArcText* NewArcTextIn(DrDbBlock* block);
// Style, height, width factor, obliquing, rotation, alignment, line space
// factor, character spacing and mirror (the style's backward flag).
DrDbMText* NewMTextIn(DrDbBlock* block);
