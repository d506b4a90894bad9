// Stations of a tube's structural model: where along the tube the nodes go
// (sections, anchorages, connections, the jack), their merge and
// subdivision, and the bent frame, outline and section properties at each.

#include <algorithm>
#include <cmath>

#include "foundation/mat44.h"
#include "foundation/text_helpers.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_lists.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "rig/tube_structure.h"

namespace {

t_vect3 Unit(const t_vect3& v) {
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return n > 0.0f ? t_vect3{v[0] / n, v[1] / n, v[2] / n} : v;
}

// Rotates by a radians about z: (1,0,0) turned by π/2 gives (0,1,0).
t_vect3 TurnAboutZ(const t_vect3& v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]};
}

}  // namespace

// Trimmed names "s1" to "S9" force a station, but "s10" does not. "cap+" forces one, while "a+b+"
// does not, because its first "+" is not its last character.
bool AnchorageNameForcesStation(const std::string& p_nom) {
    const std::string n = tv::TrimBlanks(p_nom);
    if (n.size() == 2 && (n[0] == 's' || n[0] == 'S') && n[1] >= '1' && n[1] <= '9') return true;
    // The empty name and a name whose first "+" is its last character.
    const std::size_t plus = n.find('+');
    if (n.empty()) return true;
    return plus != std::string::npos && plus + 1 == n.size();
}

// Expects s sorted by height. The tolerance is 1% of the span and at least 0.01: a span of 20
// gives 0.2. After a removal, i stays put so the new pair is checked again.
void MergeTubeStations(std::vector<TubeStation>& s) {
    if (s.size() < 2) return;
    const float tol = std::max(0.01f, (s.back().h - s.front().h) / 100.0f);
    std::size_t i = 0;
    while (i + 1 < s.size()) {
        const float gap = s[i + 1].h - s[i].h;
        if (gap >= tol) {
            ++i;
            continue;
        }
        const bool last = i + 2 == s.size();
        std::size_t removed = s.size();  // none
        if (s[i].force && s[i + 1].force) {
            // Two forced stations merge only when they nearly coincide; the later one is dropped
            // unless it is the tube's end. Otherwise both stay and the walk moves on.
            if (gap < 1e-6f) removed = last ? i : i + 1;
        } else if (s[i].force) {
            removed = i + 1;
        } else if (s[i + 1].force) {
            removed = i;
        } else if (i == 0) {
            // With only two stations, both ends are kept however close they are.
            if (s.size() >= 3) removed = i + 1;
        } else if (last) {
            removed = i;
        } else {
            const float gapBefore = s[i].h - s[i - 1].h, gapAfter = s[i + 2].h - s[i + 1].h;
            // Drops the station whose removal leaves the shorter merged gap: removing i gives
            // gapBefore+gap, and removing i+1 gives gap+gapAfter.
            removed = gapAfter > gapBefore ? i : i + 1;
        }
        if (removed < s.size()) {
            s.erase(s.begin() + static_cast<std::ptrdiff_t>(removed));
        } else {
            ++i;
        }
    }
}

// The station limit is the smallest of the fixed cap and the outline and wing point budgets
// divided by the points each station uses, but never below 2. The division is done in 64 bits.
std::int32_t MaxTubeStations(std::int32_t p_outlinePoints, std::int32_t p_wingPoints) {
    std::int64_t n = k_maxStationsTube;
    if (p_outlinePoints > 0) n = std::min(n, k_maxTubeOutlinePoints / p_outlinePoints);
    if (p_wingPoints > 0) n = std::min(n, k_maxTubeWingPoints / p_wingPoints);
    return static_cast<std::int32_t>(std::max<std::int64_t>(n, 2));
}

std::string StationsCappedMessage(std::int32_t p_stations) {
    return "Warning: the tube is divided into too many beam elements; only " + std::to_string(p_stations) +
           " stations are used.";
}

