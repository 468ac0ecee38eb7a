// Demonstration data of the contour and surface charts: whole-number axes
// and z over their grid, row by row for each y with x fastest.
#pragma once

#include <vector>

inline std::vector<double> IntegerRange(int from, int to) {
    std::vector<double> v;
    for (int x = from; x <= to; ++x) v.push_back(x);
    return v;
}

template <class F>
std::vector<double> GridValues(int from, int to, F f) {
    std::vector<double> z;
    for (int y = from; y <= to; ++y)
        for (int x = from; x <= to; ++x) z.push_back(f(double(x), double(y)));
    return z;
}
