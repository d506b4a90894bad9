#include "platform/bitmap32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tv {
namespace {

// 3 x 2 picture whose pixel value encodes its position: 0xFF00YYXX.
Bitmap32 Numbered(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Pixel(x, y) = 0xFF000000u | (y << 8) | x;
    return b;
}
Color32 Id(int x, int y) {
    return 0xFF000000u | (y << 8) | x;
}

TEST(Bitmap32, SizeFillAndCheckedAccess) {
    Bitmap32 b(4, 3, 0xFF112233u);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.At(3, 2), 0xFF112233u);
    EXPECT_THROW(b.At(4, 0), std::out_of_range);
    EXPECT_THROW(b.At(0, -1), std::out_of_range);
    EXPECT_THROW(b.SetAt(-1, 0, 0), std::out_of_range);
    b.SetAt(1, 2, 0x80FFFFFFu);
    EXPECT_EQ(b.Row(2)[1], 0x80FFFFFFu);
    b.SetSize(2, 2);
    EXPECT_EQ(b.At(1, 1), 0u);
    EXPECT_THROW(b.SetSize(-1, 2), std::invalid_argument);
    b.SetSize(0, 7);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_EQ(MakeColor32(1, 2, 3, 4), 0x04010203u);
}

TEST(Bitmap32, LayoutMatchesArgb32InMemory) {
    Bitmap32 b(1, 1, MakeColor32(0x11, 0x22, 0x33, 0x44));
    const auto* bytes = reinterpret_cast<const uint8_t*>(b.Bits());
    EXPECT_EQ(bytes[0], 0x33);  // blue first on a little-endian machine
    EXPECT_EQ(bytes[3], 0x44);
}

TEST(Bitmap32, CopiesOnlyOnRequestAndMovesCheaply) {
    static_assert(!std::is_copy_constructible_v<Bitmap32>);
    static_assert(std::is_nothrow_move_constructible_v<Bitmap32>);
    Bitmap32 a = Numbered(3, 2);
    a.SetMasterAlpha(100);
    a.SetDrawMode(DrawMode::Blend);
    const Color32* bits = a.Bits();
    Bitmap32 moved = std::move(a);
    EXPECT_EQ(moved.Bits(), bits);
    EXPECT_TRUE(a.Empty());
    Bitmap32 copy = moved.Clone();
    EXPECT_NE(copy.Bits(), moved.Bits());
    EXPECT_TRUE(copy.SamePixels(moved));
    EXPECT_EQ(copy.MasterAlpha(), 100);
    EXPECT_EQ(copy.GetDrawMode(), DrawMode::Blend);
    copy.Pixel(0, 0) = 0;
    EXPECT_FALSE(copy.SamePixels(moved));
}

// Each transform as a table of where the source pixel (sx, sy) lands.
TEST(Bitmap32, FlipsAndQuarterTurns) {
    struct Case {
        const char* name;
        void (Bitmap32::*op)();
        int new_w, new_h;
        // source position of the destination pixel (x, y), w=3 h=2
        int (*sx)(int x, int y);
        int (*sy)(int x, int y);
    };
    const Case cases[] = {
        {"flip horizontal", &Bitmap32::FlipHorizontal, 3, 2, [](int x, int) { return 2 - x; },
         [](int, int y) { return y; }},
        {"flip vertical", &Bitmap32::FlipVertical, 3, 2, [](int x, int) { return x; },
         [](int, int y) { return 1 - y; }},
        {"half turn", &Bitmap32::Rotate180, 3, 2, [](int x, int) { return 2 - x; },
         [](int, int y) { return 1 - y; }},
        // Clockwise: the bottom-left source pixel comes to the top-left.
        {"clockwise", &Bitmap32::RotateClockwise, 2, 3, [](int, int y) { return y; },
         [](int x, int) { return 1 - x; }},
        {"counter-clockwise", &Bitmap32::RotateCounterClockwise, 2, 3, [](int, int y) { return 2 - y; },
         [](int x, int) { return x; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap32 b = Numbered(3, 2);
        (b.*c.op)();
        ASSERT_EQ(b.Width(), c.new_w);
        ASSERT_EQ(b.Height(), c.new_h);
        for (int y = 0; y < c.new_h; ++y)
            for (int x = 0; x < c.new_w; ++x)
                EXPECT_EQ(b.At(x, y), Id(c.sx(x, y), c.sy(x, y))) << x << "," << y;
    }
}

TEST(Bitmap32, QuarterTurnsAcrossTilesComposeToIdentity) {
    Bitmap32 b(131, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 131; ++x) b.Pixel(x, y) = static_cast<Color32>(y * 1000 + x);
    Bitmap32 turned = b.Clone();
    turned.RotateClockwise();
    EXPECT_EQ(turned.At(69, 0), b.At(0, 0));
    turned.RotateClockwise();
    turned.RotateCounterClockwise();
    turned.RotateCounterClockwise();
    EXPECT_TRUE(turned.SamePixels(b));
}

TEST(Bitmap32, CropClipsToThePicture) {
    Bitmap32 b = Numbered(5, 4);
    b.Crop(3, 1, 10, 2);
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.At(0, 0), Id(3, 1));
    EXPECT_EQ(b.At(1, 1), Id(4, 2));
    b.Crop(-5, -5, 6, 6);
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.At(0, 0), Id(3, 1));
    b.Crop(5, 5, 1, 1);
    EXPECT_TRUE(b.Empty());
}

