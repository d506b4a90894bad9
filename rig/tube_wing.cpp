// The fluid wing of a tube: a grid of aero points hung on the station
// nodes, with their edge codes, and, unless the tube's surface is merged
// into a neighbouring fluid mesh, a membrane of triangles, a fluid-mesh
// entity and a wing record in the tracker.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "rig/tube_structure.h"

namespace {

// This is the Euclidean length of a 3D vector.
float Norm(const t_vect3& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A zero vector is returned unchanged. So when Pf equals Pe the chord direction is zero, and every
// straight-chord point falls on Pf.
t_vect3 Unit(const t_vect3& v) {
    const float n = Norm(v);
    return n > 0.0f ? t_vect3{v[0] / n, v[1] / n, v[2] / n} : v;
}

// The developed length is the sum of segment lengths, so fewer than two points give 0.
float PolylineLength(const std::vector<t_vect3>& p) {
    float l = 0.0f;
    for (std::size_t i = 1; i < p.size(); ++i) l += Norm(vecteur_3d(p[i - 1], p[i]));
    return l;
}

// The point at developed length p_l along the polyline (its ends beyond).
t_vect3 PointAtLength(const std::vector<t_vect3>& p, float p_l) {
    // A negative length is clamped to 0, which returns the first point. Zero-length segments are
    // passed over, and a length past the total returns the last point.
    if (p.empty()) return vect3_nul;
    float remaining = std::max(p_l, 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i) {
        const float s = Norm(vecteur_3d(p[i - 1], p[i]));
        if (remaining <= s && s > 0.0f)
            return point_sur_droite_3d(p[i - 1], vecteur_3d(p[i - 1], p[i]), remaining / s);
        remaining -= s;
    }
    return p.back();
}

enum class Orientation { Y, X, MinusX };

// Edge codes by orientation, station row (first, middle, last) and point
// column (k = 0, middle k, k = n - 1).
constexpr std::int32_t k_codes[3][3][3] = {
    {{-5, 3, -4}, {2, -1, 0}, {-2, 1, -3}},
    {{-4, 0, -3}, {3, -1, 1}, {-5, 2, -2}},
    {{-2, 2, -5}, {1, -1, 3}, {-3, 0, -4}},
};

}  // namespace

// With v = |definition|: merged gives max(v, 2); otherwise max(v + 1, 3), raised to the next odd
// number. So -6 gives 7 (or 6 merged), 4 gives 5, and 1 gives 3.
std::int32_t WingPointsPerStation(std::int32_t p_definition, bool p_merged) {
    const std::int32_t v = std::abs(p_definition);
    if (p_merged) return std::max(v, 2);
    const std::int32_t n = std::max(v + 1, 3);
    return n % 2 == 0 ? n + 1 : n;
}

// The wing is skipped when the aero mode is negative or there are no stations.
void TubeStructureBuilder::AjouterAileTube() {
    const t_pMat& p = f_tube.pMat();
    if (p.f_StructureAeroMode < 0 || f_st.empty()) return;
    const auto S = static_cast<std::int32_t>(f_st.size());

    // 1. Orientation of the chord.
    t_vect3 c = vecteur_3d(f_st.front().front, f_st.back().front);
    // The chord runs from the first to the last station's front point and is flipped to a
    // non-negative y, so that its direction does not depend on the station order.
    if (c[1] < 0.0f) c = multiplier_3d(c, -1.0f);
    const float pi = std::numbers::pi_v<float>;
    Orientation orientation = Orientation::Y;
    const float cosY = Norm(c) > 0.0f ? std::clamp(c[1] / Norm(c), -1.0f, 1.0f) : 1.0f;
    // Within 30° of +Y the chord is Y. Otherwise, a signed angle within 30° of 0 gives X, within
    // 30° of ±π gives MinusX, and anything else stays Y. A zero chord also counts as Y.
    if (!(std::acos(cosY) < pi / 6)) {
        const float a = angle_signe_dans_plan_3d({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, c, {1, 0, 0});
        if (std::fabs(a) < pi / 6)
            orientation = Orientation::X;
        else if (std::fabs(std::fabs(a) - pi) < pi / 6)
            orientation = Orientation::MinusX;
    }

    // 2. Points per station.
    bool capped = false;
    const std::int32_t definition = WingDefinitionUsed(p, capped);
    if (capped) tv::ShowUserMessage(k_wingPointsCappedMessage);
    const bool merged = p.f_StructureMergeVOI;
    const std::int32_t n = WingPointsPerStation(definition, merged);
    // A negative definition with more than four points spaces the points along the station outline
    // instead of the straight chord. For example, -3 gives n = 5, which follows the outline.
    const bool alongOutline = definition < 0 && n > 4;
    // The middle index: n = 7 gives m = 3.
    const auto m = static_cast<std::int32_t>(std::nearbyint((n - 1) / 2.0));
    const float r = p.f_StructureFluidMeshChordRatio;

    // 3-4. Aero points, station by station.
    std::vector<std::vector<t_CST_PTD*>> grid(static_cast<std::size_t>(S));
    std::vector<t_element3D*> allPoints;
    for (std::int32_t s = 0; s < S; ++s) {
        const StationGeometry& g = f_st[std::size_t(s)];
        const t_vect3 Pf = g.front;
        t_vect3 Pe = p.f_StructureTrackMode == 4 ? g.rail : g.back;
        // With a ratio below 0.9999 the straight chord is shortened, so r = 0.5 ends it halfway to
        // Pe. Track mode 4 ends the chord at the rail point.
        if (!alongOutline && r < 0.9999f) Pe = somme_3d(Pf, multiplier_3d(vecteur_3d(Pf, Pe), r));
        // Along the outline, the chord length is r times the outline's developed length.
        const float Lc = alongOutline ? r * PolylineLength(g.contour3d) : Norm(vecteur_3d(Pf, Pe));
        const float h = Lc / 2.0f;
        const t_vect3 B = Unit(vecteur_3d(Pf, Pe));
        // The spacing doubles towards the middle of the chord; it is worked
        // in double, where 2^m stays finite up to the 1000 points allowed.
        const double q = h / (std::ldexp(1.0, m) - 1.0);
        // F is used only for merged wings with n ≥ 5. For n = 5, F = Lc / 3.875 and the lengths
        // are 0, F/8, 3F/8, 7F/8, 15F/8, reaching about 0.48 Lc.
        const float F = 2.0f * h / (static_cast<float>(n) - 1.125f);
        // A point at developed length l from the front point.
        const auto point = [&](float l) {
            return alongOutline ? PointAtLength(g.contour3d, l) : somme_3d(Pf, multiplier_3d(B, l));
        };
        std::vector<float> lengths;
        lengths.push_back(0.0f);
        // Every branch gives exactly n lengths. This keeps each grid row at n points, which the
        // triangle loop indexes.
        if (!merged) {
            double l = 0.0;
            for (std::int32_t k = 1; k < n - 1; ++k) {
                l += std::ldexp(q, k <= m ? k - 1 : 2 * m - k);
                lengths.push_back(static_cast<float>(l));
            }
            lengths.push_back(Lc);
        } else if (n == 2) {
            lengths.push_back(0.125f * Lc);
        } else if (n == 3) {
            lengths.insert(lengths.end(), {0.1f * Lc, 0.25f * Lc});
        } else if (n == 4) {
            lengths.insert(lengths.end(), {0.05f * Lc, 0.15f * Lc, 0.35f * Lc});
        } else {
            float l = 0.0f;
            for (std::int32_t k = 1; k < n; ++k) {
                l += k == 1 ? F / 8 : k == 2 ? F / 4 : k == 3 ? F / 2 : F;
                lengths.push_back(l);
            }
        }
        // The points hang on the node of the station nearest the front point, which need not be s.
        // Their positions are stored relative to that node.
        const std::int32_t i = NearestStation(Pf);
        t_element3D* node = f_nodes[std::size_t(i)];
        const t_vect3 base = GetPosAbsoluePointCST(node);
        // The first station takes row 0 and the last row 2. With a single station only row 0 is
        // used; columns follow the same rule for k.
        const std::int32_t row = s == 0 ? 0 : s == S - 1 ? 2 : 1;
        for (std::int32_t k = 0; k < n; ++k) {
            const std::int32_t column = k == 0 ? 0 : k == n - 1 ? 2 : 1;
            const std::int32_t code = k_codes[static_cast<int>(orientation)][row][column];
            // Unmerged, the last point is exactly Pe on a straight chord, or the outline point at
            // Lc when following the outline.
            t_vect3 P = !merged && k == n - 1 ? Pe : point(lengths[std::size_t(k)]);
            if (!merged && k == n - 1 && alongOutline) P = point(Lc);
            auto* d = new t_CST_PTD();
            d->SetNomCST(ConstruireNomCST(f_ident,
                                          "AeroPt_" + std::to_string(s + 1) + "_" + std::to_string(k + 1) +
                                              "_type" + std::to_string(code),
                                          f_mt));
            d->source = f_ident;
            d->typePointTW = code;
            d->typePointTWAero = code;
            d->lienP = node;
            d->lienPr = f_rotations[std::size_t(i)];
            d->iSailSystem = f_iSailSystem;
            d->SetPos(vecteur_3d(base, P), true);
            d->CheckLiensPTDRecurse(f_mt);
            AddEntity(d);
            grid[std::size_t(s)].push_back(d);
            allPoints.push_back(d);
        }
    }
    // A merged wing stops after its points: it gets no membrane, fluid-mesh entity or wing record.
    if (merged) return;

    // 5. Membrane, fluid mesh and wing record.
    auto* cloth = new t_CST_TIS();
    cloth->source = f_ident;
    cloth->NomCST = "MastMembrane_" + f_ident;
    cloth->MasseSurfaciqueKgM2 = 0.0f;
    cloth->NonLinearFabric = f_tracker.f_NonLinearFabric;
    cloth->CalculerMatriceRaideurPourMatIsotrope(p.f_StructureFluidMeshYoungModulus, 0.0f, 0.0001f);
    AddEntity(cloth);
    // Each side length is stored against the vertex it faces: L1 is |BC|, L2 is |CA| and L3 is
    // |AB|.
    const auto triangle = [&](t_element3D* a, t_element3D* b, t_element3D* c3) {
        auto* t = new t_CST_T3L();
        t->source = f_ident;
        t->Angle = 0.0f;
        t->Tissu = cloth;
        t->lienP1 = a;
        t->lienP2 = b;
        t->lienP3 = c3;
        const t_vect3 A = GetPosAbsoluePointCST(a), Bp = GetPosAbsoluePointCST(b),
                      C = GetPosAbsoluePointCST(c3);
        t->L1 = Norm(vecteur_3d(Bp, C));
        t->L2 = Norm(vecteur_3d(C, A));
        t->L3 = Norm(vecteur_3d(A, Bp));
        AddEntity(t);
    };
    // Each pair of neighbouring stations and neighbouring points gives two triangles, 2(S - 1)(n -
    // 1) in all. For example, S = 50 and n = 7 give 588.
    for (std::int32_t a = 0; a + 1 < S; ++a)
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            t_CST_PTD* const* l0 = grid[std::size_t(a)].data();
            t_CST_PTD* const* l1 = grid[std::size_t(a + 1)].data();
            triangle(l0[k], l0[k + 1], l1[k + 1]);
            triangle(l0[k], l1[k + 1], l1[k]);
        }
    auto* voi = new t_CST_VOI();
    voi->source = f_ident;
    voi->nomCST = f_ident;
    voi->dataElemSource = &f_tube;
    InitNxNyVOI(f_tracker.f_FLowModelAccuracyMode, *voi);
    const float w = p.f_StructureFluidMeshWidthFactor;
    // The accuracy-mode counts are scaled by the width factor and rounded, so Nx = 40 with a
    // factor of 1.5 becomes 60.
    voi->Nx = static_cast<std::int32_t>(std::lround(static_cast<float>(voi->Nx) * w));
    voi->Ny = static_cast<std::int32_t>(std::lround(static_cast<float>(voi->Ny) * w));
    // The fluid mesh lists every aero point in station order, then point order.
    voi->listePTSPTD = allPoints;
    voi->listeNomPanneaux.push_back(f_ident);
    AddEntity(voi);
    // The wing record is keyed by the tube's identifier and carries its aero mode.
    auto wing = std::make_unique<t_SuiviModelWing>();
    wing->f_nomSuivi = f_ident;
    wing->f_WingMode = p.f_StructureAeroMode;
    f_tracker.f_WingsInfos.ajouter(std::move(wing));
}
