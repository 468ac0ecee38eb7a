// Image lists: pictures copied out of bitmaps, drawn pixel by pixel so that
// masked pixels stay undrawn.

#include "ui/imagelist.h"

#include <unordered_map>

#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace os {

namespace {

struct Picture {
  std::shared_ptr<Surface> pixels;
  std::vector<bool> transparent;
};

struct ListData {
  int cx = 16, cy = 16;
  bool masked = false;
  COLORREF background = CLR_NONE;
  std::vector<Picture> pictures;
};

struct Lists {
  std::unordered_map<HIMAGELIST, ListData> lists;
  std::uintptr_t next = 0x60000;
};

Lists& L() {
  static Lists lists;
  return lists;
}

ListData* Find(HIMAGELIST list) {
  auto it = L().lists.find(list);
  return it == L().lists.end() ? nullptr : &it->second;
}

// Cuts a bitmap into pictures; `transparentAt` tells which pixels to leave out.
template <class IsTransparent>
int AddPictures(ListData& data, HBITMAP image, IsTransparent transparentAt) {
  const std::shared_ptr<Surface> source = GetBitmapSurface(image);
  if (!source || source->Width() < data.cx || source->Height() < data.cy) return -1;
  const int count = source->Width() / data.cx;
  if (static_cast<int>(data.pictures.size()) + count > kMaxImages) return -1;
  const int first = static_cast<int>(data.pictures.size());
  for (int k = 0; k < count; ++k) {
    Picture p;
    p.pixels = Surface::Create(data.cx, data.cy);
    if (!p.pixels) return -1;
    p.transparent.assign(static_cast<std::size_t>(data.cx * data.cy), false);
    for (int y = 0; y < data.cy; ++y)
      for (int x = 0; x < data.cx; ++x) {
        const int sx = k * data.cx + x;
        p.pixels->Set(x, y, source->Get(sx, y));
        p.transparent[static_cast<std::size_t>(y * data.cx + x)] = data.masked && transparentAt(sx, y, source->Get(sx, y));
      }
    data.pictures.push_back(std::move(p));
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0 || cx > kMaxImageSide || cy > kMaxImageSide) return nullptr;
  Lists& l = L();
  auto* handle = reinterpret_cast<HIMAGELIST>(l.next);
  l.next += 4;
  ListData& d = l.lists[handle];
  d.cx = cx;
  d.cy = cy;
  d.masked = (flags & ILC_MASK) != 0;
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) { return L().lists.erase(list) > 0; }

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  ListData* d = Find(list);
  if (!d) return -1;
  const std::shared_ptr<Surface> maskPixels = mask ? GetBitmapSurface(mask) : nullptr;
  return AddPictures(*d, image, [&maskPixels](int x, int y, std::uint32_t) {
    return maskPixels && maskPixels->Contains(x, y) && (maskPixels->Get(x, y) & 0xFFFFFF) == 0xFFFFFF;
  });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
  ListData* d = Find(list);
  if (!d) return -1;
  // A colour mask makes the list a masked one from now on.
  d->masked = true;
  const std::uint32_t key = ColorToPixel(maskColor);
  return AddPictures(*d, image, [key](int, int, std::uint32_t pixel) { return (pixel & 0xFFFFFF) == key; });
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  ListData* d = Find(list);
  if (!d) return false;
  if (index == -1) {
    d->pictures.clear();
    return true;
  }
  if (index < 0 || index >= static_cast<int>(d->pictures.size())) return false;
  d->pictures.erase(d->pictures.begin() + index);
  return true;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  const ListData* d = Find(list);
  return d ? static_cast<int>(d->pictures.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  const ListData* d = Find(list);
  if (!d) return false;
  if (cx) *cx = d->cx;
  if (cy) *cy = d->cy;
  return true;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  ListData* d = Find(list);
  if (!d) return CLR_NONE;
  const COLORREF old = d->background;
  d->background = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  const ListData* d = Find(list);
  return d ? d->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  const ListData* d = Find(list);
  if (!d || !dc || index < 0 || index >= static_cast<int>(d->pictures.size())) return false;
  const Picture& p = d->pictures[static_cast<std::size_t>(index)];
  // Masked pixels show the list's background colour unless drawn
  // transparently or the list has no background colour.
  const bool fill = !(style & ILD_TRANSPARENT) && d->background != CLR_NONE;
  for (int py = 0; py < d->cy; ++py)
    for (int px = 0; px < d->cx; ++px) {
      if (p.transparent[static_cast<std::size_t>(py * d->cx + px)]) {
        if (fill) dc->SetPixelV(x + px, y + py, d->background);
        continue;
      }
      dc->SetPixelV(x + px, y + py, PixelToColor(p.pixels->Get(px, py)));
    }
  return true;
}

namespace ui {
std::shared_ptr<Surface> ImageListPicture(HIMAGELIST list, int index, std::vector<bool>* transparent) {
  const ListData* d = Find(list);
  if (!d || index < 0 || index >= static_cast<int>(d->pictures.size())) return nullptr;
  const Picture& p = d->pictures[static_cast<std::size_t>(index)];
  if (transparent) *transparent = p.transparent;
  auto copy = Surface::Create(d->cx, d->cy);
  if (copy) copy->CopyFrom(*p.pixels);
  return copy;
}
}  // namespace ui

}  // namespace os
