// Point location, positions along the polygon, fragments and duplicate
// removal of t_polygone_2d.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/discretisation_limit.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

namespace {

using tv::poly2d::Distance;
using tv::poly2d::F;

}  // namespace

// ---- Walking ----

t_vect2 t_polygone_2d::Point_suivant(std::int32_t& pv_indice, bool p_sauteFin) const {
    verifier_indice(pv_indice);
    const std::int32_t n = Count();
    std::int32_t i = pv_indice + 1;
    if ((p_sauteFin && i >= n - 1) || (!p_sauteFin && i > n - 1)) i = 0;
    pv_indice = i;
    return f_points[static_cast<std::size_t>(i)];
}

t_vect2 t_polygone_2d::Point_precedent(std::int32_t& pv_indice, bool p_sauteFin) const {
    verifier_indice(pv_indice);
    const std::int32_t n = Count();
    std::int32_t i = pv_indice - 1;
    if (i < 0) i = p_sauteFin ? n - 2 : n - 1;
    if (i < 0) i = 0;  // a lone point stays where it is
    pv_indice = i;
    return f_points[static_cast<std::size_t>(i)];
}

// ---- Point location ----

bool t_polygone_2d::est_a_droite(const t_vect2& p_M) const {
    const std::int32_t n = Count();
    if (n < 2) return true;
    const std::int32_t k = trouveIndicePointPlusProche(p_M);
    if (k < 0) return true;  // no comparable point (non-finite query)
    const std::int32_t ia = k == n - 1 ? k - 1 : k;
    const t_vect2& a = f_points[static_cast<std::size_t>(ia)];
    const t_vect2& b = f_points[static_cast<std::size_t>(ia + 1)];
    const double cross = (static_cast<double>(p_M[0]) - a[0]) * (static_cast<double>(b[1]) - a[1]) -
                         (static_cast<double>(p_M[1]) - a[1]) * (static_cast<double>(b[0]) - a[0]);
    return cross >= 0.0;
}

bool t_polygone_2d::est_interieur(const t_vect2& p_M) const {
    return tv::poly2d::InsideRing(f_points, p_M[0], p_M[1]);
}

