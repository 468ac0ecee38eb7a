// A scanned picture as the scanner binding hands it to a window: the
// message WM_USER + 1 with wParam pointing at one of these (0 when a
// transfer brought nothing). The window owns it from then on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

struct DrScannedPicture {
    uint8_t* bytes = nullptr;  // a packed DIB, allocated with new[]
    size_t size = 0;
};
inline constexpr os::UINT kScannedPictureMessage = 0x0400 + 1;
