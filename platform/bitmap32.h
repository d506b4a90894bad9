#pragma once
// A 32-bit picture held in memory: width x height pixels of 0xAARRGGBB
// (straight, not premultiplied alpha), rows from the top, no padding between
// rows. In memory each pixel is the bytes B, G, R, A, the layout of Qt's
// QImage::Format_ARGB32, so a view can wrap the pixels without a copy.
//
// Pictures of a sail photograph are large (50 MP is 200 MB), so copying is
// explicit (Assign, Clone) and the type otherwise only moves. SharePixels
// gives a second picture over the same pixels, copied on the first write
// through either (copy-on-write); master alpha and draw mode are each
// picture's own.
//
// Every change of a picture's size, and every write access taken to its
// pixels, counts as a change (ChangeCount). The count moves when the access
// is taken (Pixel, Row, Bits, ...), not on each write through it. Whoever
// keeps something made from the pixels beyond one use (a view's prepared
// copy, a pointer into them) compares the count to know that it must make
// it again: a write may have given the picture a new buffer and freed the
// old one. Whoever keeps a writable pointer (the raster target, the JPEG
// export) writes through it only before the next paint, which would not see
// later writes as a change.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tv {

using Color32 = uint32_t;

// How a picture is drawn over what lies under it.
enum class DrawMode : uint8_t { Opaque, Blend };

class Bitmap32 {
public:
    Bitmap32() = default;
    // A picture of the given size, every pixel set to fill.
    Bitmap32(int width, int height, Color32 fill = 0);

    Bitmap32(Bitmap32&& other) noexcept;
    Bitmap32& operator=(Bitmap32&& other) noexcept;
    Bitmap32(const Bitmap32&) = delete;
    Bitmap32& operator=(const Bitmap32&) = delete;
    ~Bitmap32() = default;

    // Copies size, pixels, master alpha and draw mode of source.
    void Assign(const Bitmap32& source);
    Bitmap32 Clone() const;
    // The same pixels without a copy until one of the two pictures is changed.
    Bitmap32 SharePixels() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    size_t PixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    // Resizes to width x height, every pixel 0 (transparent black). Negative
    // sizes raise std::invalid_argument; a zero side gives 0 x 0. Master alpha
    // and draw mode are kept.
    void SetSize(int width, int height);
    // Resizes leaving the pixels undefined: for decoders that write every
    // pixel before anyone reads the picture.
    void SetSizeForOverwrite(int width, int height);
    // Back to 0 x 0, memory released.
    void Reset();

    void Clear(Color32 color);

    // Checked access: std::out_of_range outside the picture.
    Color32 At(int x, int y) const;
    void SetAt(int x, int y, Color32 color);
    // Unchecked access for loops that keep inside the picture.
    Color32 Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    Color32& Pixel(int x, int y) {
        Own();
        return pixels_[Index(x, y)];
    }

    Color32* Row(int y) {
        Own();
        return pixels_.get() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    const Color32* Row(int y) const {
        return pixels_.get() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    Color32* Bits() {
        Own();
        return pixels_.get();
    }
    const Color32* Bits() const { return pixels_.get(); }
    size_t ByteCount() const { return PixelCount() * sizeof(Color32); }

    // Opacity of the whole picture when drawn in blend mode (255 opaque).
    uint8_t MasterAlpha() const { return master_alpha_; }
    void SetMasterAlpha(uint8_t alpha) { master_alpha_ = alpha; }
    DrawMode GetDrawMode() const { return draw_mode_; }
    void SetDrawMode(DrawMode mode) { draw_mode_ = mode; }

    // Mirror left to right.
    void FlipHorizontal();
    // Mirror top to bottom.
    void FlipVertical();
    void RotateClockwise();
    void RotateCounterClockwise();
    void Rotate180();
    // Keeps the part of the picture inside the rectangle (x, y, width, height),
    // clipped to the picture; a rectangle outside it leaves an empty picture.
    void Crop(int x, int y, int width, int height);

    // Same size and same pixels (master alpha and draw mode not compared).
    bool SamePixels(const Bitmap32& other) const;

    // Grows with every change of size and every write access taken to the
    // pixels (once per access, not per write through it); never goes back,
    // even when the picture is moved into.
    uint64_t ChangeCount() const { return changes_; }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    void Rotate(bool clockwise);
    // Before any write: a picture whose pixels are shared takes its own copy.
    void Own() {
        ++changes_;
        if (shared_) Detach();
    }
    void Detach();

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Color32[]> pixels_;
    mutable bool shared_ = false;  // pixels_ was shared by SharePixels
    uint64_t changes_ = 0;
    uint8_t master_alpha_ = 255;
    DrawMode draw_mode_ = DrawMode::Opaque;
};

// Channels of a 0xAARRGGBB colour.
constexpr uint8_t AlphaOf(Color32 c) {
    return static_cast<uint8_t>(c >> 24);
}
constexpr uint8_t RedOf(Color32 c) {
    return static_cast<uint8_t>(c >> 16);
}
constexpr uint8_t GreenOf(Color32 c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t BlueOf(Color32 c) {
    return static_cast<uint8_t>(c);
}
constexpr Color32 MakeColor32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (Color32{a} << 24) | (Color32{r} << 16) | (Color32{g} << 8) | Color32{b};
}

}  // namespace tv

// The name the rest of the system uses for a 32-bit picture.
using TBitmap32 = tv::Bitmap32;
using TColor32 = tv::Color32;
