// Section outlines of the tube: one outline of Q points per station, point j
// of one station matching point j of the next. An ellipse without a custom
// outline; a custom outline either brought to Q points as it is, or cleaned,
// cut in half, given corners matched across stations and resampled between
// them by one of seven methods, then mirrored.

#include <algorithm>
#include <cmath>

#include "foundation/integer_lists.h"
#include "foundation/real_list.h"
#include "foundation/single_precision.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/intersection_records.h"
#include "rig/mast_element.h"

namespace {

using tv::geom::kPi;
constexpr float kHalfPi = 1.5707964f;

// Rounds to the nearest integer in the current rounding mode; under the default mode halves go to
// the even neighbour, so nint(10.5) is 10 and nint(11.5) is 12, which decides G for even Q.
std::int32_t nint(double x) {
    return static_cast<std::int32_t>(std::nearbyint(x));
}

float PolarAngle(const t_vect2& v) {
    return angle_signe_2d({1.0f, 0.0f}, v);
}

// The crossing of the line from the centre in a direction with the outline,
// the one lying along the direction; the centre when there is none.
t_vect2 OutlineRadius(const t_polygone_2d& B, const t_vect2& centre, float angle) {
    const t_vect2 dir{std::cos(angle), std::sin(angle)};
    t_intersection_poly_2d outcome;
    B.IntersectionAvecDroite(centre, dir, outcome);
    if (outcome.nb == 1) return outcome.Pt1;
    if (outcome.nb == 2) {
        // With two crossings Pt2 wins whenever it lies on the forward side of the centre
        // (non-negative dot product with dir); otherwise Pt1 is answered without a check of its
        // side.
        return produit_scalaire_2d(dir, vecteur_2d(centre, outcome.Pt2)) >= 0.0f ? outcome.Pt2 : outcome.Pt1;
    }
    return centre;
}

// Working state of one station: Clean fills B and centre, CouperDemiSection may replace B with its
// upper half, CalculerCoinsSections and RecalerCoinsSection fill corners, descriptors and shift,
// and Build rotates the corner lists before Resampled or Radial reads them.
struct Station {
    std::unique_ptr<t_polygone_2d> B;  // cleaned outline, or null
    t_vect2 centre{0.0f, 0.0f};
    // Indices into B; after RecalerCoinsSection they are sorted and run parallel to descriptors.
    std::vector<std::int32_t> corners;
    // Until RecalerCoinsSection this list can be longer than corners, holding descriptors borrowed
    // from neighbouring stations.
    std::vector<t_vect2> descriptors;  // (phi, beta) per corner
    // Position in corners and descriptors of the corner that must come first; -1 while unknown, 0
    // once Build has rotated the lists.
    std::int32_t shift = -1;
    // Set on entry to CalculerCoinsSections so a repeated call for this station returns at once.
    bool cornersFound = false;
    std::int32_t ownCornerCount = 0;  // corners found on this outline itself
};

// Phi is the point's polar angle seen from the centre and beta the direction of its bisector; the
// two ends get the fixed betas 0 and pi, so the first and last points of every outline agree in
// beta.
t_vect2 Descriptor(const t_polygone_2d& B, const t_vect2& centre, std::int32_t i) {
    const float phi = PolarAngle(vecteur_2d(centre, B.get_element(i)));
    float beta;
    if (i == 0)
        beta = 0.0f;
    else if (i == B.Count() - 1)
        beta = static_cast<float>(kPi);
    else
        beta = PolarAngle(B.GetVecteurBissectricePolyOuvert(i));
    return {phi, beta};
}

// |dphi| + |dbeta|, each angle of b brought within pi of a's.
float DescriptorDistance(const t_vect2& a, const t_vect2& b) {
    float sum = 0.0f;
    for (int c = 0; c < 2; ++c) {
        // Example: components 3.0 and -3.0 differ by -6.0, which the wrapping below turns into
        // about 0.28, so angles near +pi and -pi count as close.
        double d = double(b[std::size_t(c)]) - a[std::size_t(c)];
        while (d > kPi) d -= 2 * kPi;
        while (d < -kPi) d += 2 * kPi;
        sum += static_cast<float>(std::fabs(d));
    }
    return sum;
}

// Greedy matching of two descriptor lists (cheapest pairs first, each
// descriptor used once, pairs under pi/2 only). Answers the pairs (a, b).
std::vector<std::pair<std::size_t, std::size_t>> ApparierCoins(const std::vector<t_vect2>& A,
                                                               const std::vector<t_vect2>& B) {
    struct Pair {
        float distance;
        std::size_t a, b;
    };
    std::vector<Pair> pairs;
    for (std::size_t a = 0; a < A.size(); ++a)
        for (std::size_t b = 0; b < B.size(); ++b) {
            const float d = DescriptorDistance(A[a], B[b]);
            if (d < kHalfPi) pairs.push_back({d, a, b});
        }
    // The stable sort keeps pairs of equal distance in loop order, so ties go to the lower index
    // in A, then in B.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& x, const Pair& y) { return x.distance < y.distance; });
    std::vector<bool> takenA(A.size()), takenB(B.size());
    std::vector<std::pair<std::size_t, std::size_t>> result;
    for (const Pair& p : pairs) {
        // A pair whose corner on either side is already used is skipped, so each index appears in
        // at most one answered pair, and a corner at pi/2 or more from every other stays
        // unmatched.
        if (takenA[p.a] || takenB[p.b]) continue;
        takenA[p.a] = takenB[p.b] = true;
        result.emplace_back(p.a, p.b);
    }
    return result;
}

// Moves corner p of a sorted index list one step (down, or up) to make room,
// pushing its neighbours while the order is not restored; false when no gap
// above 1 exists in that direction among the interior positions.
bool DecalerIndiceCoin(std::vector<std::int32_t>& F, std::size_t p, bool p_top) {
    const std::size_t n = F.size();
    // Lists of fewer than three entries and the two end positions are refused, so the first and
    // last entries are never the one moved.
    if (n < 3 || p == 0 || p >= n - 1) return false;
    bool found = false;
    if (p_top) {
        // Looks from p upward for two consecutive entries more than 1 apart; that gap is what
        // absorbs the push.
        for (std::size_t q = p; q + 1 < n && q <= n - 2 && !found; ++q) found = F[q + 1] - F[q] > 1;
    } else {
        for (std::size_t q = p; q >= 1 && !found; --q) found = F[q] - F[q - 1] > 1;
    }
    if (!found) return false;
    if (p_top) {
        F[p] += 1;
        // Each following entry that is no longer above its predecessor is set one above it,
        // stopping at the first that already is.
        for (std::size_t q = p + 1; q < n && F[q] <= F[q - 1]; ++q) F[q] = F[q - 1] + 1;
    } else {
        // Example: F = {0, 5, 5, 8}, p = 1, downward: the gap 5-0 is found at once, F[1] becomes 4
        // and nothing needs pushing, giving {0, 4, 5, 8}.
        F[p] -= 1;
        for (std::size_t q = p; q >= 1 && F[q - 1] >= F[q]; --q) F[q - 1] = F[q] - 1;
    }
    return true;
}

// Keeps per-station state in stations and, in counts, the gap point counts fixed by the first
// resampled station, so later stations share its distribution.
class SectionBuilder {
public:
    SectionBuilder(t_pMat& p_mat, std::int32_t p_Q) : p(p_mat), Q(p_Q) {
        method = p.f_SectionDiscretizationMethod;
        // Method 6 keeps whole outlines; every other method builds the upper half and mirrors it,
        // so G is the point count of one half, e.g. Q = 21 gives G = 11 and 2*11-1 = 21 points
        // after mirroring.
        halfSections = method != 6;
        G = halfSections ? nint((Q + 1) / 2.0) : Q;
    }

