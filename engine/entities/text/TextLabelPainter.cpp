// Point labels drawn with the stroke and outline glyphs of their text style.
#include <string_view>

#include "database/entity/CDispBuffer.h"
#include "database/styles/DrDbTextStyle.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/text/TextKit.h"

namespace {

class TextPointLabelPainter : public DrPointLabelPainter {
public:
    void AddLabel(CDispBuffer& buffer, const DrPointLabel& label) override {
        const auto* style = dynamic_cast<const DrDbTextStyle*>(label.textStyle);
        if (!style || !label.text) return;
        // Fixed mode asks for ink boxes: detail 0 gives them.
        TextAddLine(buffer, style, std::u16string_view(label.text, label.length), label.start, label.height,
                    label.widthFactor > 0.0 ? label.widthFactor : 1.0, label.angle, label.quality);
    }
};

}  // namespace

void InstallTextPointLabelPainter() {
    static TextPointLabelPainter painter;
    SetPointLabelPainter(&painter);
}