// Cuts every gap longer than span/p_n into equal parts. With a span of 10 and p_n=5, the step is
// 2: a gap of 5 gets ceil(2.5)=3 parts, so two unforced stations are added at 5/3 and 10/3 past
// its start.
void SubdivideTubeStations(std::vector<TubeStation>& s, std::int32_t p_n, std::int32_t p_maxStations) {
    if (p_n <= 0 || s.size() < 2) return;
    const float span = s.back().h - s.front().h;
    const float step = span / static_cast<float>(p_n);
    // Also stops on a NaN step or an unsorted, non-positive span.
    if (!(step > 0.0f)) return;
    std::vector<TubeStation> r;
    r.push_back(s.front());
    bool capped = false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const float g = s[i].h - s[i - 1].h;
        if (g > step) {
            // A gap that is a whole number of target lengths is not cut
            // once more for the rounding of the division.
            const double parts = std::ceil(static_cast<double>(g) / step - 1e-4);
            const auto count = static_cast<std::int64_t>(parts);
            for (std::int64_t k = 1; k < count; ++k) {
                // Original stations are always kept. Interior ones stop once the result plus the
                // remaining originals reaches the cap, and because pushing originals keeps that
                // sum unchanged, later gaps stop too.
                if (r.size() + (s.size() - i) >= static_cast<std::size_t>(p_maxStations)) {
                    capped = true;
                    break;
                }
                r.push_back({s[i - 1].h + g * static_cast<float>(k) / static_cast<float>(count), false});
            }
        }
        r.push_back(s[i]);
    }
    if (capped) tv::ShowUserMessage(StationsCappedMessage(p_maxStations));
    s = std::move(r);
}

// Collects station heights, merges and subdivides them, then computes the angle that turns the
// bent tube onto its declared connections. It must run before ComputeStationGeometry, which reads
// f_stations, f_BL and f_angle.
void TubeStructureBuilder::ConstruireStationsTube() {
    t_pMat& p = f_tube.pMat();
    f_stations.clear();
    const std::int32_t sectionCount = p.f_sectionsTube.Count();
    if (sectionCount == 0) return;
    float hmin = p.f_sectionsTube.get_element(0)[2], hmax = hmin;
    for (std::int32_t i = 0; i < sectionCount; ++i) {
        hmin = std::min(hmin, p.f_sectionsTube.get_element(i)[2]);
        hmax = std::max(hmax, p.f_sectionsTube.get_element(i)[2]);
    }
    for (std::int32_t i = 0; i < sectionCount; ++i)
        f_stations.push_back(
            {p.f_sectionsTube.get_element(i)[2],
             i == 0 || i == sectionCount - 1 || p.f_StructureForceBeamDivisionAtUserDefinedSections});
    for (std::int32_t i = 0; i < p.listePoints.Count(); ++i) {
        // Anchorage heights are relative to the lowest section. Only those strictly inside the
        // tube add stations.
        const float h = p.listePoints.get_element(i)[2] + hmin;
        if (!(hmin < h && h < hmax)) continue;
        const std::string name = i < std::int32_t(p.listeNoms.size()) ? p.listeNoms[std::size_t(i)] : "";
        f_stations.push_back({h, AnchorageNameForcesStation(name)});
    }
    // The attachment height defaults to the lowest section and moves to the lower connection when
    // that lies inside the tube.
    f_Ha = hmin;
    // Copies the first point whose name matches ref in any case into the connection point,
    // overwriting it. An empty ref or no match leaves it unchanged.
    const auto declaredPoint = [&](const std::string& ref, t_vect3& pv) {
        for (std::int32_t i = 0; i < p.listePoints.Count() && i < std::int32_t(p.listeNoms.size()); ++i)
            if (!ref.empty() && tv::SameTextIgnoringCase(p.listeNoms[std::size_t(i)], ref)) {
                pv = p.listePoints.get_element(i);
                return;
            }
    };
    if (p.f_SpecificLowerConnection) {
        declaredPoint(p.f_SpecificLowerConnectionRef, p.f_LowerConnection);
        const float h = p.f_LowerConnection[2] + hmin;
        if (hmin < h && h < hmax) {
            f_stations.push_back({h, true});
            f_Ha = h;
        }
    }
    if (p.f_SpecificUpperConnection) {
        declaredPoint(p.f_SpecificUpperConnectionRef, p.f_UpperConnection);
        const float h = p.f_UpperConnection[2] + hmin;
        if (hmin < h && h < hmax) f_stations.push_back({h, true});
    }
    if (p.f_StructureIntegratedMastJackSystem == 1)
        f_stations.push_back({hmin + (hmax - hmin) / 100.0f, true});
    // Equal heights keep their insertion order, which decides which of two forced stations the
    // merge drops.
    std::stable_sort(f_stations.begin(), f_stations.end(),
                     [](const TubeStation& a, const TubeStation& b) { return a.h < b.h; });
    MergeTubeStations(f_stations);
    // The wing's own warning for a capped definition is shown where the
    // wing is built.
    bool wingCapped = false;
    const std::int32_t wingPoints =
        p.f_StructureAeroMode < 0
            ? 0
            : WingPointsPerStation(WingDefinitionUsed(p, wingCapped), p.f_StructureMergeVOI);
    SubdivideTubeStations(f_stations, p.f_StructureSubElemsNumber, MaxTubeStations(f_e, wingPoints));

    // Connection frame: the bent tube turned so that its specific
    // connections line up with the declared ones.
    const t_courbe& C = *f_tube.cintre();
    const float Ldev = f_tube.GetLongueurDevCintre();
    t_vect3 I = C.Point_a(0.0f), J = C.Point_a(1.0f);
    t_vect3 BL = I, BU = J;
    t_mat44 rot;
    t_vect3 dir;
    if (p.f_SpecificLowerConnection) {
        // A connection is taken as (x, z) in the plane, and its image on the bent curve comes from
        // GetImagePoint.
        I = {p.f_LowerConnection[0], p.f_LowerConnection[2], 0.0f};
        BL = f_tube.GetImagePoint(p.f_LowerConnection, false, Ldev, 0.001f, rot, dir);
    }
    if (p.f_SpecificUpperConnection) {
        J = {p.f_UpperConnection[0], p.f_UpperConnection[2], 0.0f};
        BU = f_tube.GetImagePoint(p.f_UpperConnection, false, Ldev, 0.001f, rot, dir);
    }
    f_BL = BL;
    // The signed angle between the bent chord BL→BU and the declared chord I→J. Without specific
    // connections, it is zero and the curve start is the origin.
    f_angle = (p.f_SpecificLowerConnection || p.f_SpecificUpperConnection)
                  ? angle_signe_2d({BU[0] - BL[0], BU[1] - BL[1]}, {J[0] - I[0], J[1] - I[1]})
                  : 0.0f;
}