    void Build(t_liste_polygone_2d& p_liste);

private:
    // Stations past the end of the custom outline list have no outline and get an ellipse in
    // Build.
    t_polygone_2d* Contour(std::int32_t i) const {
        return i < p.f_listePolySections.Count() ? p.f_listePolySections.get_element(i) : nullptr;
    }
    // Resampling is on for stations past the end of the flag list.
    bool Resample(std::int32_t i) const {
        return i < p.f_listeRediscretiseSections.Count() ? p.f_listeRediscretiseSections.get_valeur(i) : true;
    }
    // Stations past the end of the offset list are not shifted.
    t_vect2 Offset(std::int32_t i) const {
        return i < p.f_OffsetSectionsTube.Count() ? p.f_OffsetSectionsTube.get_element(i) : vect2_nul;
    }
    void Clean(std::int32_t i);
    void CouperDemiSection(Station& s);
    void CalculerCoinsSections(std::int32_t i);
    void RecalerCoinsSection(Station& s);
    std::unique_ptr<t_polygone_2d> Ellipse(std::int32_t i) const;
    std::unique_ptr<t_polygone_2d> Raw(std::int32_t i) const;
    std::unique_ptr<t_polygone_2d> Resampled(Station& s);
    std::unique_ptr<t_polygone_2d> Radial(std::int32_t i, const Station& s) const;