bool t_polygone_2d::est_interieur_eps(const t_vect2& p_M, float p_eps) const {
    static constexpr int kNeighbours[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                              {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const auto& v : kNeighbours) {
        const t_vect2 q{F(p_M[0] + static_cast<double>(v[0]) * p_eps),
                        F(p_M[1] + static_cast<double>(v[1]) * p_eps)};
        if (est_interieur(q)) return true;
    }
    return false;
}

bool t_polygone_2d::poly_est_interieur(const t_polygone_2d& p_poly) const {
    for (const t_vect2& p : p_poly.points())
        if (!est_interieur(p)) return false;
    return true;
}

bool t_polygone_2d::poly_est_interieur_eps(const t_polygone_2d& p_poly, float p_eps) const {
    for (const t_vect2& p : p_poly.points())
        if (!est_interieur_eps(p, p_eps)) return false;
    return true;
}

bool t_polygone_2d::poly_est_exterieur(const t_polygone_2d& p_poly) const {
    // The ends and the middle first: an overlap usually shows there.
    const std::vector<t_vect2>& q = p_poly.points();
    const std::int32_t n = p_poly.Count();
    if (n == 0) return true;
    if (est_interieur(q[0])) return false;
    if (n >= 2 && est_interieur(q[static_cast<std::size_t>(n - 1)])) return false;
    std::int32_t middle = -1;
    if (n >= 3) {
        middle = static_cast<std::int32_t>(std::nearbyint((n - 1) / 2.0));
        if (est_interieur(q[static_cast<std::size_t>(middle)])) return false;
    }
    for (std::int32_t i = 1; i <= n - 2; ++i)
        if (i != middle && est_interieur(q[static_cast<std::size_t>(i)])) return false;
    return true;
}

// ---- Positions ----

t_vect2 t_polygone_2d::PointaPos(float p_pos, bool p_posRelative) const {
    const std::size_t n = f_points.size();
    if (n == 0) return {0.0f, 0.0f};
    if (n == 1) return f_points[0];
    const t_vect2 p0 = f_points[0];
    t_vect2 u = vecteur_2d(p0, f_points[n - 1]);
    const float chord = normaliser_2d(u);
    const double q = p_posRelative ? static_cast<double>(F(static_cast<double>(p_pos) * chord)) : p_pos;
    const double x0 = p0[0], y0 = p0[1], ux = u[0], uy = u[1];
    const t_vect2* pts = f_points.data();
    auto abscissa = [=](std::size_t i) { return (pts[i][0] - x0) * ux + (pts[i][1] - y0) * uy; };
    double a_prec = 0.0;
    std::size_t k = 1;
    double a_k = abscissa(1);
    while (!(a_k > q) && k + 1 < n) {
        a_prec = a_k;
        ++k;
        a_k = abscissa(k);
    }
    const t_vect2& before = f_points[k - 1];
    const t_vect2& after = f_points[k];
    // Two points at the same abscissa have no finite interpolation: the
    // later one answers.
    if (a_k == a_prec) return after;
    const double t = (q - a_prec) / (a_k - a_prec);
    return {F(before[0] + t * (static_cast<double>(after[0]) - before[0])),
            F(before[1] + t * (static_cast<double>(after[1]) - before[1]))};
}

float t_polygone_2d::Creux_a(float p_posRelative) const {
    if (Count() < 2) return 0.0f;
    const t_vect2 p = PointaPos(p_posRelative, true);
    const t_vect2 p0 = f_points.front();
    t_vect2 u = vecteur_2d(p0, f_points.back());
    normaliser_2d(u);
    const double mx = -static_cast<double>(u[1]), my = u[0];
    return F((static_cast<double>(p[0]) - p0[0]) * mx + (static_cast<double>(p[1]) - p0[1]) * my);
}

t_vect2 t_polygone_2d::PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const {
    std::int32_t index = -1;
    return PointaRel(p_pourcent, p_longueurDevPoly, index, p_prolongeFin);
}

t_vect2 t_polygone_2d::PointaRel(float p_pourcent, float p_longueurDevPoly, std::int32_t& p_indicePointAvt,
                                 bool p_prolongeFin) const {
    const std::int32_t n = Count();
    // Fewer than two points have no segment to walk: the point itself.
    if (n == 0) {
        p_indicePointAvt = -1;
        return {0.0f, 0.0f};
    }
    if (n == 1) {
        p_indicePointAvt = 0;
        return f_points[0];
    }
    const double cible = F(static_cast<double>(p_longueurDevPoly) * p_pourcent);
    p_indicePointAvt = -1;
    const t_liste_reels* table = f_longueursDevAuxPoints.get();
    if (table != nullptr && table->Count() == n) {
        // The table holds the running lengths: the first segment whose end
        // reaches the target is found by bisection instead of a walk.
        const std::span<const float> L = table->Values();
        const auto finish = std::lower_bound(L.begin() + 1, L.end(), cible,
                                             [](float l, double t) { return static_cast<double>(l) < t; });
        if (finish != L.end() && cible <= *finish) {
            const auto i = static_cast<std::int32_t>(finish - L.begin()) - 1;
            const double e =
                static_cast<double>(L[static_cast<std::size_t>(i + 1)]) - L[static_cast<std::size_t>(i)];
            const double g = e > 1e-10 ? (cible - L[static_cast<std::size_t>(i)]) / e : 1.0;
            const t_vect2& a = f_points[static_cast<std::size_t>(i)];
            const t_vect2& b = f_points[static_cast<std::size_t>(i + 1)];
            p_indicePointAvt = i;
            return {F(a[0] + g * (static_cast<double>(b[0]) - a[0])),
                    F(a[1] + g * (static_cast<double>(b[1]) - a[1]))};
        }
        return point_apres_la_fin(cible, p_longueurDevPoly, p_indicePointAvt, p_prolongeFin);
    }
    double walked = 0.0;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const double e = longueur_segment(i);
        const t_vect2& a = f_points[static_cast<std::size_t>(i)];
        const t_vect2& b = f_points[static_cast<std::size_t>(i + 1)];
        if (cible <= walked + e) {
            const double g = e > 1e-10 ? (cible - walked) / e : 1.0;
            p_indicePointAvt = i;
            return {F(a[0] + g * (static_cast<double>(b[0]) - a[0])),
                    F(a[1] + g * (static_cast<double>(b[1]) - a[1]))};
        }
        if (i + 1 == n - 1) break;
        walked = F(walked + e);
    }
    return point_apres_la_fin(cible, p_longueurDevPoly, p_indicePointAvt, p_prolongeFin);
}

