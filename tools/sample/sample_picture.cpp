/*
 * Renders the sample scene's photograph as a deterministic bitmap, and inserts an EXIF orientation
 * block into JPEG bytes. RenderPhotograph fills a double-precision RGB buffer in passes that
 * overwrite or blend earlier ones. The passes are a sky and water gradient by row, the sail filled
 * from scanline crossings of its outline, and dark stripe bands blended by per-pixel coverage.
 * Seeded noise follows, then a 3 x 3 box blur packs the result into the 32-bit picture.
 */
#include "tools/sample/sample_picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tv::sample {

namespace {

struct Rgb {
    double r, g, b;
};

// Linear blend: t = 0 gives a, t = 1 gives b, and values between interpolate each channel.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Rounds, then clamps to 0..255, so noise pushing a dark value to -3 yields 0.
std::uint8_t Channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Deterministic noise: splitmix64 of the seed and the pixel index.
std::uint64_t Mix64(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Projects the point onto the segment and clamps t so the nearest point stays between the ends; a
// zero-length segment measures to a. Example: point (5, 3) and segment (0, 0)-(4, 0) give t =
// 1.25, clamped to 1, and a distance of hypot(1, 3).
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Pixels of row `row` inside the closed outline (raster rows from the top).
void SpansOfRow(const std::vector<Point2>& outline, int height, int row, std::vector<double>& crossings) {
    crossings.clear();
    // Row 0 is picture y = height, since the outline uses y upwards.
    const double y = height - row;  // picture y of the row's pixel centres
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const Point2 a = outline[i], b = outline[i + 1];
        // An edge counts only when its ends lie on opposite sides of y. A vertex on the row is
        // then counted once, and horizontal edges, which would divide by zero below, are skipped.
        if ((a.y <= y) == (b.y <= y)) continue;
        crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    // Sorted crossings pair up as enter/leave, giving even-odd spans of the closed outline.
    std::sort(crossings.begin(), crossings.end());
}

}  // namespace

double StripeBandWidth(int pictureWidth) {
    // Five pixels per 4000 of width, never under 3: 4000 gives 5, and 1000 gives 3.
    return std::max(3.0, 5.0 * pictureWidth / 4000.0);
}

Bitmap32 RenderPhotograph(const SampleScene& scene) {
    const int W = scene.camera.width, H = scene.camera.height;
    std::vector<Rgb> base(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    // For a height of 3000 the horizon row is 1860.
    const int horizon = static_cast<int>(0.62 * H);
    const Rgb skyHigh{150, 185, 230}, skyLow{205, 222, 242}, waterNear{30, 60, 100}, waterFar{60, 95, 135};
    for (int j = 0; j < H; ++j) {
        const Rgb c = j < horizon
                          ? Mix(skyHigh, skyLow, static_cast<double>(j) / horizon)
                          : Mix(waterFar, waterNear, static_cast<double>(j - horizon) / (H - horizon));
        std::fill(base.begin() + static_cast<std::ptrdiff_t>(j) * W,
                  base.begin() + static_cast<std::ptrdiff_t>(j + 1) * W, c);
    }

    // The sail, lightly shaded from luff to leech.
    std::vector<double> crossings;
    const Rgb sailLight{236, 234, 226}, sailShade{205, 204, 198};
    for (int j = 0; j < H; ++j) {
        SpansOfRow(scene.outline, H, j, crossings);
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // ceil/floor keep only pixel centres strictly inside the span, clipped to the picture.
            const int i0 = std::max(0, static_cast<int>(std::ceil(crossings[k])));
            const int i1 = std::min(W - 1, static_cast<int>(std::floor(crossings[k + 1])));
            for (int i = i0; i <= i1; ++i)
                base[static_cast<std::size_t>(j) * W + i] =
                    Mix(sailLight, sailShade, static_cast<double>(i) / W);
        }
    }

    // Stripes: coverage of a band of the stripe width around each projected curve.
    const double half = StripeBandWidth(W) / 2.0;
    std::vector<float> coverage(base.size(), 0.0f);
    std::vector<const StripeTruth*> bands;
    for (const StripeTruth& t : scene.truth) bands.push_back(&t);
    for (const StripeTruth& t : scene.pictureStripes) bands.push_back(&t);
    for (const StripeTruth* band : bands) {
        const StripeTruth& t = *band;
        for (std::size_t s = 0; s + 1 < t.projected.size(); ++s) {
            // Projected points are y-up; they are flipped to rows so distances match buffer
            // indices.
            const double ax = t.projected[s].x, ay = H - t.projected[s].y;
            const double bx = t.projected[s + 1].x, by = H - t.projected[s + 1].y;
            // The box grows by half the band plus one pixel, the full reach of the coverage ramp.
            const int i0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - half - 1)));
            const int i1 = std::min(W - 1, static_cast<int>(std::ceil(std::max(ax, bx) + half + 1)));
            const int j0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - half - 1)));
            const int j1 = std::min(H - 1, static_cast<int>(std::ceil(std::max(ay, by) + half + 1)));
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    const double d = DistanceToSegment(i, j, ax, ay, bx, by);
                    // Full coverage within half - 0.5 of the curve, none beyond half + 0.5. With
                    // half = 2.5: d = 2 gives 1, d = 2.5 gives 0.5, d = 3 gives 0.
                    const float c = static_cast<float>(std::clamp(half + 0.5 - d, 0.0, 1.0));
                    float& slot = coverage[static_cast<std::size_t>(j) * W + i];
                    // Taking the maximum keeps joints between consecutive segments from darkening
                    // twice.
                    slot = std::max(slot, c);
                }
        }
    }
    const Rgb stripe{28, 30, 36};
    for (std::size_t k = 0; k < base.size(); ++k)
        if (coverage[k] > 0.0f) base[k] = Mix(base[k], stripe, coverage[k]);

    // Noise, then a 3 x 3 box blur.
    for (std::size_t k = 0; k < base.size(); ++k) {
        // Each pixel index hashes separately under the seed, so the same seed repeats the picture
        // exactly.
        const std::uint64_t n = Mix64(scene.options.seed * 0x100000001b3ull + k);
        // An integer offset from -5 to 5, added to all three channels alike.
        const double v = static_cast<double>(n % 11) - 5.0;
        base[k] = {base[k].r + v, base[k].g + v, base[k].b + v};
    }
    Bitmap32 picture(W, H);
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            Rgb sum{0, 0, 0};
            int n = 0;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) {
                    const int x = i + di, y = j + dj;
                    // Edge pixels average only neighbours inside the picture, so a corner averages
                    // 4 values.
                    if (x < 0 || y < 0 || x >= W || y >= H) continue;
                    const Rgb& c = base[static_cast<std::size_t>(y) * W + x];
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    ++n;
                }
            // Opaque pixel with red in bits 16-23, green in 8-15 and blue in 0-7.
            picture.Pixel(i, j) = 0xFF000000u | (Color32{Channel(sum.r / n)} << 16) |
                                  (Color32{Channel(sum.g / n)} << 8) | Color32{Channel(sum.b / n)};
        }
    return picture;
}