    t_pMat& p;
    std::int32_t Q;
    std::int32_t G;
    std::int32_t method;
    bool halfSections;
    // Cleared by Clean when a closed outline winds around its centre beyond the bound there; Build
    // then uses Radial instead of corner matching for every station.
    bool cornersUsable = true;
    std::vector<Station> stations;
    std::vector<std::int32_t> counts;  // points between corners, from the first resampled station
    // Set once counts are computed, so the first resampled station alone decides them.
    bool countsFixed = false;
};

void SectionBuilder::Clean(std::int32_t i) {
    Station& s = stations[std::size_t(i)];
    const t_polygone_2d* source = Contour(i);
    // No copy is kept for a station without an outline or with resampling off, leaving s.B null;
    // Build sends those to Ellipse or Raw.
    if (source == nullptr || source->Count() == 0 || !Resample(i)) return;
    auto B = std::make_unique<t_polygone_2d>(*source);
    // The centre is the barycentre, taken before duplicates and inner points are removed and taken
    // again after the start point is trimmed.
    const auto centre = [&B] {
        t_vect2 c = B->BaryCentre();
        if (std::fabs(c[1]) < 1e-8f) c[1] = 0.0f;
        return c;
    };
    s.centre = centre();
    B->retirer_doublons_consecutif(1e-5f, false, true);
    const bool counterClockwise = B->SensRotationIsTrigo();
    const auto concave = [&](std::int32_t k) {
        const float a = B->AngleAuPoint(k, true, true);
        // A vertex is dropped unless its angle has the sign of the outline's winding; a zero or
        // NaN angle fails both tests, so such vertices go too.
        return counterClockwise ? !(a > 0.0f) : !(a < 0.0f);
    };
    for (std::int32_t k = 1; k < B->Count() - 1;) {
        if (concave(k)) {
            B->supprimer_element(k);
            // Steps back one vertex after a removal, since the previous vertex now has a new
            // neighbour and must be judged again; this loop never removes index 0 or the last
            // point.
            if (k > 1) --k;
        } else {
            ++k;
        }
    }
    // The start point is trimmed only when it lies off the centre's height and more than three
    // points remain.
    if (B->Count() > 3 && std::fabs(B->premier()[1] - s.centre[1]) >= 1e-8f) {
        while (B->Count() >= 4 && concave(0)) {
            B->supprimer_element(0);
            // The last point is overwritten with the new first so a closed outline stays closed.
            B->set_element(B->Count() - 1, B->premier());
        }
        s.centre = centre();
    }
    // One closed outline whose total rotation around the centre exceeds the bound disables corner
    // matching for all stations, not only this one.
    if (B->IsFerme(1e-8f) && std::fabs(B->GetAngleRotationTotal(s.centre)) > 7.853981633974483)
        cornersUsable = false;
    s.B = std::move(B);
}

void SectionBuilder::CouperDemiSection(Station& s) {
    t_polygone_2d copy(*s.B);
    // Works on a counter-clockwise copy so that, started from the right-hand crossing, the walk
    // around an outline enclosing its centre goes over the upper side first.
    if (!copy.SensRotationIsTrigo()) copy.inverser();
    t_intersection_poly_2d outcome;
    IntersectionDroitePolygone2d(copy, s.centre, {1.0f, 0.0f}, outcome);
    // Only an outline crossed exactly twice by the horizontal line through the centre is cut;
    // otherwise s.B stays the whole cleaned outline.
    if (outcome.nb != 2) {
        tv::ShowUserMessage("Problem with mast section data.");
        return;
    }
    // The later segment first, so the earlier index stays valid.
    struct Crossing {
        t_vect2 P;
        std::int32_t seg;
    };
    Crossing c1{outcome.Pt1, outcome.idSeg1}, c2{outcome.Pt2, outcome.idSeg2};
    if (c1.seg > c2.seg) std::swap(c1, c2);
    copy.inserer(c2.P, c2.seg + 1);
    copy.inserer(c1.P, c1.seg + 1);
    // c2 was inserted at c2.seg+1, and the later insertion of c1 before it moves it to c2.seg+2.
    const std::int32_t i1 = c1.seg + 1, i2 = c2.seg + 2;
    // The walk starts at the crossing with the larger x, the right end of the half outline.
    copy.StartPolyFermeAtIndice(c1.P[0] >= c2.P[0] ? i1 : i2);
    copy.retirer_doublons_consecutif(1e-5f, false, false);
    // Drops the closing copy of the start point.
    if (copy.Count() > 0) copy.supprimer_element(copy.Count() - 1);
    for (std::int32_t k = 1; k < copy.Count();) {
        // Every point after the first lying more than 1e-6 below the centre is removed, leaving
        // the upper half from the right crossing to the left one.
        if (copy.get_element(k)[1] < s.centre[1] - 1e-6f)
            copy.supprimer_element(k);
        else
            ++k;
    }
    if (copy.Count() < 2) {
        tv::ShowUserMessage("Problem with mast section data.");
        return;
    }
    // Both ends are put exactly on the centre line, so the mirror built in Resampled joins them.
    copy.set_element(0, {copy.premier()[0], s.centre[1]});
    copy.set_element(copy.Count() - 1, {copy.dernier()[0], s.centre[1]});
    if (copy.Count() < 50) {
        const float step = copy.longueur_dev() / 50.0f;
        auto dense = std::make_unique<t_polygone_2d>();
        for (std::int32_t k = 0; k < copy.Count(); ++k) {
            const t_vect2 A = copy.get_element(k);
            dense->Ajouter(A);
            // With a zero step no inner points are inserted.
            if (k + 1 == copy.Count() || !(step > 0.0f)) continue;
            const t_vect2 B = copy.get_element(k + 1);
            // Example: length 2 gives step 0.04; a segment of 0.2 gets nint(5)-1 = 4 inner points
            // 0.04 apart, and a segment shorter than 1.5 steps gets none.
            const std::int32_t n = std::max(0, nint(distance_2d(A, B) / step) - 1);
            for (std::int32_t j = 1; j <= n; ++j)
                dense->Ajouter(
                    {A[0] + (B[0] - A[0]) * j / float(n + 1), A[1] + (B[1] - A[1]) * j / float(n + 1)});
        }
        s.B = std::move(dense);
    } else {
        s.B = std::make_unique<t_polygone_2d>(copy);
    }
}

void SectionBuilder::RecalerCoinsSection(Station& s) {
    const t_polygone_2d& B = *s.B;
    std::vector<t_vect2> all;
    // Descriptors of every point of this outline, the candidates the wanted corners are matched
    // against.
    for (std::int32_t k = 0; k < B.Count(); ++k) all.push_back(Descriptor(B, s.centre, k));
    struct Corner {
        std::int32_t index;
        bool start;
    };
    std::vector<Corner> corners;
    // Each wanted descriptor, own or borrowed from a neighbour, lands on the point whose
    // descriptor is nearest, the first such point on ties.
    for (std::size_t d = 0; d < s.descriptors.size(); ++d) {
        std::int32_t best = 0;
        float dmin = 1e30f;
        for (std::size_t k = 0; k < all.size(); ++k) {
            const float dist = DescriptorDistance(s.descriptors[d], all[k]);
            if (dist < dmin) {
                dmin = dist;
                best = std::int32_t(k);
            }
        }
        // The flag follows the start corner through the sort so shift can be found again
        // afterwards.
        corners.push_back({best, std::int32_t(d) == s.shift});
    }
    std::stable_sort(corners.begin(), corners.end(),
                     [](const Corner& a, const Corner& b) { return a.index < b.index; });
    std::vector<std::int32_t> F;
    for (const Corner& c : corners) F.push_back(c.index);
    // Two descriptors can land on the same point; the earlier entry is moved down one index if
    // there is room, else the later one is moved up.
    for (std::size_t k = 0; k + 1 < F.size(); ++k) {
        if (F[k] != F[k + 1]) continue;
        if (!DecalerIndiceCoin(F, k, false)) DecalerIndiceCoin(F, k + 1, true);
    }
    s.corners.clear();
    s.descriptors.clear();
    s.shift = -1;
    for (std::size_t k = 0; k < F.size(); ++k) {
        // Clamping keeps a moved index on the outline; corners and descriptors are rebuilt from
        // real points, so they are parallel from here on.
        const std::int32_t index = std::clamp(F[k], 0, B.Count() - 1);
        s.corners.push_back(index);
        s.descriptors.push_back(all[std::size_t(index)]);
        if (corners[k].start) s.shift = std::int32_t(k);
    }
}

void SectionBuilder::CalculerCoinsSections(std::int32_t i) {
    const std::int32_t n = std::int32_t(stations.size());
    if (i >= n) return;
    Station& s = stations[std::size_t(i)];
    // A station without an outline passes the call on to the next station.
    if (!s.B) {
        CalculerCoinsSections(i + 1);
        return;
    }
    if (s.cornersFound) return;
    s.cornersFound = true;
    const t_polygone_2d& B = *s.B;
    s.corners.clear();
    s.descriptors.clear();
    for (std::int32_t k = 0; k < B.Count(); ++k) {
        // Corners are both ends and every inner vertex whose |AngleAuPoint| exceeds pi/8.
        if (k == 0 || k == B.Count() - 1 || std::fabs(B.AngleAuPoint(k, false, false)) > kPi / 8) {
            s.corners.push_back(k);
            s.descriptors.push_back(Descriptor(B, s.centre, k));
        }
    }
    // Kept apart from the merged list so Build can compare what each outline itself shows.
    s.ownCornerCount = std::int32_t(s.corners.size());
    // The nearest earlier outlined station: its unmatched corners join ours.
    for (std::int32_t j = i - 1; j >= 0; --j) {
        const Station& before = stations[std::size_t(j)];
        if (!before.B) continue;
        const auto pairs = ApparierCoins(before.descriptors, s.descriptors);
        std::vector<bool> matched(before.descriptors.size());
        for (const auto& [a, b] : pairs) matched[a] = true;
        for (std::size_t a = 0; a < before.descriptors.size(); ++a)
            if (!matched[a]) s.descriptors.push_back(before.descriptors[a]);
        break;
    }
    // The nearest later outlined station, computed first.
    std::int32_t k = i + 1;
    while (k < n && !stations[std::size_t(k)].B) ++k;
    if (k < n) {
        // The later station is finished first, including its RecalerCoinsSection, so its list
        // already holds the corners gathered from the rest of the tube; corners thus also flow
        // backward.
        CalculerCoinsSections(k);
        const Station& after = stations[std::size_t(k)];
        const auto pairs = ApparierCoins(after.descriptors, s.descriptors);
        std::vector<bool> matched(after.descriptors.size());
        for (const auto& [a, b] : pairs) {
            matched[a] = true;
            // The start corner is inherited: if the later station's start matches one of ours,
            // that one becomes our start.
            if (std::int32_t(a) == after.shift) s.shift = std::int32_t(b);
        }
        for (std::size_t a = 0; a < after.descriptors.size(); ++a) {
            if (matched[a]) continue;
            s.descriptors.push_back(after.descriptors[a]);
            // An unmatched start is appended, and the appended copy becomes our start.
            if (std::int32_t(a) == after.shift) s.shift = std::int32_t(s.descriptors.size()) - 1;
        }
    } else {
        // The last outlined station starts at its first corner, the start of its outline.
        s.shift = 0;
    }
    RecalerCoinsSection(s);
}

std::unique_ptr<t_polygone_2d> SectionBuilder::Ellipse(std::int32_t i) const {
    const t_vect3 sec = p.f_sectionsTube.get_element(i);
    const double a = sec[0], b = sec[1];
    const t_vect2 o = Offset(i);
    auto poly = std::make_unique<t_polygone_2d>();
    for (std::int32_t k = 0; k < Q; ++k) {
        // Q angles from 0 to 2*pi inclusive, so the last point repeats the first;
        // CalculerSectionsTube makes Q at least 3, so Q-1 is never zero.
        const double theta = 2 * kPi * k / (Q - 1);
        // Polar radius of an ellipse with semi-axes a along x and b along y: for positive axes,
        // theta = 0 gives r = a*b/b = a and theta = pi/2 gives r = b.
        const double den = std::sqrt(std::pow(a * std::sin(theta), 2) + std::pow(b * std::cos(theta), 2));
        // A zero axis puts its points on the centre.
        const double r = den > 0.0 ? a * b / den : 0.0;
        poly->Ajouter(
            {static_cast<float>(r * std::cos(theta)) + o[0], static_cast<float>(r * std::sin(theta)) + o[1]});
    }
    poly->set_element(Q - 1, poly->premier());  // closed exactly
    return poly;
}

std::unique_ptr<t_polygone_2d> SectionBuilder::Raw(std::int32_t i) const {
    // The offset is applied before anything else, so Build adds none to this outline.
    const t_vect2 o = Offset(i);
    auto poly = std::make_unique<t_polygone_2d>(*Contour(i));
    for (std::int32_t k = 0; k < poly->Count(); ++k) {
        const t_vect2 v = poly->get_element(k);
        poly->set_element(k, {v[0] + o[0], v[1] + o[1]});
    }
    poly->retirer_doublons_consecutif(1e-5f, false, true);
    const t_cadre frame = poly->cadre(true);
    float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
    for (std::int32_t k = 0; k < poly->Count(); ++k) {
        const t_vect2 v = poly->get_element(k);
        xmin = std::min(xmin, v[0]);
        xmax = std::max(xmax, v[0]);
        ymin = std::min(ymin, v[1]);
        ymax = std::max(ymax, v[1]);
    }
    (void)frame;
    // Midpoints of the bounding box's vertical sides; vertices within 1e-5 of them are listed in
    // kept, which is passed to each removal search.
    const t_vect2 right{xmax, (ymin + ymax) / 2}, left{xmin, (ymin + ymax) / 2};
    t_liste_indice kept;
    for (std::int32_t k = 0; k < poly->Count(); ++k)
        if (egaux_2d(poly->get_element(k), right, 1e-5f) || egaux_2d(poly->get_element(k), left, 1e-5f))
            kept.ajouter(k);
    while (poly->Count() > Q) {
        const std::int32_t k = poly->trouveIndicePointAnglePlusFaible(true, &kept);
        if (k < 0) break;
        poly->supprimer_element(k);
        // Removal shifts later vertices down, so kept indices above k are lowered to keep naming
        // the same vertices.
        for (int j = 0; j < kept.Count(); ++j)
            if (kept.get_valeur(j) > k) kept.SetAt(j, kept.get_valeur(j) - 1);
    }
    while (poly->Count() < Q) {
        const std::int32_t k = poly->trouveIndiceDepSegmentPlusLong();
        // When no segment can be split, origin points are appended to reach Q.
        if (k < 0 || k + 1 >= poly->Count()) {
            poly->Ajouter({0.0f, 0.0f});
            continue;
        }
        // Otherwise the segment starting at k is split at its midpoint.
        const t_vect2 m = milieu_2d(poly->get_element(k), poly->get_element(k + 1));
        poly->inserer(m, k + 1);
    }
    const std::int32_t start = poly->trouveIndicePointPlusProche(right);
    // The outline is restarted at the vertex nearest the right midpoint, unless that vertex is
    // already an end.
    if (start > 0 && start < poly->Count() - 1) poly->StartPolyFermeAtIndice(start);
    return poly;
}

std::unique_ptr<t_polygone_2d> SectionBuilder::Resampled(Station& s) {
    const t_polygone_2d& B = *s.B;
    std::vector<std::int32_t> F = s.corners;
    // The last point always closes the corner list, so the pairs F[k], F[k+1] cover the whole
    // outline.
    if (F.empty() || F.back() != B.Count() - 1) F.push_back(B.Count() - 1);
    F[0] = 0;  // the first pair always starts at the first point
    const std::int32_t cornerCount = std::int32_t(F.size());
    // D is the number of points left for the gaps once every corner has its own point.
    const std::int32_t D = G - cornerCount;
    const float S = B.longueur_dev();
    auto result = std::make_unique<t_polygone_2d>();
    if (!countsFixed) {
        counts.clear();
        float s1 = 0.0f;
        const float last =
            cornerCount >= 2 ? B.longueur_dev_entre(F[std::size_t(cornerCount - 2)], F.back()) : 0.0f;
        for (std::int32_t k = 0; k + 1 < cornerCount; ++k) {
            std::int32_t pk;
            // Methods 0 and 7 upward share points by polar angle: a gap spanning t2-t1 gets D
            // times its share of pi, e.g. D = 8 and corners at 0, pi/4 and pi give 2 and 6.
            if (method == 0 || method >= 7) {
                const double t1 = PolarAngle(vecteur_2d(s.centre, B.get_element(F[std::size_t(k)])));
                const double t2 = PolarAngle(vecteur_2d(s.centre, B.get_element(F[std::size_t(k + 1)])));
                pk = nint(D * (t2 - t1) / kPi);
            } else {
                const float l = B.longueur_dev_entre(F[std::size_t(k)], F[std::size_t(k + 1)]);
                // Method 5 shares by length without the last gap, which gets 0 here and the
                // remainder in the loop below.
                if (method == 5)
                    pk = k + 2 == cornerCount ? 0 : nint(D * l / std::max(S - last, 1e-12f));
                else
                    pk = nint(D * l / std::max(S, 1e-12f));
                s1 += l;
            }
            // A negative count, as from a decreasing angle, becomes 0.
            counts.push_back(std::max(pk, 0));
        }
        // Only the first station to reach this point computes counts; later stations reuse them,
        // so point counts per gap match across stations.
        countsFixed = true;
    }
    float s1 = 0.0f;
    for (std::int32_t k = 0; k + 1 < cornerCount; ++k) {
        const std::int32_t a = F[std::size_t(k)], b = F[std::size_t(k + 1)];
        result->Ajouter(B.get_element(a));
        std::int32_t pk = k < std::int32_t(counts.size()) ? counts[std::size_t(k)] : 0;
        // R is the total this pass would give: points so far, pk inner points and one per
        // remaining corner.
        const std::int32_t R = cornerCount + result->Count() + pk - k - 1;
        if (R > G) pk -= R - G;
        // Excess is cut from the current gap and any shortfall goes to the last gap, e.g. G = 11,
        // three corners, counts {3, 3}: the second gap has R = 3+5+3-1-1 = 9 and gets 5 points,
        // for 11 in all.
        if (k + 2 == cornerCount && R < G) pk += G - R;
        pk = std::max(pk, 0);
        const float l = B.longueur_dev_entre(a, b);
        // Angle methods place points on the outline along rays at evenly spaced polar angles
        // between the two corners.
        if (method == 0 || method >= 7) {
            const double t1 = PolarAngle(vecteur_2d(s.centre, B.get_element(a)));
            const double t2 = PolarAngle(vecteur_2d(s.centre, B.get_element(b)));
            for (std::int32_t j = 1; j <= pk; ++j)
                result->Ajouter(
                    OutlineRadius(B, s.centre, static_cast<float>(t1 + j * (t2 - t1) / (pk + 1))));
        } else if (method == 1 || method == 6) {
            for (std::int32_t j = 1; j <= pk; ++j)
                result->Ajouter(B.PointaRel((s1 + j * l / float(pk + 1)) / S, S, false));
        } else {
            // Methods 2 to 5 resample the piece between the corners on its own, method 2 by
            // discretiserSansTenirCompteDesCoinsMethodeFleche and the others by the geometric law,
            // keeping at most pk inner points.
            std::unique_ptr<t_polygone_2d> piece = B.fragment(a, b, false, true);
            if (method == 2)
                piece->discretiserSansTenirCompteDesCoinsMethodeFleche(pk + 1, true);
            else
                piece->discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(
                    LoiRepartitionGeometrique(pk + 1));
            std::int32_t added = 0;
            for (std::int32_t j = 1; j + 1 < piece->Count() && added < pk; ++j, ++added)
                result->Ajouter(piece->get_element(j));
            // A resampling that gave fewer points is completed along the length.
            for (; added < pk; ++added)
                result->Ajouter(B.PointaRel((s1 + (added + 1) * l / float(pk + 1)) / S, S, false));
        }
        s1 += l;
    }
    result->Ajouter(B.dernier());
    // Methods 4 and 5 reverse the result, so it starts at B's last point.
    if (method == 4 || method == 5) result->inverser();
    if (halfSections) {
        const std::int32_t count = result->Count();
        // Mirrors every point but the last across the horizontal line through the centre,
        // last-but-one first, so the shared end is not repeated and the outline ends on point 0's
        // mirror.
        for (std::int32_t m = 1; m <= count - 1; ++m) {
            const t_vect2 v = result->get_element(count - m - 1);
            result->Ajouter({v[0], 2 * s.centre[1] - v[1]});
        }
    }
    return result;
}

std::unique_ptr<t_polygone_2d> SectionBuilder::Radial(std::int32_t i, const Station& s) const {
    const t_polygone_2d& B = *s.B;
    auto result = std::make_unique<t_polygone_2d>();
    // Q rays at equal angles from 0 to 2*pi inclusive, each giving the crossing OutlineRadius
    // finds.
    for (std::int32_t k = 0; k < Q; ++k)
        result->Ajouter(OutlineRadius(B, s.centre, static_cast<float>(2 * kPi * k / (Q - 1))));
    // Sharp vertices replace the nearest free ray point on their side.
    const t_polygone_2d& raw = *Contour(i);
    // The height of the uncleaned outline sets the threshold: corners within 1/200 of it from the
    // centre line are ignored.
    float ymin = 1e30f, ymax = -1e30f;
    for (std::int32_t k = 0; k < raw.Count(); ++k) {
        ymin = std::min(ymin, raw.get_element(k)[1]);
        ymax = std::max(ymax, raw.get_element(k)[1]);
    }
    struct Corner {
        float angle;
        t_vect2 P;
    };
    std::vector<Corner> corners;
    for (std::int32_t k = 1; k < B.Count() - 1; ++k) {
        const float a = std::fabs(B.AngleAuPoint(k, false, false));
        const t_vect2 P = B.get_element(k);
        if (a > kPi / 8 && std::fabs(P[1] - s.centre[1]) > (ymax - ymin) / 200.0f) corners.push_back({a, P});
    }
    // The sharpest corners are placed first, so they claim the nearest ray points before blunter
    // ones.
    std::stable_sort(corners.begin(), corners.end(),
                     [](const Corner& a, const Corner& b) { return a.angle > b.angle; });
    std::vector<bool> locked(std::size_t(Q), false);
    // Point 0 and the middle point, e.g. index 10 at angle pi for Q = 21, are never replaced.
    locked[0] = true;
    locked[std::size_t(nint((Q - 1) / 2.0))] = true;
    for (const Corner& c : corners) {
        std::int32_t start, end;
        // Corners above the centre search the first half of the rays, the others the second half;
        // the closing last point is in neither range. For Q = 21 the ranges are 1..9 and 11..19.
        if (c.P[1] > s.centre[1]) {
            start = 1;
            end = Q / 2 - 1;
        } else {
            start = Q - Q / 2;
            end = Q - 2;
        }
        std::int32_t best = -1;
        float dmin = 1e30f;
        for (std::int32_t k = start; k <= end; ++k) {
            if (k < 0 || k >= Q || locked[std::size_t(k)]) continue;
            const float d = distance_2d(result->get_element(k), c.P);
            if (d < dmin) {
                dmin = d;
                best = k;
            }
        }
        if (best < 0) continue;
        result->set_element(best, c.P);
        // A replaced point is locked, so each ray point takes at most one corner.
        locked[std::size_t(best)] = true;
    }
    return result;
}

void SectionBuilder::Build(t_liste_polygone_2d& p_liste) {
    const std::int32_t n = p.f_sectionsTube.Count();
    // 1. Custom outlines run counter-clockwise.
    for (std::int32_t i = 0; i < p.f_listePolySections.Count(); ++i) {
        t_polygone_2d* c = p.f_listePolySections.get_element(i);
        if (c != nullptr && c->Count() >= 3 && !c->SensRotationIsTrigo()) c->inverser();
    }
    // 2. Cleaning.
    stations.resize(std::size_t(n));
    // Every station is cleaned before corners are sought, since any one of them may turn
    // cornersUsable off.
    for (std::int32_t i = 0; i < n; ++i) Clean(i);
    // 3-4. Half sections and corners.
    if (cornersUsable) {
        if (halfSections)
            for (Station& s : stations)
                if (s.B) CouperDemiSection(s);
        // One call from station 0 reaches every outlined station through the recursion.
        CalculerCoinsSections(0);
        std::int32_t previousCount = -1;
        for (Station& s : stations) {
            if (!s.B) continue;
            // The matching gives every station the same corner list; the
            // outlines' own corners tell the user that shapes disagree.
            const std::int32_t count = std::int32_t(s.corners.size());
            if (previousCount >= 0 && s.ownCornerCount != previousCount)
                tv::ShowUserMessage("Section optimization problem!");
            previousCount = s.ownCornerCount;
            // Rotating by shift puts the start corner first in both parallel lists.
            if (s.shift > 0 && s.shift < count) {
                std::rotate(s.corners.begin(), s.corners.begin() + s.shift, s.corners.end());
                std::rotate(s.descriptors.begin(), s.descriptors.begin() + s.shift, s.descriptors.end());
            }
            s.shift = 0;
        }
    }
    // 5. One outline per station.
    for (std::int32_t i = 0; i < n; ++i) {
        const t_polygone_2d* c = Contour(i);
        std::unique_ptr<t_polygone_2d> contour;
        Station& s = stations[std::size_t(i)];
        if (c == nullptr || c->Count() == 0) {
            contour = Ellipse(i);
            p_liste.Ajouter(std::move(contour));
            continue;
        }
        // A station with resampling off, or whose cleaned outline has fewer than two points, keeps
        // its own shape, trimmed or padded to Q points by Raw.
        if (!Resample(i) || !s.B || s.B->Count() < 2) {
            contour = Raw(i);
            p_liste.Ajouter(std::move(contour));
            continue;
        }
        // Resampled is called in station order, so the first station reaching it fixes the shared
        // counts.
        contour = cornersUsable ? Resampled(s) : Radial(i, s);
        // Offsets are added here because Resampled and Radial work on the unshifted outline; Raw
        // has added its own.
        const t_vect2 o = Offset(i);
        for (std::int32_t k = 0; k < contour->Count(); ++k) {
            const t_vect2 v = contour->get_element(k);
            contour->set_element(k, {v[0] + o[0], v[1] + o[1]});
        }
        p_liste.Ajouter(std::move(contour));
    }
}

}  // namespace

