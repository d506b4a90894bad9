// The nodes a tube's structural model adds for its induced anchorages and
// for the measurement of its bend.

#include <cmath>
#include <cstdio>

#include "foundation/mat44.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "rig/tube_structure.h"

namespace {

// Squared distance, so nearest-point comparisons need no square root; for (0,0,0) and (1,2,2) it
// returns 9.
float Dist2(const t_vect3& a, const t_vect3& b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// A zero-length vector is returned unchanged rather than divided by zero.
t_vect3 Unit(const t_vect3& v) {
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return n > 0.0f ? t_vect3{v[0] / n, v[1] / n, v[2] / n} : v;
}

}  // namespace

// Linear scan over the station points by squared distance. The strict comparison keeps the lower
// index on ties. It returns -1 only when f_st is empty, so callers that index f_nodes with the
// result check for stations first.
std::int32_t TubeStructureBuilder::NearestStation(const t_vect3& p_point) const {
    std::int32_t best = -1;
    float d = 0.0f;
    for (std::size_t i = 0; i < f_st.size(); ++i) {
        const float di = Dist2(f_st[i].P, p_point);
        if (best < 0 || di < d) {
            best = static_cast<std::int32_t>(i);
            d = di;
        }
    }
    return best;
}

// For each induced anchorage point, picks the tube node it hangs on and adds a dependent point
// there. In MT_IQ mode, a point that falls on its node only adds names to that node. It reads
// f_nodes, f_rotations and f_rigid, so ConstruireNoeudsTube must have run first.
void TubeStructureBuilder::AjouterAncragesInduitsTube(t_elt3d_complexe* p_resultDockTune) {
    if (f_st.empty()) return;
    t_liste_vect3& points = f_tube.AncragesInduits();
    t_liste_lignes& names = f_tube.NomAncragesInduits();
    // results is null when the passed element is not a t_CST_listeObject; the lookup by name is
    // then skipped and the nearest station is used.
    auto* results = dynamic_cast<t_CST_listeObject*>(p_resultDockTune);
    for (std::int32_t a = 0; a < points.Count(); ++a) {
        // When there are fewer names than points, the extra points get an empty name.
        const std::string n = a < std::int32_t(names.size()) ? names[std::size_t(a)] : std::string();
        const std::string k = ConstruireNomCST(f_ident, n, f_mt);
        t_vect3 P;
        // Points are stored in the tube's own frame; f_D places them the same way the station
        // points were placed in ComputeStationGeometry, so the distances below compare placed
        // positions.
        mat44_transformer_point(f_D, points.get_element(a), P);
        std::int32_t i = -1;
        if (results != nullptr) {
            if (t_CST_PTD* d = results->RecherchePTDByIdent(k, true, false)) {
                if (auto* s = dynamic_cast<t_CST_PTS*>(d->lienP)) {
                    const std::string ptsName = s->GetNomCSTMerged();
                    // Takes the first node whose merged name matches the point already registered
                    // under the same name; the loop stops as soon as i is set.
                    for (std::size_t j = 0; j < f_nodes.size() && i < 0; ++j)
                        if (GetNomCSTMergedPoint(f_nodes[j]) == ptsName) i = static_cast<std::int32_t>(j);
                }
            }
        }
        // Fallback when nothing matched by name. f_st is not empty here, so i is a valid station
        // index.
        if (i < 0) i = NearestStation(P);
        t_element3D* node = f_nodes[std::size_t(i)];
        const std::string iqK = "iq_" + k, iqN = "iq_" + n;
        // A squared distance of 1e-12 is a distance of 1e-6, the same coincidence tolerance used
        // in ConstruireNoeudsTube.
        if (f_mt == MT_IQ && Dist2(GetPosAbsoluePointCST(node), P) <= 1e-12f) {
            if (auto* pt = dynamic_cast<t_CST_PT*>(node)) {
                pt->AddNomCST(iqK);
                pt->AddNomCST(iqN);
            }
            // No dependent point is created and nothing is added to f_ancragesInduits for this
            // anchorage.
            continue;
        }
        // Built field by field like NewPTD, but with k set as computed, and with the IQ names and
        // mode set before CheckLiensPTDRecurse runs.
        t_CST_PTD* d = new t_CST_PTD();
        d->SetNomCST(k);
        if (f_mt == MT_IQ) {
            d->AddNomCST(iqK);
            d->AddNomCST(iqN);
        }
        d->source = f_ident;
        d->lienP = node;
        d->lienPr = f_rotations[std::size_t(i)];
        d->iSailSystem = f_iSailSystem;
        // A rigid tube forces rigid-body mode. Otherwise a name containing "_beam" in any case
        // selects beam mode, so "mast_Beam3" gives beam mode. Every other name gives rigid-crane
        // mode.
        d->IQ_PTD_Mode = f_rigid                                ? IQPTDMode_RigidBody
                         : tv::ContainsIgnoringCase(k, "_beam") ? IQPTDMode_Beam
                                                                : IQPTDMode_RigidCrane;
        // The position is stored as the offset from the node's absolute position to P.
        d->SetPos(vecteur_3d(GetPosAbsoluePointCST(node), P), true);
        d->CheckLiensPTDRecurse(f_mt);
        AddEntity(d);
        f_ancragesInduits.push_back(d);
        // Case-sensitive prefix test: with the name "BLSEG_2", a segment named f_ident +
        // "_Anc_BLSEG_2" is created that holds only this point.
        if (n.rfind("BLSEG", 0) == 0) {
            auto* b = new t_CST_BLSEG();
            b->source = f_ident;
            b->nomCST = f_ident + "_Anc_" + n;
            b->liste.push_back(d);
            AddEntity(b);
        }
    }
}

// Adds measurement points along the curve chosen by f_StructureBendMeasurementCurve, plus three
// reference points that fix a frame at the first station. For the mast, it also records a section
// dimension at the gooseneck.
void TubeStructureBuilder::AjouterPointsMesureCintre() {
    const t_pMat& p = f_tube.pMat();
    const std::int32_t mode = p.f_StructureBendMeasurementCurve;
    if (mode > 0 && mode <= 5 && !f_st.empty()) {
        std::vector<t_vect3> curve, front, back;
        for (const StationGeometry& g : f_st) {
            front.push_back(g.front);
            back.push_back(g.back);
            // Modes 1 to 5 take the front, back, centreline, rail or bent-centreline point of each
            // station.
            curve.push_back(mode == 1   ? g.front
                            : mode == 2 ? g.back
                            : mode == 3 ? g.P
                            : mode == 4 ? g.rail
                                        : g.Pbent);
        }
        // The opposite side is front or back. Mode 5 takes whichever of the two is farther from
        // the first bent-centreline point.
        const std::vector<t_vect3>* opposite = &back;
        if (mode == 2 || mode == 4) opposite = &front;
        if (mode == 5) opposite = Dist2(front[0], curve[0]) > Dist2(back[0], curve[0]) ? &front : &back;
        // At least two stations are needed to get the direction u from the first segment.
        if (curve.size() >= 2 && opposite->size() >= 2) {
            // Each measurement point hangs on the node and rotation point of its nearest station.
            const auto ptd = [&](const std::string& nom, const t_vect3& P) {
                const std::int32_t i = NearestStation(P);
                t_CST_PTD* d = NewPTD(nom, f_nodes[std::size_t(i)], f_rotations[std::size_t(i)], P);
                d->typePointTW = 99;
                d->typePointTWAero = 99;
            };
            const t_vect3 O = curve[0];
            const t_vect3 u = Unit(vecteur_3d(O, curve[1]));
            t_vect3 v = vecteur_3d(O, (*opposite)[0]);
            // Removes from v its component along u, then normalises it. For u=(0,0,1) and
            // v=(2,0,3), d is 3, v becomes (2,0,0) and then (1,0,0).
            const float d = v[0] * u[0] + v[1] * u[1] + v[2] * u[2];
            v = Unit(vecteur_3d(multiplier_3d(u, d), v));
            // The origin and two points one unit away along u and v fix the measurement frame.
            ptd("**refPt_1", O);
            ptd("**refPt_2", somme_3d(O, u));
            ptd("**refPt_3", somme_3d(O, v));
            for (std::size_t c = 0; c < curve.size(); ++c) {
                char num[16];
                // Five-digit, 1-based index: the first curve point gets the name
                // "**curvePt_00001".
                std::snprintf(num, sizeof num, "%05d", static_cast<int>(c + 1));
                ptd(std::string("**curvePt_") + num, curve[c]);
            }
        }
    }
    // Only for a tube named "mast" in any case. Point heights are offset by the first section's
    // height, as in ConstruireStationsTube.
    if (tv::SameTextIgnoringCase(f_ident, "mast") && p.f_sectionsTube.Count() > 0) {
        const float hmin = p.f_sectionsTube.get_element(0)[2];
        std::int32_t sec = 0;
        for (std::int32_t a = 0; a < p.listePoints.Count() && a < std::int32_t(p.listeNoms.size()); ++a) {
            if (!tv::SameTextIgnoringCase(p.listeNoms[std::size_t(a)], "gooseneck")) continue;
            const float h = p.listePoints.get_element(a)[2] + hmin;
            // Picks the section whose height is nearest the first "gooseneck" point. Ties keep the
            // earlier section, and sec stays 0 when no point has that name.
            for (std::int32_t s = 1; s < p.f_sectionsTube.Count(); ++s)
                if (std::fabs(p.f_sectionsTube.get_element(s)[2] - h) <
                    std::fabs(p.f_sectionsTube.get_element(sec)[2] - h))
                    sec = s;
            break;
        }
        // Component 0 of the chosen section is stored in the tracker.
        f_tracker.f_IQ_HalfWidthMast = p.f_sectionsTube.get_element(sec)[0];
    }
}