t_vect2 t_polygone_2d::point_apres_la_fin(double p_cible, float p_longueurDevPoly,
                                          std::int32_t& p_indicePointAvt, bool p_prolongeFin) const {
    const std::int32_t n = Count();
    p_indicePointAvt = n - 1;
    t_vect2 result = f_points.back();
    if (p_prolongeFin) {
        for (std::int32_t i = n - 2; i >= 0; --i) {
            t_vect2 dir =
                vecteur_2d(f_points[static_cast<std::size_t>(i)], f_points[static_cast<std::size_t>(i + 1)]);
            if (norme_2d(dir) > 1e-8f) {
                normaliser_2d(dir);
                const double reste = p_cible - p_longueurDevPoly;
                result = {F(result[0] + reste * dir[0]), F(result[1] + reste * dir[1])};
                break;
            }
        }
    }
    return result;
}

// ---- Fragments ----

std::unique_ptr<t_polygone_2d> t_polygone_2d::fragment(std::int32_t p_indiceDeb, std::int32_t p_indiceFin,
                                                       bool p_sauteFin, bool p_sensCroissant) const {
    verifier_indice(p_indiceDeb);
    verifier_indice(p_indiceFin);
    const std::int32_t n = Count();
    if (p_sauteFin && p_indiceDeb == n - 1) p_indiceDeb = 0;
    if (p_sauteFin && p_indiceFin == n - 1) p_indiceFin = 0;
    auto result = std::make_unique<t_polygone_2d>();
    std::int32_t i = p_indiceDeb;
    result->Ajouter(f_points[static_cast<std::size_t>(i)]);
    // Every index of the walked cycle is reached within n steps.
    for (std::int32_t pas = 0; i != p_indiceFin && pas < n; ++pas)
        result->Ajouter(p_sensCroissant ? Point_suivant(i, p_sauteFin) : Point_precedent(i, p_sauteFin));
    return result;
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::fragment(std::int32_t p_indiceDeb, float p_longueur,
                                                       bool p_sauteFin, bool p_sensCroissant) const {
    verifier_indice(p_indiceDeb);
    const std::int32_t n = Count();
    if (p_sauteFin && p_indiceDeb == n - 1) p_indiceDeb = 0;
    auto result = std::make_unique<t_polygone_2d>();
    std::int32_t i = p_indiceDeb;
    result->Ajouter(f_points[static_cast<std::size_t>(i)]);
    if (!(p_longueur > 0.0f) || !std::isfinite(p_longueur)) return result;

    // A walk that never gains length would never end: measure one full lap
    // first, and keep the start point alone when it has no length, or when
    // the length asked for takes more laps of it than a piece may hold points
    // (a lap of 1e-30 walked to 2.5).
    {
        std::int32_t k = i;
        double tour = 0.0;
        for (std::int32_t pas = 0; pas < n; ++pas) {
            const t_vect2 prec = f_points[static_cast<std::size_t>(k)];
            tour += Distance(prec,
                             p_sensCroissant ? Point_suivant(k, p_sauteFin) : Point_precedent(k, p_sauteFin));
        }
        if (!(tour > 0.0) || !(p_longueur / tour * n <= tv::kMaxDiscretisationPoints)) return result;
    }
    double somme = 0.0;
    for (;;) {
        const t_vect2 prec = f_points[static_cast<std::size_t>(i)];
        const t_vect2 cour = p_sensCroissant ? Point_suivant(i, p_sauteFin) : Point_precedent(i, p_sauteFin);
        const double seg = Distance(prec, cour);
        somme += seg;
        if (somme >= p_longueur) {
            // Pull the last point back so the piece has exactly the length.
            const double recoil = (somme - p_longueur) / seg;
            result->Ajouter({F(cour[0] + recoil * (static_cast<double>(prec[0]) - cour[0])),
                             F(cour[1] + recoil * (static_cast<double>(prec[1]) - cour[1]))});
            return result;
        }
        result->Ajouter(cour);
    }
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::fragment(std::int32_t p_indiceDeb, const t_vect2& p_PtLimite,
                                                       bool p_sauteFin, bool p_sensCroissant) const {
    verifier_indice(p_indiceDeb);
    const std::int32_t n = Count();
    if (p_sauteFin && p_indiceDeb == n - 1) p_indiceDeb = 0;
    auto is_end = [&](std::int32_t i) {
        if (p_sensCroissant) return i >= (p_sauteFin ? n - 2 : n - 1);
        return i <= (p_sauteFin ? 1 : 0);
    };
    auto result = std::make_unique<t_polygone_2d>();
    std::int32_t i = p_indiceDeb;
    result->Ajouter(f_points[static_cast<std::size_t>(i)]);
    if (is_end(i)) {
        result->Ajouter(p_PtLimite);
        return result;
    }
    while (!is_end(i)) {
        const t_vect2 prec = f_points[static_cast<std::size_t>(i)];
        i += p_sensCroissant ? 1 : -1;
        const t_vect2 cour = f_points[static_cast<std::size_t>(i)];
        const double advance =
            (static_cast<double>(cour[0]) - prec[0]) * (static_cast<double>(p_PtLimite[0]) - cour[0]) +
            (static_cast<double>(cour[1]) - prec[1]) * (static_cast<double>(p_PtLimite[1]) - cour[1]);
        if (advance < 0.0) {
            result->Ajouter(p_PtLimite);
            break;
        }
        result->Ajouter(cour);
    }
    return result;
}

// ---- Duplicates and closing ----

namespace {

// The open-address table of occupied grid cells behind retirer_doublons:
// each occupied cell holds the head of the chain of its survivors, beside its
// key (one memory access per probe). The storage is kept per thread between
// calls (up to a size), so a call neither allocates nor touches fresh pages.
struct CellTable {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Case {
        std::uint64_t key;
        std::uint32_t head;
    };
    std::vector<Case> cases;
    std::vector<std::uint32_t> next;  // next survivor of the same cell
    std::size_t masque = 0;
    int shift = 0;

    void prepare(std::size_t n) {
        std::size_t length = 16;
        int bits = 4;
        while (length < 2 * n) length *= 2, ++bits;
        if (cases.size() < length) cases.resize(length);
        std::fill(cases.begin(), cases.begin() + static_cast<std::ptrdiff_t>(length), Case{0, kNone});
        next.clear();
        next.reserve(n);
        masque = length - 1;
        shift = 64 - bits;
    }
    static std::uint64_t key(std::int64_t cx, std::int64_t cy) {
        return (static_cast<std::uint64_t>(cx) << 32) ^ (static_cast<std::uint64_t>(cy) & 0xffffffffu);
    }
    // The slot of key k: its own, or the free one where it would go. The
    // high bits of the multiplicative hash mix both cell indices.
    std::size_t place(std::uint64_t k) const {
        std::size_t h = static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> shift);
        while (cases[h].head != kNone && cases[h].key != k) h = (h + 1) & masque;
        return h;
    }
    std::uint32_t head(std::uint64_t k) const { return cases[place(k)].head; }
    void ajouter(std::uint64_t k, std::uint32_t survivant) {
        Case& c = cases[place(k)];
        c.key = k;
        next.push_back(c.head);
        c.head = survivant;
    }
};

// The pairs of equal points (within a threshold) among a list, found by a
// sweep along x: the points are sorted by x (a radix sort on the order of
// their bits), and each one is compared with those after it while their x
// differ by less than the threshold. The sweep reads memory in order, where
// a table of cells probes it at random for every point. Storage kept per
// thread between calls (up to a size), as the table's.
struct SweepX {
    std::vector<std::uint64_t> keys, scratch;  // x's order in the high half, the index in the low
    std::vector<std::uint64_t> pairs;          // the later index in the high half, the earlier in the low
    // The sort takes the 32 bits of an order in three digits of 11 bits (the
    // last one 10): one pass fewer than bytes, for counts that still sit in
    // the first caches. At most 2^32 - 1 points, so the counts fit.
    static constexpr int kBits = 11, kPasses = 3;
    static constexpr std::size_t kSeaux = std::size_t{1} << kBits;
    static constexpr std::uint64_t kMask = kSeaux - 1;
    std::uint32_t counts[kPasses][kSeaux + 1];

    // The order of a float's value in its bits: increasing with the value
    // (-0 just below +0).
    static std::uint32_t order(float x) {
        const std::uint32_t b = std::bit_cast<std::uint32_t>(x);
        return (b & 0x80000000u) != 0 ? ~b : b | 0x80000000u;
    }
    // The float of a key's order.
    static double valeur(std::uint64_t key) {
        const std::uint32_t o = static_cast<std::uint32_t>(key >> 32);
        return std::bit_cast<float>((o & 0x80000000u) != 0 ? o & 0x7fffffffu : ~o);
    }

    // Fills `pairs` with every pair i < j of points among the m first that
    // egaux_2d(.., .., p_seuil) holds for (points with a coordinate that is
    // not finite equal nothing and are left out), sorted by j then i. False
    // when the sweep would compare more than `budget` pairs (a threshold
    // large beside the spacing, many points on a line across x): the
    // caller then uses the table of cells.
    bool find(const std::vector<t_vect2>& p_points, std::size_t m, float p_seuil, std::size_t budget) {
        if (keys.size() < m) keys.resize(m), scratch.resize(m);
        std::size_t n = 0;
        // The counts of each digit of the orders, for every pass of the sort.
        for (auto& c : counts) std::fill(std::begin(c), std::end(c), 0u);
        for (std::size_t i = 0; i < m; ++i) {
            const t_vect2& v = p_points[i];
            if (!std::isfinite(v[0]) || !std::isfinite(v[1])) continue;
            const std::uint32_t o = order(v[0]);
            keys[n++] = std::uint64_t{o} << 32 | static_cast<std::uint32_t>(i);
            for (int k = 0; k < kPasses; ++k) ++counts[k][((o >> (kBits * k)) & kMask) + 1];
        }
        trier(n);
        pairs.clear();
        std::size_t compared = 0;
        const double s = p_seuil;
        // The x of the keys, read in order: the points themselves only for
        // the pairs whose x are that near.
        for (std::size_t a = 0; a < n; ++a) {
            const double x = valeur(keys[a]);
            for (std::size_t b = a + 1; b < n; ++b) {
                // Later points in x order differ from this one by at least as much.
                if (!(valeur(keys[b]) - x < s)) break;
                if (++compared > budget) return false;
                const std::uint32_t i = static_cast<std::uint32_t>(keys[a]),
                                    j = static_cast<std::uint32_t>(keys[b]);
                if (egaux_2d(p_points[i], p_points[j], p_seuil))
                    pairs.push_back(i < j ? std::uint64_t{j} << 32 | i : std::uint64_t{i} << 32 | j);
            }
        }
        std::sort(pairs.begin(), pairs.end());
        return true;
    }

    // Stable sort of the first n keys by their high half, kBits bits a pass,
    // from the counts of each digit; a pass where every key has the same
    // digit is skipped.
    void trier(std::size_t n) {
        for (int k = 0; k < kPasses; ++k) {
            const int shift = 32 + kBits * k;
            const std::uint64_t* de = keys.data();
            std::uint64_t* to = scratch.data();
            std::uint32_t* count = counts[k];
            if (n == 0 || count[((de[0] >> shift) & kMask) + 1] == n) continue;
            for (std::size_t c = 1; c <= kSeaux; ++c) count[c] += count[c - 1];
            for (std::size_t i = 0; i < n; ++i) to[count[(de[i] >> shift) & kMask]++] = de[i];
            keys.swap(scratch);
        }
    }
};

}  // namespace

void t_polygone_2d::retirer_doublons(float p_seuil) {
    const std::size_t n = f_points.size();
    // First the equal pairs from a sweep along x: a point goes when it
    // equals an earlier point that stays, the same rule as the table's
    // below. Outlines mostly hold none or a few, and the list is then kept
    // as it is or compacted once.
    if (n > 2 && p_seuil > 0.0f && n - 1 <= std::size_t{0xffffffffu}) {
        // Kept up to 2^18 points (4 MB), the results of margins of outlines
        // of 128,000 vertices.
        constexpr std::size_t kKeptSize = std::size_t{1} << 18;
        thread_local SweepX shared;
        SweepX local;
        SweepX& sweep = n <= kKeptSize ? shared : local;
        if (sweep.find(f_points, n - 1, p_seuil, 4 * n + 64)) {
            if (!sweep.pairs.empty()) {
                // Pairs come by their later point: each earlier one is
                // settled when a later one is looked at.
                std::vector<bool> retire(n, false);
                for (const std::uint64_t x : sweep.pairs)
                    if (!retire[static_cast<std::uint32_t>(x)]) retire[x >> 32] = true;
                std::size_t k = 0;
                for (std::size_t j = 0; j + 1 < n; ++j)
                    if (!retire[j]) f_points[k++] = f_points[j];
                f_points[k] = f_points[n - 1];
                f_points.resize(k + 1);
            }
            // A list with many equal points leaves no large list of pairs
            // kept with the thread.
            if (sweep.pairs.capacity() > kKeptSize) std::vector<std::uint64_t>().swap(sweep.pairs);
            invalider();
            return;
        }
    }
    if (n > 2 && p_seuil > 0.0f) {
        // A point survives when it equals no earlier survivor; the last point
        // always stays (it closes a closed polygon). Survivors are compacted
        // at the front of the list and filed in a grid of square cells
        // kCell thresholds wide, so the pass stays linear for points that are far
        // apart. A point can only equal a survivor lying strictly within the
        // threshold of it on both axes: the cells that square meets (one or
        // two per axis) are found from its rounded bounds, which rounding
        // keeps monotonic, so no such survivor is missed.
        // Cells several thresholds wide: most points then look in one cell
        // only, while a cell holds at most about kCell^2 survivors.
        constexpr double kCell = 8.0;
        constexpr std::size_t kKeptSize = std::size_t{1} << 17;
        thread_local CellTable sharing;
        CellTable local;
        CellTable& table = n <= kKeptSize ? sharing : local;
        table.prepare(n);
        const double s = p_seuil;
        const double inverse = 1.0 / (kCell * s);
        const bool grid = std::isfinite(inverse) && inverse > 0.0;
        constexpr double kLimit = 1e9;  // cell indices must fit the key's 32-bit halves
        // Any cell numbering that never decreases along an axis keeps the
        // search complete; this one is a rounded product and a floor.
        const auto cell = [inverse](double x) {
            const double v = x * inverse;
            if (!(std::fabs(v) < kLimit)) return v;  // not indexable: left as is
            const double t = static_cast<double>(static_cast<std::int64_t>(v));
            return t > v ? t - 1.0 : t;
        };
        // Survivors outside the grid that some point could still equal:
        // finite coordinates whose cells are beyond the grid's indices.
        std::vector<std::uint32_t> outsideGrid;
        std::size_t k = 0;  // survivors so far, in f_points[0, k)
        for (std::size_t j = 0; j + 1 < n; ++j) {
            const t_vect2 p = f_points[j];
            const double x = p[0], y = p[1];
            const double x0 = cell(x - s), x1 = cell(x + s), y0 = cell(y - s), y1 = cell(y + s);
            const bool indexable = grid && std::fabs(x0) < kLimit && std::fabs(x1) < kLimit &&
                                   std::fabs(y0) < kLimit && std::fabs(y1) < kLimit;
            bool duplicate = false;
            if (indexable) {
                for (double cx = x0; cx <= x1 && !duplicate; ++cx)
                    for (double cy = y0; cy <= y1 && !duplicate; ++cy)
                        for (std::uint32_t g = table.head(CellTable::key(static_cast<std::int64_t>(cx),
                                                                         static_cast<std::int64_t>(cy)));
                             g != CellTable::kNone; g = table.next[g])
                            if (egaux_2d(f_points[g], p, p_seuil)) {
                                duplicate = true;
                                break;
                            }
                for (std::size_t m = 0; m < outsideGrid.size() && !duplicate; ++m)
                    duplicate = egaux_2d(f_points[outsideGrid[m]], p, p_seuil);
                if (!duplicate)
                    table.ajouter(CellTable::key(static_cast<std::int64_t>(cell(x)),
                                                 static_cast<std::int64_t>(cell(y))),
                                  static_cast<std::uint32_t>(k));
            } else {
                // Huge threshold or coordinates: compare with every survivor.
                for (std::size_t g = 0; g < k && !duplicate; ++g)
                    duplicate = egaux_2d(f_points[g], p, p_seuil);
                // A point with a coordinate that is not finite equals nothing.
                if (!duplicate && grid && std::isfinite(x) && std::isfinite(y))
                    outsideGrid.push_back(static_cast<std::uint32_t>(k));
                if (!duplicate) table.next.push_back(CellTable::kNone);
            }
            if (!duplicate) f_points[k++] = p;
        }
        f_points[k] = f_points[n - 1];
        f_points.resize(k + 1);
    }
    invalider();
}

void t_polygone_2d::retirer_doublons_aux_extremites(float p_seuil) {
    if (Count() > 2 && egaux_2d(f_points[1], f_points[0], p_seuil)) f_points.erase(f_points.begin() + 1);
    const std::size_t n = f_points.size();
    if (n > 2 && egaux_2d(f_points[n - 2], f_points[n - 1], p_seuil)) f_points.erase(f_points.end() - 2);
    invalider();
}

void t_polygone_2d::retirer_doublons_consecutif(float p_seuil, bool p_gardeCoin,
                                                bool p_conserveExtremiteEnPriorite) {
    if (!p_gardeCoin) {
        // One pass: a point equal to the last kept one is dropped, except the
        // last point when it has priority, which replaces the kept one.
        if (f_points.size() > 1) {
            std::vector<t_vect2> kept;
            kept.reserve(f_points.size());
            kept.push_back(f_points[0]);
            for (std::size_t j = 1; j < f_points.size(); ++j) {
                if (!egaux_2d(kept.back(), f_points[j], p_seuil))
                    kept.push_back(f_points[j]);
                else if (p_conserveExtremiteEnPriorite && j + 1 == f_points.size())
                    kept.back() = f_points[j];
            }
            f_points.swap(kept);
        }
        invalider();
        return;
    }
    // Keeping corners compares turning angles on the current points, so the
    // deletions are made in place; each erases one point.
    std::int32_t i = 0;
    while (i < Count() - 1) {
        const std::int32_t n = Count();
        if (!egaux_2d(f_points[static_cast<std::size_t>(i)], f_points[static_cast<std::size_t>(i + 1)],
                      p_seuil)) {
            ++i;
            continue;
        }
        if (i > 0 && i < n - 2) {
            const double a_i = std::fabs(AngleAuPoint(i, true, true));
            const double a_suiv = std::fabs(AngleAuPoint(i + 1, true, true));
            if (a_i > a_suiv) {
                f_points.erase(f_points.begin() + i + 1);
            } else {
                f_points.erase(f_points.begin() + i);
                if (i > 0) --i;
            }
        } else if (p_conserveExtremiteEnPriorite && i + 1 == n - 1) {
            f_points.erase(f_points.begin() + i);
        } else {
            f_points.erase(f_points.begin() + i + 1);
        }
    }
    invalider();
}

void t_polygone_2d::fermer(float p_seuilDeplacementDernierPt) {
    const std::size_t n = f_points.size();
    if (n < 2) return;
    if (p_seuilDeplacementDernierPt > 0.0f &&
        Distance(f_points[n - 1], f_points[0]) < p_seuilDeplacementDernierPt)
        f_points[n - 1] = f_points[0];
    else
        f_points.push_back(f_points[0]);
    invalider();
}
