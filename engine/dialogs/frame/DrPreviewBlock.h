// The temporary block a dialog shows in its preview window: an ordinary
// block of the user's drawing, made when the dialog opens and removed when
// it closes. It carries a name that starts with a control character, which
// no typed name holds; should a block of that name exist all the same (read
// from a file), a number is added until the name is free. The dialog keeps
// the block by pointer and removes only that block, so a user block is never
// filled or deleted by a preview. The preview is no change of the user's:
// removing the block gives the drawing back the modified mark it had when
// the block was made (the dialogs that show one are modal, so nothing else
// changes the drawing's entities meanwhile).
#pragma once

class DrDbBlock;
class DrDrawing;

class DrPreviewBlock {
public:
    DrPreviewBlock() = default;
    ~DrPreviewBlock() { Remove(); }
    DrPreviewBlock(const DrPreviewBlock&) = delete;
    DrPreviewBlock& operator=(const DrPreviewBlock&) = delete;

    // A new block named "\x01<label>" (or a numbered form) in the drawing;
    // the previous one is removed first. Null when none can be made.
    DrDbBlock* Make(DrDrawing* drawing, const char16_t* label);
    // Removes the block made (with its entities), if any.
    void Remove();
    DrDbBlock* Get() const { return m_block; }

private:
    DrDrawing* m_drawing = nullptr;
    DrDbBlock* m_block = nullptr;
    bool m_wasModified = false;
};
