#include "platform/bitmap32.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace tv {

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

// Pixels for count pixels, left undefined. A picture of a huge page or more
// (a 1.2 MP photograph is 4.9 MB) is a mapping of its own, starting on a
// huge page boundary, whose whole huge pages the kernel is asked to back
// with huge pages: its first write then takes one page fault per 2 MiB
// instead of one per 4 KiB, over a thousand for such a photograph. The part
// past the last whole huge page keeps small pages, so the memory used stays
// the picture's size; being its own mapping, the advice never reaches memory
// the allocator later gives to small objects.
std::shared_ptr<Color32[]> AllocatePixels(size_t count) {
    const size_t bytes = count * sizeof(Color32);
    if (bytes < kHugePageBytes) return std::shared_ptr<Color32[]>(new Color32[count]);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (bytes > SIZE_MAX - kHugePageBytes - page) throw std::bad_alloc();
    const size_t length = (bytes + page - 1) / page * page;
    void* mapped =
        mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    // The huge page boundary inside the mapping; what lies before and after
    // the pixels is given back.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t pixels = (start + kHugePageBytes - 1) & ~std::uintptr_t{kHugePageBytes - 1};
    const std::uintptr_t end = start + length + kHugePageBytes;
    if (pixels > start) munmap(mapped, pixels - start);
    if (end > pixels + length) munmap(reinterpret_cast<void*>(pixels + length), end - (pixels + length));
    // Advice only: where it is refused the pixels have small pages.
    madvise(reinterpret_cast<void*>(pixels), length / kHugePageBytes * kHugePageBytes, MADV_HUGEPAGE);
    return std::shared_ptr<Color32[]>(reinterpret_cast<Color32*>(pixels),
                                      [length](Color32* p) { munmap(p, length); });
}

}  // namespace

Bitmap32::Bitmap32(int width, int height, Color32 fill) {
    SetSizeForOverwrite(width, height);
    Clear(fill);
}

Bitmap32::Bitmap32(Bitmap32&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      shared_(std::exchange(other.shared_, false)),
      master_alpha_(other.master_alpha_),
      draw_mode_(other.draw_mode_) {
    ++other.changes_;
}

Bitmap32& Bitmap32::operator=(Bitmap32&& other) noexcept {
    if (this != &other) {
        ++changes_;
        ++other.changes_;
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        shared_ = std::exchange(other.shared_, false);
        master_alpha_ = other.master_alpha_;
        draw_mode_ = other.draw_mode_;
    }
    return *this;
}

void Bitmap32::Assign(const Bitmap32& source) {
    if (this == &source) return;
    SetSizeForOverwrite(source.width_, source.height_);
    if (!Empty()) std::copy_n(source.pixels_.get(), PixelCount(), pixels_.get());
    master_alpha_ = source.master_alpha_;
    draw_mode_ = source.draw_mode_;
}

Bitmap32 Bitmap32::Clone() const {
    Bitmap32 copy;
    copy.Assign(*this);
    return copy;
}

Bitmap32 Bitmap32::SharePixels() const {
    Bitmap32 copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.pixels_ = pixels_;
    copy.master_alpha_ = master_alpha_;
    copy.draw_mode_ = draw_mode_;
    if (pixels_) shared_ = copy.shared_ = true;
    return copy;
}

void Bitmap32::Detach() {
    if (pixels_ && pixels_.use_count() > 1) {
        std::shared_ptr<Color32[]> own = AllocatePixels(PixelCount());
        std::copy_n(pixels_.get(), PixelCount(), own.get());
        pixels_ = std::move(own);
    }
    shared_ = false;
}

void Bitmap32::SetSizeForOverwrite(int width, int height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Bitmap32: negative size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    ++changes_;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count == 0) {  // any empty picture is 0 x 0, so no loop runs over rows without pixels
        pixels_.reset();
        width = height = 0;
    } else if (count != PixelCount() || !pixels_ || (shared_ && pixels_.use_count() > 1)) {
        pixels_.reset();  // release the old picture before taking the new one
        pixels_ = AllocatePixels(count);
    }
    shared_ = false;
    width_ = width;
    height_ = height;
}

