/*
 * Owns the paint images in one list, built on first use, and frees the GDI handles of pens and
 * brushes in their destructors. Added and copied images go to the end, so a walk follows creation
 * order. Callers get raw pointers to the list's objects, which stay valid while the list grows and
 * until the image is deleted.
 */
#include "view/CPaintObjects.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi.h"

namespace {

std::vector<std::unique_ptr<CPaintImage>>& Images() {
    static std::vector<std::unique_ptr<CPaintImage>> images;
    return images;
}

}  // namespace

CPaintPen::~CPaintPen() { os::DeleteObject(m_hPen); }

CPaintBrush::~CPaintBrush() { os::DeleteObject(m_hBrush); }

bool CPaintImage::IsImage(const void* handle) { return DrLiveHandles::Contains(handle, DrLiveKind::PaintImage); }

CPaintImage* AddPaintImage(int64_t key) {
    auto image = std::make_unique<CPaintImage>(key);
    image->m_dib.Create(100, 100, 24, nullptr, false);
    Images().push_back(std::move(image));
    return Images().back().get();
}

CPaintImage* CopyPaintImage(const CPaintImage* source, int64_t key) {
    if (!CPaintImage::IsImage(source)) return nullptr;
    auto image = std::make_unique<CPaintImage>(key);
    image->m_dib.Copy(source->m_dib);
    std::memcpy(image->m_szName, source->m_szName, sizeof image->m_szName);
    Images().push_back(std::move(image));
    return Images().back().get();
}

bool DeletePaintImage(CPaintImage* image) {
    auto& images = Images();
    auto it = std::find_if(images.begin(), images.end(), [image](const auto& p) { return p.get() == image; });
    if (it == images.end()) return false;
    images.erase(it);
    return true;
}

void DeleteAllPaintImages() { Images().clear(); }

CPaintImage* GetFirstPaintImage() { return Images().empty() ? nullptr : Images().front().get(); }

// The search starts from the front each time, and an image already deleted gives null, so a loop
// that deletes must fetch the next image first.
CPaintImage* GetNextPaintImage(const void* image) {
    auto& images = Images();
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i].get() == image) return i + 1 < images.size() ? images[i + 1].get() : nullptr;
    return nullptr;
}

// Adding an image does not check its key for duplicates; the oldest match is returned.
CPaintImage* FindPaintImage(int64_t key) {
    for (const auto& image : Images())
        if (image->GetKey() == key) return image.get();
    return nullptr;
}
