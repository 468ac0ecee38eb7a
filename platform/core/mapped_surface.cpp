// Surfaces whose pixels are a mapping of their own when large.

#include "core/mapped_surface.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace os {

namespace {

// 2 MB pages where the system gives them: a few page faults for a picture
// instead of thousands.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

// A zeroed mapping of `length` bytes (a multiple of the page size) starting
// on a 2 MB boundary; null when the system refuses it.
void* MapZeroed(std::size_t length) {
  const std::size_t reserve = length + kLargePage;
  void* base = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t aligned = (start + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
  if (aligned > start) munmap(base, aligned - start);
  const std::uintptr_t end = aligned + length;
  if (start + reserve > end) munmap(reinterpret_cast<void*>(end), start + reserve - end);
  void* p = reinterpret_cast<void*>(aligned);
  madvise(p, length, MADV_HUGEPAGE);
  return p;
}

}  // namespace

std::shared_ptr<Surface> NewMappedSurface(int width, int height, int bitsPerPixel, bool bottomUp) {
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) || !Surface::SizeAllowed(width, height)) return nullptr;
  const std::size_t bytes =
      static_cast<std::size_t>(Surface::StrideFor(width, bitsPerPixel)) * static_cast<std::size_t>(height);
  if (bytes < kLargePage) return Surface::Create(width, height, bitsPerPixel, bottomUp);
  const std::size_t length = (bytes + 4095) & ~std::size_t{4095};
  void* pixels = MapZeroed(length);
  if (!pixels) return nullptr;
  std::shared_ptr<Surface> view = Surface::Wrap(pixels, width, height, bitsPerPixel, bottomUp);
  if (!view) {
    munmap(pixels, length);
    return nullptr;
  }
  // The surface's users share one owner that unmaps the pixels after the
  // surface itself is gone.
  Surface* surface = view.get();
  return std::shared_ptr<Surface>(surface, [view = std::move(view), pixels, length](Surface*) mutable {
    view.reset();
    munmap(pixels, length);
  });
}

}  // namespace os
