#include "math/PolynomialSolverCore.h"

#include "support/TextForms.h"

os::Rect PolySolverControlRect(int id, int width, int height, bool resized) {
    const auto at = [](int x, int top, int cx, int cy) { return os::Rect{x, top, x + cx, top + cy}; };
    const int grow = resized ? 4 : 0;  // the resize gives the output four more pixels
    switch (id) {
    case kPolyOutputBoxId: return at(10, 32, width - 20, height - 164 + grow);
    case kPolyDisplayListId: return at(18, 56, width - 36, height - 196 + grow);
    case kPolyInputBoxId: return at(10, height - 120 + grow, width - 20, 112 - grow);
    case kPolyPromptLabelId: return at(18, height - 92, width - 36, 20);
    case kPolyExpressionEditId: return at(18, height - 74, width - 36, 20);
    case kPolyConstantsLabelId: return at(18, height - 54, width - 36, 20);
    case kPolyRootsEditId: return at(18, height - 36, width - 36, 20);
    case kPolyInfoButtonId: return at(width - 52, 3, 36, 18);
    case kPolySolveButtonId: return at(width - 96, 3, 44, 18);
    default: return {};
    }
}

std::u16string RootPartText(double value) { return FormatResultNumber(value, 4); }

std::u16string DisplayRootText(int j, double re, double im) {
    const std::string index = std::to_string(j);
    return u"Soln-" + Utf8ToWide(index) + u": {" + RootPartText(re) + u", " + RootPartText(im) + u"i}; ";
}

std::u16string EditRootText(double re, double im) {
    return u"(" + RootPartText(re) + u", " + RootPartText(im) + u"i); ";
}