// Weights for n points: nint(0.3*n) equal weights, then weights falling by a factor 0.85 each,
// normalised to sum 1 and listed in reverse, smallest first. Example n = 4: 1, 0.85, 0.7225,
// 0.614125 give about 0.193, 0.227, 0.267, 0.314.
t_liste_reels LoiRepartitionGeometrique(std::int32_t p_n) {
    t_liste_reels law;
    if (p_n <= 0) return law;
    const std::int32_t c = std::min(nint(0.3 * p_n), p_n);
    double sum = 0.0;
    std::vector<double> weights;
    for (std::int32_t i = 0; i < c; ++i) weights.push_back(1.0);
    double w = 1.0;
    for (std::int32_t i = c; i < p_n; ++i) {
        w *= 0.85;
        weights.push_back(w);
    }
    for (const double x : weights) sum += x;
    for (auto it = weights.rbegin(); it != weights.rend(); ++it) law.ajouter(static_cast<float>(*it / sum));
    return law;
}

// Q is raised to at least 3, so the angle step 2*pi/(Q-1) in Ellipse and Radial is defined.
void t_Mat::CalculerSectionsTube(t_liste_polygone_2d& p_liste, std::int32_t p_Q) {
    SectionBuilder builder(*f_pMat, std::max(p_Q, 3));
    builder.Build(p_liste);
}
