// Image-map texts read into rectangles with attributes.
#include "charts/ImageMapHandler.h"
#include "support/CNumbers.h"

#include <cstdio>

namespace charts {

namespace {
constexpr std::size_t kMaxAreas = 100000;
constexpr std::size_t kMaxText = 1 << 24;
}  // namespace

ImageMapHandler::ImageMapHandler(const std::string& imageMap) {
    const std::string text = imageMap.substr(0, kMaxText);
    for (std::size_t at = text.find("<area"); at != std::string::npos && areas_.size() < kMaxAreas;
         at = text.find("<area", at + 5)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        Area a{0, 0, 0, 0, {}};
        // name="value" pairs.
        for (std::size_t p = at + 5; p < end;) {
            const std::size_t eq = text.find("=\"", p);
            if (eq == std::string::npos || eq >= end) break;
            const std::size_t close = text.find('"', eq + 2);
            if (close == std::string::npos || close > end) break;
            std::size_t nameStart = text.find_last_of(" \t\r\n", eq);
            nameStart = nameStart == std::string::npos || nameStart < p ? p : nameStart + 1;
            a.attributes[text.substr(nameStart, eq - nameStart)] = text.substr(eq + 2, close - eq - 2);
            p = close + 1;
        }
        const auto shape = a.attributes.find("shape");
        const auto coords = a.attributes.find("coords");
        if (shape == a.attributes.end() || shape->second != "rect" || coords == a.attributes.end()) continue;
        if (CScan(coords->second.c_str(), "%d,%d,%d,%d", &a.left, &a.top, &a.right, &a.bottom) != 4) continue;
        areas_.push_back(std::move(a));
    }
}

int ImageMapHandler::getHotSpot(int x, int y) {
    current_ = 0;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        const Area& a = areas_[i];
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) {
            current_ = int(i) + 1;
            break;
        }
    }
    return current_;
}

std::string ImageMapHandler::getValue(const std::string& key) const {
    if (current_ <= 0) return {};
    const auto& attrs = areas_[std::size_t(current_ - 1)].attributes;
    const auto it = attrs.find(key);
    return it == attrs.end() ? std::string() : it->second;
}

}  // namespace charts
