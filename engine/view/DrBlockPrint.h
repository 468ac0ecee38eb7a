// Printing a block without a visible CAD window: a rectangle of any block
// at a given scale and offset, or a paper layout with its stored print
// settings, on the engine's printer (or its PDF file). Each call prints
// through DrWindow::Print in a temporary window of the printable page's
// pixel size and puts the block's view back afterwards. The error code is 1
// when the handle is not a block, else 0.
#pragma once

#include <cstdint>
#include <string>

class DrDbBlock;
struct DrLayoutInfo;
struct DrPrintParams;

// The document name of a print job: "<file name> - <block name>", or the
// block name alone in a drawing without a file name; at most 95 characters.
std::u16string PrintJobName(const DrDbBlock& block);
// The print parameters of a layout's stored print settings.
void PrintParamsFromLayout(const DrLayoutInfo& info, DrPrintParams& params);

// Flag bit 0: scale lineweights, bit 1: all colours black. 1 printed, else 0.
int32_t PrintBlockRect(const void* block, double x, double y, double width, double height, double scale,
                       double offsetX, double offsetY, int32_t flags, int32_t& error);
// 0 for a block that is not a paper layout.
int32_t PrintLayoutBlock(const void* block, int32_t& error);