// Pictures of a huge page (2 MiB) and more have pixels of their own kind
// (placed on a huge page boundary); every operation that makes new pixels
// must give such pictures, and keep their values, on both sides of that size.
TEST(Bitmap32, PicturesEitherSideOfTheHugePageSizeKeepTheirPixels) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    struct Case {
        int w, h;
        bool large;
    };
    const Case cases[] = {{724, 724, false}, {725, 724, true}, {1280, 960, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ASSERT_EQ(static_cast<size_t>(c.w) * c.h * 4 >= kHugePage, c.large);
        const auto onBoundary = [&](const Bitmap32& b) {
            return reinterpret_cast<std::uintptr_t>(b.Bits()) % kHugePage == 0;
        };
        Bitmap32 b(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) b.Pixel(x, y) = static_cast<Color32>(y * 4096 + x);
        if (c.large) {
            EXPECT_TRUE(onBoundary(b));
        }

        // A shared picture written through takes pixels of its own.
        Bitmap32 shared = b.SharePixels();
        shared.Pixel(0, 0) = 7;
        EXPECT_NE(shared.Bits(), b.Bits());
        if (c.large) {
            EXPECT_TRUE(onBoundary(shared));
        }
        EXPECT_EQ(shared.At(c.w - 1, c.h - 1), b.At(c.w - 1, c.h - 1));
        EXPECT_EQ(b.At(0, 0), 0u);

        Bitmap32 turned = b.Clone();
        turned.RotateClockwise();
        if (c.large) {
            EXPECT_TRUE(onBoundary(turned));
        }
        EXPECT_EQ(turned.At(c.h - 1, 0), b.At(0, 0));
        EXPECT_EQ(turned.At(0, c.w - 1), b.At(c.w - 1, c.h - 1));

        // One column cropped off: new pixels of the same kind.
        Bitmap32 cropped = b.Clone();
        cropped.Crop(1, 0, c.w - 1, c.h);
        EXPECT_EQ(cropped.Width(), c.w - 1);
        EXPECT_EQ(cropped.At(0, c.h - 1), b.At(1, c.h - 1));

        // Resized to another size and back: fresh pixels each time.
        b.SetSize(c.h, c.w);
        EXPECT_EQ(b.At(c.h - 1, c.w - 1), 0u);
        b.Reset();
        EXPECT_TRUE(b.Empty());
    }
}

TEST(Bitmap32, EmptyPictureOperationsAreHarmless) {
    Bitmap32 b;
    b.FlipHorizontal();
    b.FlipVertical();
    b.Rotate180();
    b.RotateClockwise();
    b.Clear(1);
    EXPECT_TRUE(b.Empty());
    Bitmap32 c;
    c.Assign(b);
    EXPECT_TRUE(c.SamePixels(b));
}

// Whatever keeps something made from a picture's pixels (the view's prepared
// image) relies on the change count moving with every change: a change the
// count misses leaves it reading a buffer the picture may have freed.
TEST(Bitmap32, EveryChangeMovesTheChangeCountAndReadsDoNot) {
    struct Case {
        const char* name;
        void (*change)(Bitmap32&);
    };
    const Case cases[] = {
        {"Pixel", [](Bitmap32& b) { b.Pixel(1, 1) = 5; }},
        {"SetAt", [](Bitmap32& b) { b.SetAt(0, 0, 5); }},
        {"Row", [](Bitmap32& b) { b.Row(1)[0] = 5; }},
        {"Bits", [](Bitmap32& b) { b.Bits()[0] = 5; }},
        {"Clear", [](Bitmap32& b) { b.Clear(5); }},
        {"SetSize", [](Bitmap32& b) { b.SetSize(2, 2); }},
        {"SetSizeForOverwrite", [](Bitmap32& b) { b.SetSizeForOverwrite(4, 4); }},
        {"Reset", [](Bitmap32& b) { b.Reset(); }},
        {"Assign", [](Bitmap32& b) { b.Assign(Numbered(2, 5)); }},
        {"MoveAssign", [](Bitmap32& b) { b = Numbered(3, 3); }},
        {"MovedFrom", [](Bitmap32& b) { Bitmap32 taken(std::move(b)); }},
        {"FlipHorizontal", [](Bitmap32& b) { b.FlipHorizontal(); }},
        {"FlipVertical", [](Bitmap32& b) { b.FlipVertical(); }},
        {"RotateClockwise", [](Bitmap32& b) { b.RotateClockwise(); }},
        {"RotateCounterClockwise", [](Bitmap32& b) { b.RotateCounterClockwise(); }},
        {"Rotate180", [](Bitmap32& b) { b.Rotate180(); }},
        {"Crop", [](Bitmap32& b) { b.Crop(1, 0, 2, 2); }},
    };
    for (const Case& c : cases) {
        for (const bool shared : {false, true}) {
            Bitmap32 b = Numbered(4, 3);
            Bitmap32 other;
            if (shared) other = b.SharePixels();
            const uint64_t before = b.ChangeCount();
            c.change(b);
            EXPECT_GT(b.ChangeCount(), before) << c.name << (shared ? " (shared)" : "");
        }
    }

    Bitmap32 b = Numbered(4, 3);
    const uint64_t before = b.ChangeCount();
    const Bitmap32& read = b;
    uint64_t sum = read.Pixel(1, 1) + read.At(2, 2) + read.Row(1)[0] + read.Bits()[0];
    const Bitmap32 shared = b.SharePixels();
    Bitmap32 copy = b.Clone();
    b.SetMasterAlpha(10);
    EXPECT_TRUE(b.SamePixels(copy));
    EXPECT_EQ(b.ChangeCount(), before) << sum;
    // Writing to a picture that shares b's pixels leaves b as it is.
    copy = b.SharePixels();
    copy.Pixel(0, 0) = 1;
    EXPECT_EQ(b.ChangeCount(), before);
}

}  // namespace
}  // namespace tv
