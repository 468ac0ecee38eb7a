// The entity clipboard of a CAD window. Entities travel as a whole native
// drawing stream in the registered format "CF_DRAFTEL3" (the copied
// entities and their block marked); bare polylines arrive as point lists in
// "CF_DRPLINES", which the engine only reads. A paste is one undo group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/CGePoint.h"

class DrWindow;

// The clipboard block holds the stream and this many zero bytes after it.
constexpr size_t kClipboardSlack = 40;

// Copies the selection (cut: erases it afterwards); false without a
// selection or when the clipboard cannot take it.
bool CopyToClipboard(DrWindow& window, bool erase);
// True when the clipboard holds entities or polylines. Otherwise, while the
// clipboard-picture settings are on, a picture it holds is saved as the
// next numbered picture file (the answer stays false).
bool CanPaste(DrWindow& window);
// Pastes entities (preferred) or polylines into the current block and
// selects them; with a target the lower-left corner of what was pasted goes
// there. True when something was pasted.
bool PasteFromClipboard(DrWindow& window, const CGePoint* target);

// The polylines of a "CF_DRPLINES" block: false, with nothing in out, for a
// list that ends before its last polyline. Counts are checked against the
// bytes left before anything is allocated.
bool ReadClipboardPolylines(const uint8_t* data, size_t size, std::vector<std::vector<CGePoint>>& out);
