// The colour table of a DIB, by the one rule every DIB path uses: the
// transfers, bitmap creation, and the packed pictures of resources and the
// clipboard.
#pragma once

#include "gdi/gdi.h"

namespace os {

// After the info header come the three masks of BI_BITFIELDS, then a colour
// table of biClrUsed entries, at most 256; without biClrUsed a 1-, 4- or
// 8-bit picture has 2^bits entries and a deeper one none. The pixels of a
// 1-, 4- or 8-bit picture index at most 2^bits of them.
struct DibColorTable {
  DWORD masks = 0;    // 3 with BI_BITFIELDS
  DWORD entries = 0;  // RGBQUADs after the masks
  DWORD indexed = 0;  // entries the pixels can use
  DWORD Bytes() const { return 4 * (masks + entries); }
};
DibColorTable GetDibColorTable(const BITMAPINFOHEADER& header);

}  // namespace os
