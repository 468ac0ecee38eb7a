// Fixture of the dimension tests: the hatch fixture's drawing with a text
// style and a dimension style, and helpers to read a display buffer.
#pragma once

#include <vector>

#include "entities/dims/DrDbDim.h"
#include "entities/tests/hatch/HatchTestSupport.h"

class DimFixture : public HatchFixture {
protected:
    void SetUp() override {
        HatchFixture::SetUp();
        textStyle = drawing.GetTextStyleTable()->AddStyle(u"Standard", u"simplex", false);
        style = drawing.GetDimStyleTable()->AddStyle(u"Standard");
        style->SetTextStyle(textStyle);
    }
    template <class D>
    D* AddDim() {
        auto* d = static_cast<D*>(block.AddEntity(D::Create(&block)));
        d->SetDimStyle(style);
        reporter.log.clear();
        return d;
    }
    static std::vector<CGePoint> Part(const CDispBuffer& b, int64_t part) {
        int64_t first = 0;
        for (int64_t i = 0; i < part; ++i) first += int64_t(b.m_partSizes[i]);
        return std::vector<CGePoint>(b.m_points.get() + first,
                                     b.m_points.get() + first + int64_t(b.m_partSizes[part]));
    }

    DrDbTextStyle* textStyle = nullptr;
    DrDbDimStyle* style = nullptr;
};
