// The engine's last-error state as the API keeps it: the code, the custom
// error text that takes the code's place in drGetErrorStr while it is not
// empty, and the texts of the codes.
#pragma once

#include <cstddef>
#include <cstdint>

class DrApiError {
public:
    static constexpr size_t kCustomCapacity = 320;
    static constexpr size_t kTextCapacity = 256;

    static int32_t Code();
    static void SetCode(int32_t code);
    // The code's own text; "" for 0 and codes without one.
    static const char16_t* CodeText(int32_t code);

    static const char16_t* CustomText();
    // Copies at most 319 units; a text of several lines is first fitted to
    // the 254 units of drGetErrorStr, its longest line shortened in the
    // middle (ShortenLongestLine). Null clears.
    static void SetCustomText(const char16_t* text);
    // Zeroes the whole custom buffer.
    static void ClearCustomText();

    // Builds the error text (custom text cut to 254 units, else the code's
    // text) into the error-text buffer and returns it.
    static const char16_t* BuildText();
};
