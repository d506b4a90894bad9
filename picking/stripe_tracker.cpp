#include "picking/stripe_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/vector_geometry.h"

namespace tv {
namespace {

constexpr int kTemplateHalf = 7;  // template column of 15 pixels
constexpr int kSearchHalf = 12;   // search column of 25 pixels
constexpr int kTemplateSize = 2 * kTemplateHalf + 1;
constexpr int kSearchSize = 2 * kSearchHalf + 1;
constexpr int kOffsets = kSearchSize - kTemplateSize + 1;  // 11
constexpr float kStepLength = 10.0f;
constexpr float kStopDistance = 40.0f;
constexpr int kMaxSteps = 300;
constexpr float kMaxSine = 0.2f;

using TemplateColumn = std::array<Color32, kTemplateSize>;
using SearchColumn = std::array<Color32, kSearchSize>;

double RoundHalfEven(double p_v) {
    const double f = std::floor(p_v);
    const double d = p_v - f;
    if (d > 0.5) return f + 1.0;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// The column sample of half-height p_half at picture point p (y upwards):
// bitmap column round(x), rows round(H - y) - half .. + half clamped to the
// picture. False, with nothing read, when the column lies outside the picture.
bool SampleColumn(TrackerPicture& p_picture, const t_vect2& p, int p_half, Color32* pv_out) {
    const int w = p_picture.Width(), h = p_picture.Height();
    const double bx = p[0];
    const double by = static_cast<double>(h) - p[1];
    if (!(bx > -1.0 && bx < w + 1.0) || std::isnan(by)) return false;
    const int x = static_cast<int>(RoundHalfEven(bx));
    if (x < 0 || x >= w) return false;
    // Rows far outside all clamp to the same edge row.
    const int y = static_cast<int>(RoundHalfEven(std::clamp(by, -(p_half + 1.0), h + p_half + 1.0)));
    for (int i = 0; i <= 2 * p_half; ++i)
        pv_out[i] = p_picture.PixelAt(x, std::clamp(y - p_half + i, 0, h - 1));
    return true;
}

int ChannelDistance(Color32 a, Color32 b) {
    return std::abs(static_cast<int>(RedOf(a)) - static_cast<int>(RedOf(b))) +
           std::abs(static_cast<int>(GreenOf(a)) - static_cast<int>(GreenOf(b))) +
           std::abs(static_cast<int>(BlueOf(a)) - static_cast<int>(BlueOf(b)));
}

// Offset 0..10 at which the template fits the search column best (the first
// of equal fits).
int BestOffset(const TemplateColumn& p_template, const SearchColumn& p_search) {
    float best = 1e10f;
    int best_k = 0;
    for (int k = 0; k < kOffsets; ++k) {
        int sum = 0;  // at most 15 x 765: exact in single precision
        for (int i = 0; i < kTemplateSize; ++i) sum += ChannelDistance(p_template[i], p_search[k + i]);
        if (static_cast<float>(sum) < best) {
            best = static_cast<float>(sum);
            best_k = k;
        }
    }
    return best_k;
}

int Contrast(const TemplateColumn& p_column) {
    int lo = 255, hi = 0;
    for (const Color32 c : p_column) {
        const int l = StripeLuma(c);
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    return hi - lo;
}

// One part current column, two parts reference, rounded per channel.
void BlendTemplate(TemplateColumn& p_column, const TemplateColumn& p_reference) {
    auto mix = [](unsigned c, unsigned r) { return static_cast<std::uint8_t>((c + 2 * r + 1) / 3); };
    for (int i = 0; i < kTemplateSize; ++i) {
        const Color32 c = p_column[i], r = p_reference[i];
        p_column[i] = MakeColor32(mix(RedOf(c), RedOf(r)), mix(GreenOf(c), GreenOf(r)),
                                  mix(BlueOf(c), BlueOf(r)), AlphaOf(c));
    }
}

t_vect2 Unit(t_vect2 v) {
    normaliser_2d(v);
    return v;
}

// The point the three candidates give: the prediction when none is
// accepted, the one accepted, the midpoint of two, or of the closest pair.
t_vect2 NextPoint(const t_vect2& q, const std::array<t_vect2, 3>& c, const std::array<bool, 3>& ok) {
    const int count = ok[0] + ok[1] + ok[2];
    if (count == 0) return q;
    if (count == 1) return ok[0] ? c[0] : (ok[1] ? c[1] : c[2]);
    if (count == 2) {
        if (!ok[0]) return milieu_2d(c[1], c[2]);
        if (!ok[1]) return milieu_2d(c[0], c[2]);
        return milieu_2d(c[0], c[1]);
    }
    const float d01 = std::fabs(c[0][1] - c[1][1]);
    const float d12 = std::fabs(c[1][1] - c[2][1]);
    const float d20 = std::fabs(c[2][1] - c[0][1]);
    if (d12 > d01) return d20 > d01 ? milieu_2d(c[0], c[1]) : milieu_2d(c[2], c[0]);
    return d20 > d12 ? milieu_2d(c[1], c[2]) : milieu_2d(c[2], c[0]);
}

// Walks from p_start towards p_target; returns the points found, in walking
// order (neither the start nor the target).
std::vector<t_vect2> TrackSide(TrackerPicture& p_picture, const t_vect2& p_start, const t_vect2& p_target,
                               const t_vect2& p_chord) {
    std::vector<t_vect2> points;
    TemplateColumn reference{}, column{};
    SearchColumn search{};
    t_vect2 cur = p_start, prev = p_start;
    for (int step = 1; step <= kMaxSteps; ++step) {
        if (!SampleColumn(p_picture, cur, kTemplateHalf, column.data())) break;
        const bool first = step == 1;
        t_vect2 d;
        float dist;
        if (first) {
            reference = column;
            d = vecteur_2d(cur, p_target);
            dist = norme_2d(d);
        } else {
            BlendTemplate(column, reference);
            dist = distance_2d(cur, p_target);
            d = somme_2d(Unit(vecteur_2d(prev, cur)), Unit(vecteur_2d(cur, p_target)));
        }
        prev = cur;
        if (dist < kStopDistance) break;
        const t_vect2 q = somme_2d(cur, multiplier_2d(Unit(d), kStepLength));
        std::array<t_vect2, 3> candidates{{{q[0] - 1.0f, q[1]}, q, {q[0] + 1.0f, q[1]}}};
        std::array<bool, 3> accepted{};
        bool inside = true;
        for (std::size_t j = 0; j < 3 && inside; ++j) {
            t_vect2& c = candidates[j];
            inside = SampleColumn(p_picture, c, kSearchHalf, search.data());
            if (!inside) break;
            c[1] -= static_cast<float>(BestOffset(column, search) - (kOffsets / 2));
            accepted[j] =
                first || std::fabs(std::sin(angle_signe_2d(vecteur_2d(cur, c), p_chord))) < kMaxSine;
        }
        // The prediction left the picture sideways: the side ends here.
        if (!inside) break;
        cur = NextPoint(q, candidates, accepted);
        points.push_back(cur);
    }
    return points;
}

}  // namespace

int StripeLuma(Color32 p_pixel) {
    return static_cast<int>((61u * RedOf(p_pixel) + 174u * GreenOf(p_pixel) + 21u * BlueOf(p_pixel)) >> 8);
}

void TrackStripeLine(TrackerPicture& p_picture, const t_polygone_2d& p_entry, t_polygone_2d& pv_sortie) {
    if (p_entry.Count() != 3 || p_picture.Width() <= 0 || p_picture.Height() <= 0) return;
    const t_vect2 p0 = p_entry[0], p1 = p_entry[1], p2 = p_entry[2];

    // The middle point moves to the column of highest contrast within 2
    // pixels. On the edge-filtered picture the contrast of a thin stripe
    // saturates at every offset, so equal contrasts keep the picked column:
    // the greatest contrast wins, the offset nearest to 0 among equals, and
    // of -k and +k the first in the order -2..+2.
    TemplateColumn column{};
    int best_contrast = 0;
    float best_offset = 0.0f;
    for (const int offset : {0, -1, 1, -2, 2}) {
        const t_vect2 p{p1[0] + static_cast<float>(offset), p1[1]};
        if (!SampleColumn(p_picture, p, kTemplateHalf, column.data())) continue;
        const int contrast = Contrast(column);
        if (contrast > best_contrast) {
            best_contrast = contrast;
            best_offset = static_cast<float>(offset);
        }
    }
    const t_vect2 m{p1[0] + best_offset, p1[1]};
    const t_vect2 chord = vecteur_2d(p0, p2);

    const std::vector<t_vect2> towards_end = TrackSide(p_picture, m, p2, chord);
    const std::vector<t_vect2> towards_start = TrackSide(p_picture, m, p0, chord);

    t_liste_vect2 track;
    track.Ajouter(p0);
    for (auto it = towards_start.rbegin(); it != towards_start.rend(); ++it) track.Ajouter(*it);
    track.Ajouter(m);
    for (const t_vect2& p : towards_end) track.Ajouter(p);
    track.Ajouter(p2);
    pv_sortie.transfererFrom(track);
}

}  // namespace tv

void TrackStripeLine(const TBitmap32& p_bitmap, const t_polygone_2d& p_entry, t_polygone_2d& pv_sortie) {
    tv::BitmapTrackerPicture picture(p_bitmap);
    tv::TrackStripeLine(picture, p_entry, pv_sortie);
}
