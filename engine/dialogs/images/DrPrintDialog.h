// The print dialog (template 1903): sets up one print of a CAD window on its
// print parameters: the printer (through the print set-up), the area, the
// scale as a ratio or fitted to the paper, the offset typed or centred, the
// copies and black printing. It never prints: the print command acts on its
// end code.
#pragma once

#include <cstdint>

class DrWindow;
struct DrPrintParams;
struct DrPrinterSettings;

inline constexpr int kPrintDialogTemplate = 1903;

// End codes of the print dialog.
inline constexpr int32_t kPrintCancelled = 0;
inline constexpr int32_t kPrintAccepted = 1;
inline constexpr int32_t kPrintPickWindow = 2;
inline constexpr int32_t kPrintPreview = 3;

namespace dlg {

int32_t RunPrintDialog(DrWindow* window);

// Fit to paper: the scale that makes the area fill the printable part of the
// paper, and the ratio's drawing number from it. An area without width or
// height keeps the previous scale; false then.
bool FitPrintScale(DrPrintParams& params, const DrPrinterSettings& printer);
// The offsets that centre the area at its scale on the printable part; an
// area without width or height keeps the previous offsets.
bool CentrePrintOffsets(DrPrintParams& params, const DrPrinterSettings& printer);

void ResetPrintDialogState();
void RegisterPrintTemplate();

}  // namespace dlg