// Builds the geometry of each station: its bent point and frame, its outline interpolated between
// the bracketing sections, its section properties, and the front, back and rail points. Everything
// is placed by f_D.
void TubeStructureBuilder::ComputeStationGeometry() {
    t_pMat& p = f_tube.pMat();
    f_st.clear();
    const std::int32_t sectionCount = p.f_sectionsTube.Count();
    if (sectionCount == 0 || f_stations.empty()) return;
    t_liste_polygone_2d contours;
    f_tube.CalculerSectionsTube(contours, f_e);
    const std::int32_t n = std::min(sectionCount, contours.Count());
    if (n == 0) return;
    // Outline and barycentre of each section.
    std::vector<std::vector<t_vect2>> outlines(static_cast<std::size_t>(n));
    std::vector<t_vect2> barycentres(static_cast<std::size_t>(n));
    std::vector<t_sectionProperties> props(static_cast<std::size_t>(n));
    std::vector<bool> counterClockwise(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        const t_polygone_2d& c = *contours.get_element(k);
        for (std::int32_t j = 0; j < c.Count(); ++j) outlines[std::size_t(k)].push_back(c.get_element(j));
        counterClockwise[std::size_t(k)] = c.SensRotationIsTrigo();
        t_sectionProperties sp = k < p.f_sectionsProperties.Count() ? p.f_sectionsProperties.get_element(k)
                                                                    : k_sectionPropertiesDefaut;
        sp.Sec_Height = p.f_sectionsTube.get_element(k)[2];
        props[std::size_t(k)] = sp;
        const t_vect2 b = sp.Sec_BarySection;
        // A barycentre with both components beyond 1e5 is replaced by the polygon's own. Otherwise
        // any single component beyond 1e5 counts as 0 before the offset is added: (2e5, 3) with
        // offset (0.5, 0) gives (0.5, 3).
        if (std::fabs(b[0]) > 1e5f && std::fabs(b[1]) > 1e5f) {
            barycentres[std::size_t(k)] = c.BaryCentre();
        } else {
            const t_vect2 off =
                k < p.f_OffsetSectionsTube.Count() ? p.f_OffsetSectionsTube.get_element(k) : vect2_nul;
            barycentres[std::size_t(k)] = {(std::fabs(b[0]) > 1e5f ? 0.0f : b[0]) + off[0],
                                           (std::fabs(b[1]) > 1e5f ? 0.0f : b[1]) + off[1]};
        }
    }
    const t_courbe& C = *f_tube.cintre();
    const float Z0 = p.f_sectionsTube.get_element(0)[2];
    const bool constantSections = p.f_StructureUseConstantSectionBeamElements;
    const auto bentPoint = [&](float t) { return TurnAboutZ(vecteur_3d(f_BL, C.Point_a(t)), f_angle); };
    const t_vect3 chord = TurnAboutZ(C.VectCordeAdim(), f_angle), plane = TurnAboutZ(C.vectdir(), f_angle);
    const t_vect3 L = Unit(produit_vectoriel_3d(chord, plane));
    const t_mat44& D = f_D;
    t_vect3 origin;
    mat44_transformer_point(D, vect3_nul, origin);
    const auto place = [&](const t_vect3& v) {
        t_vect3 r;
        mat44_transformer_point(D, v, r);
        return r;
    };
    const auto placeVector = [&](const t_vect3& v) { return Unit(vecteur_3d(origin, place(v))); };

    for (const TubeStation& s : f_stations) {
        StationGeometry g;
        g.h = s.h;
        g.force = s.force;
        // The pair of sections bracketing the station (the last pair when
        // none does; a single section is a constant section).
        std::int32_t i0 = std::max(n - 2, 0), i1 = std::min(i0 + 1, n - 1);
        // Lowering every section height by 1e-6 moves a station that sits exactly on a section
        // into the element that starts there. With sections at 0, 5 and 10, a station at 5 uses
        // pair (1,2) instead of (0,1).
        const float dz = constantSections ? 1e-6f : 0.0f;
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            const float a = p.f_sectionsTube.get_element(k)[2] - dz,
                        b = p.f_sectionsTube.get_element(k + 1)[2] - dz;
            if (a <= s.h && s.h <= b) {
                i0 = k;
                i1 = k + 1;
                break;
            }
        }
        const float hi = p.f_sectionsTube.get_element(i0)[2], hi1 = p.f_sectionsTube.get_element(i1)[2];
        const float ti = f_tube.ParametreCintreDeLongueur(hi - Z0),
                    ti1 = f_tube.ParametreCintreDeLongueur(hi1 - Z0);
        const float t = f_tube.ParametreCintreDeLongueur(s.h - Z0);
        // Fraction between the bracketing sections along the bent-curve parameter, clamped to
        // [0,1]. It is 0 when the two parameters coincide.
        const float f = std::fabs(ti1 - ti) > 1e-9f ? std::clamp((t - ti) / (ti1 - ti), 0.0f, 1.0f) : 0.0f;
        t_vect3 P = bentPoint(t);
        // Backward difference of 0.001 in parameter, forward only near the start where t-0.001
        // would be negative.
        const t_vect3 T =
            t - 0.001f < 0.0f ? vecteur_3d(P, bentPoint(t + 0.001f)) : vecteur_3d(bentPoint(t - 0.001f), P);
        const t_vect3 Tn = Unit(T);
        // L is normal to the plane of the turned chord and direction, and K = L × T completes the
        // section frame.
        const t_vect3 K = Unit(produit_vectoriel_3d(L, Tn));
        const auto& oa = outlines[std::size_t(i0)];
        const auto& ob = outlines[std::size_t(i1)];
        const std::size_t np = std::min(oa.size(), ob.size());
        const t_vect2 ba = barycentres[std::size_t(i0)], bb = barycentres[std::size_t(i1)];
        const t_vect2 bary{ba[0] + (bb[0] - ba[0]) * f, ba[1] + (bb[1] - ba[1]) * f};
        // Width and depth of the outlines for the stiffness scaling.
        const auto dims = [](const std::vector<t_vect2>& o) {
            float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
            for (const t_vect2& q : o) {
                x0 = std::min(x0, q[0]);
                x1 = std::max(x1, q[0]);
                y0 = std::min(y0, q[1]);
                y1 = std::max(y1, q[1]);
            }
            // Returns the y range first and the x range second.
            return o.empty() ? t_vect2{0, 0} : t_vect2{y1 - y0, x1 - x0};
        };
        g.contour.reserve(np);
        // Outlines are blended point by point over the shorter count, so matching indices must
        // describe matching points. The result is taken relative to the blended barycentre.
        for (std::size_t j = 0; j < np; ++j)
            g.contour.push_back({oa[j][0] + (ob[j][0] - oa[j][0]) * f - bary[0],
                                 oa[j][1] + (ob[j][1] - oa[j][1]) * f - bary[1]});
        const t_vect2 dimA = dims(oa), dimB = dims(ob);
        const t_vect2 dim{dimA[0] + (dimB[0] - dimA[0]) * f, dimA[1] + (dimB[1] - dimA[1]) * f};
        g.props = InterpolerSectionProperties(constantSections, props[std::size_t(i0)],
                                              props[std::size_t(i1)], s.h, hi, hi1, dim, dimA, dimB);
        g.props.Sec_BarySection = bary;
        const t_vect3 Pbent = P;
        // P moves from the bent centreline by the barycentre offsets along K and L; Pbent keeps
        // the unshifted point.
        P = somme_3d(P, somme_3d(multiplier_3d(K, bary[0]), multiplier_3d(L, bary[1])));
        const auto outlinePoint3d = [&](std::size_t j) {
            return somme_3d(P,
                            somme_3d(multiplier_3d(K, g.contour[j][0]), multiplier_3d(L, g.contour[j][1])));
        };
        // The front and back indices are clamped to the last outline point. The rail index falls
        // back to the back index when f_C is out of range.
        const std::size_t Fi = std::min<std::size_t>(std::size_t(f_F), np ? np - 1 : 0);
        const std::size_t Ai = std::min<std::size_t>(std::size_t(f_A), np ? np - 1 : 0);
        const bool trackColumnValid = f_C >= 0 && std::size_t(f_C) < np;
        const std::size_t Ci = trackColumnValid ? std::size_t(f_C) : Ai;
        if (np > 0) {
            g.front = place(outlinePoint3d(Fi));
            g.back = place(outlinePoint3d(Ai));
            g.rail = place(outlinePoint3d(Ci));
            for (std::size_t j = 0; j < np; ++j) g.generatrices.push_back(place(outlinePoint3d(j)));
            // The contour from the front point to the end point around the
            // outline (the closing point skipped).
            const std::size_t m = np > 1 ? np - 1 : np;
            const bool ccw = counterClockwise[std::size_t(i0)];
            std::size_t j = Fi % m;
            // Walks from the front point toward the rail point, with decreasing indices for a
            // counterclockwise outline. With 9 points (m=8), Fi=0 and Ci=4, counterclockwise gives
            // 0,7,6,5 and then 4; clockwise gives 0,1,2,3,4.
            for (std::size_t c = 0; c < m && j != Ci % m; ++c) {
                g.contour3d.push_back(place(outlinePoint3d(j)));
                j = ccw ? (j + m - 1) % m : (j + 1) % m;
            }
            g.contour3d.push_back(place(outlinePoint3d(Ci)));
        }
        // The centre point is appended after all outline points.
        g.generatrices.push_back(place(P));
        g.P = place(P);
        g.Pbent = place(Pbent);
        // Directions are placed as the unit difference between the placed tip and the placed
        // origin.
        g.T = placeVector(Tn);
        g.K = placeVector(K);
        g.L = placeVector(L);
        f_st.push_back(std::move(g));
    }
}