void Bitmap32::SetSize(int width, int height) {
    SetSizeForOverwrite(width, height);
    Clear(0);
}

void Bitmap32::Reset() {
    ++changes_;
    pixels_.reset();
    shared_ = false;
    width_ = 0;
    height_ = 0;
}

void Bitmap32::Clear(Color32 color) {
    if (!Empty()) std::fill_n(Bits(), PixelCount(), color);
}

Color32 Bitmap32::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Bitmap32: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside " + std::to_string(width_) + " x " + std::to_string(height_));
    return pixels_[Index(x, y)];
}

void Bitmap32::SetAt(int x, int y, Color32 color) {
    At(x, y);  // range check
    Pixel(x, y) = color;
}

void Bitmap32::FlipHorizontal() {
    for (int y = 0; y < height_; ++y) std::reverse(Row(y), Row(y) + width_);
}

void Bitmap32::FlipVertical() {
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(Row(top), Row(top) + width_, Row(bottom));
}

void Bitmap32::Rotate180() {
    if (!Empty()) std::reverse(Bits(), Bits() + PixelCount());
}

void Bitmap32::RotateClockwise() {
    Rotate(true);
}
void Bitmap32::RotateCounterClockwise() {
    Rotate(false);
}

// A quarter turn needs a second buffer; it is walked in tiles so that both
// the reads and the writes stay in cache on large pictures.
void Bitmap32::Rotate(bool clockwise) {
    ++changes_;
    const int w = width_, h = height_;
    if (w == 0 || h == 0) {
        std::swap(width_, height_);
        return;
    }
    std::shared_ptr<Color32[]> out = AllocatePixels(PixelCount());
    constexpr int kTile = 64;
    const size_t nw = static_cast<size_t>(h);  // new width
    for (int y0 = 0; y0 < h; y0 += kTile) {
        const int y1 = std::min(h, y0 + kTile);
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int x1 = std::min(w, x0 + kTile);
            for (int y = y0; y < y1; ++y) {
                const Color32* src = std::as_const(*this).Row(y);
                for (int x = x0; x < x1; ++x) {
                    // Clockwise: (x, y) goes to column h-1-y of row x.
                    // Counter-clockwise: to column y of row w-1-x.
                    const size_t dst = clockwise
                                           ? static_cast<size_t>(x) * nw + static_cast<size_t>(h - 1 - y)
                                           : static_cast<size_t>(w - 1 - x) * nw + static_cast<size_t>(y);
                    out[dst] = src[x];
                }
            }
        }
    }
    pixels_ = std::move(out);
    shared_ = false;
    width_ = h;
    height_ = w;
}

void Bitmap32::Crop(int x, int y, int width, int height) {
    const long long left = std::max(0LL, static_cast<long long>(x));
    const long long top = std::max(0LL, static_cast<long long>(y));
    const long long right = std::min(static_cast<long long>(width_), static_cast<long long>(x) + width);
    const long long bottom = std::min(static_cast<long long>(height_), static_cast<long long>(y) + height);
    if (right <= left || bottom <= top) {
        Reset();
        return;
    }
    const int nw = static_cast<int>(right - left), nh = static_cast<int>(bottom - top);
    if (nw == width_ && nh == height_) return;
    ++changes_;
    std::shared_ptr<Color32[]> out = AllocatePixels(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    for (int row = 0; row < nh; ++row)
        std::copy_n(std::as_const(*this).Row(static_cast<int>(top) + row) + left, nw,
                    out.get() + static_cast<size_t>(row) * nw);
    pixels_ = std::move(out);
    shared_ = false;
    width_ = nw;
    height_ = nh;
}

bool Bitmap32::SamePixels(const Bitmap32& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    return Empty() || std::equal(pixels_.get(), pixels_.get() + PixelCount(), other.pixels_.get());
}

}  // namespace tv
