// Image lists: rows of equally sized pictures that toolbars, list views and
// tab controls draw by index. Pictures are copied in when added; a masked
// list leaves the pixels of its mask colour (or of a mask bitmap's white
// pixels) undrawn.
#pragma once

#include <memory>
#include <vector>

#include "core/surface.h"
#include "core/types.h"

namespace os {

struct ImageList {};
using HIMAGELIST = ImageList*;

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// The largest picture side and picture count of one list.
inline constexpr int kMaxImageSide = 1024;
inline constexpr int kMaxImages = 4096;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds one picture per cx-wide column of the bitmap; the index of the first
// one, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1 removes all
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

namespace ui {
// A copy of one picture and which of its pixels are transparent (for the
// back-ends); null for a bad index.
std::shared_ptr<Surface> ImageListPicture(HIMAGELIST list, int index, std::vector<bool>* transparent);
}  // namespace ui

}  // namespace os
