// Copying and stretching bitmaps through memory device contexts.
#include "graphics/window/BitmapUtilities.h"

#include <climits>

#include "core/constants.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/msgbox.h"

os::HBITMAP CopyBitmapRect(os::Rect rect, os::HBITMAP source) {
    os::HDC sourceDc = os::CreateCompatibleDC(nullptr);
    if (!sourceDc) return nullptr;
    os::HBITMAP oldSource = sourceDc->SelectObject(source);
    os::HDC targetDc = os::CreateCompatibleDC(sourceDc);
    os::HBITMAP copy =
        targetDc ? os::CreateCompatibleBitmap(sourceDc, rect.right - rect.left, rect.bottom - rect.top) : nullptr;
    if (copy) {
        os::HBITMAP oldTarget = targetDc->SelectObject(copy);
        targetDc->BitBlt(0, 0, rect.right - rect.left, rect.bottom - rect.top, sourceDc, rect.left, rect.top,
                         os::SRCCOPY);
        targetDc->SelectObject(oldTarget);
    }
    if (targetDc) os::DeleteDC(targetDc);
    sourceDc->SelectObject(oldSource);
    os::DeleteDC(sourceDc);
    return copy;
}

bool StretchDrawBitmap(os::HDC dc, os::HBITMAP bitmap, double factor, int x, int y, int width, int height) {
    const auto fail = [](const char16_t* text) {
        os::MessageBox(nullptr, text, u"Error", os::MB_OK | os::MB_ICONWARNING);
        return false;
    };
    os::HDC memory = os::CreateCompatibleDC(dc);
    if (!memory) return fail(u"device context not created");
    os::BITMAP record;
    if (!os::GetObject(bitmap, sizeof record, &record)) {
        os::DeleteDC(memory);
        return fail(u"Get object failed");
    }
    os::HBITMAP old = memory->SelectObject(bitmap);
    if (!old) {
        os::DeleteDC(memory);
        return fail(u"Get object failed");
    }
    // A factor that would give no finite size draws nothing.
    const double w = double(width) / factor, h = double(height) / factor;
    const bool sized = factor > 0 && w >= INT_MIN && w <= INT_MAX && h >= INT_MIN && h <= INT_MAX;
    const bool drawn = sized && dc->StretchBlt(x, y, int(w), int(h), memory, 0, 0, width, height, os::SRCCOPY);
    memory->SelectObject(old);
    os::DeleteDC(memory);
    if (!drawn) return fail(u"bitblt failed");
    return true;
}
