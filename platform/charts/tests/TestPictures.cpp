// Pictures of the chart tests, written as PNG files for people to look at.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "TestPictures.h"

namespace charts::testing {

// Unpacks every 0xRRGGBB value into three bytes in the order red, green, blue: 0xFF8000 becomes
// FF, 80, 00 and the top byte is dropped. px must hold w * h pixels, because the writer reads h
// rows of w * 3 bytes.
void SavePixels(const std::vector<std::uint32_t>& px, int w, int h, const std::string& name) {
    std::vector<std::uint8_t> rgb(px.size() * 3);
    for (std::size_t i = 0; i < px.size(); ++i) {
        rgb[i * 3] = std::uint8_t(px[i] >> 16);
        rgb[i * 3 + 1] = std::uint8_t(px[i] >> 8);
        rgb[i * 3 + 2] = std::uint8_t(px[i]);
    }
    const std::string path = std::string(FERRO_CHARTS_PICTURE_DIR) + "/" + name + ".png";
    stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
}

void SavePicture(BaseChart& chart, const std::string& name) {
    SavePixels(chart.makePixels(), chart.getWidth(), chart.getHeight(), name);
}

}  // namespace charts::testing