std::vector<std::uint8_t> WithExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation) {
    // Only input starting with the FF D8 start-of-image marker is accepted.
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::invalid_argument("not a JPEG file");
    // APP1 "Exif\0\0", little-endian TIFF header, one directory with the
    // orientation tag (SHORT, count 1), no next directory.
    const std::vector<std::uint8_t> tiff = {
        'I',  'I',  42, 0, 8, 0, 0, 0,  // header, directory at 8
        1,    0,                        // one entry
        0x12, 0x01, 3,  0, 1, 0, 0, 0, static_cast<std::uint8_t>(orientation), 0, 0, 0,  // orientation
        0,    0,    0,  0};                                                              // no next directory
    std::vector<std::uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // The segment length counts its own two bytes: 6 + 26 payload bytes gives 34.
    const std::size_t length = app1.size() + 2;
    // Reserved first: inserting into a vector built from a 6-byte list sets
    // off a false -Warray-bounds warning of GCC 12 at -O2.
    std::vector<std::uint8_t> out;
    out.reserve(6 + app1.size() + jpeg.size());
    for (const std::uint8_t b :
         {std::uint8_t{0xFF}, std::uint8_t{0xD8}, std::uint8_t{0xFF}, std::uint8_t{0xE1},
          static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)})
        out.push_back(b);
    out.insert(out.end(), app1.begin(), app1.end());
    // The input's own start marker is skipped, because out already begins with one.
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace tv::sample
