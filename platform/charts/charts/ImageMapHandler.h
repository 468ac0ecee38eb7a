// Hot spots of a chart picture from an image-map text: one
// <area shape="rect" coords="left,top,right,bottom" name="value" ...> element
// per hot spot (other shapes are skipped). Hot spots are numbered from 1 in
// the order of the text; 0 is none.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace charts {

class ImageMapHandler {
public:
    explicit ImageMapHandler(const std::string& imageMap);
    // The hot spot under the point (the first that holds it), 0 for none;
    // it becomes the current hot spot.
    int getHotSpot(int x, int y);
    // An attribute of the current hot spot; empty when it has none.
    std::string getValue(const std::string& key) const;
    int count() const { return int(areas_.size()); }

private:
    struct Area {
        int left, top, right, bottom;
        std::map<std::string, std::string> attributes;
    };
    std::vector<Area> areas_;
    int current_ = 0;
};

}  // namespace charts
