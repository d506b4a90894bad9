// Sections and beams of a tube's structural model (one physical beam for
// the EF solver, one beam per station pair for the others), the integrated
// jack cable, the rigid body of a rigid tube for the solver IQ, the beam
// releases and the track.

#include <algorithm>
#include <cmath>

#include "foundation/number_text.h"
#include "foundation/quaternions.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "rig/mast_element.h"
#include "rig/mast_helpers.h"
#include "rig/structural_entities.h"
#include "rig/structural_rigid_bodies.h"
#include "rig/structural_tracker.h"
#include "rig/tube_structure.h"

namespace {

// Divides v by its length; a zero vector comes back unchanged.
t_vect3 Unit(const t_vect3& v) {
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return n > 0.0f ? t_vect3{v[0] / n, v[1] / n, v[2] / n} : v;
}

// Hamilton product of (w, x, y, z) quaternions.
t_vect4 QuaternionProduct(const t_vect4& a, const t_vect4& b) {
    return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
            a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
            a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}

// X runs from A to B, and Z = X × K and Y = Z × X complete a right-handed frame that is turned
// into a quaternion. K only sets the roll about X; if K is parallel to AB, Z and Y stay zero.
t_vect4 FrameQuaternion(const t_vect3& A, const t_vect3& B, const t_vect3& K) {
    const t_vect3 X = Unit(vecteur_3d(A, B));
    const t_vect3 Z = Unit(produit_vectoriel_3d(X, K));
    const t_vect3 Y = Unit(produit_vectoriel_3d(Z, X));
    t_vect4 q;
    mat44_axes_vers_quaternion(X, Y, Z, q, 6);
    return q;
}

// Copies a closed contour without its repeated last point. A one-point contour is copied whole,
// and an empty one gives an empty list.
void WithoutClosingPoint(t_liste_vect2& r, const std::vector<t_vect2>& c) {
    r.vider();
    for (std::size_t j = 0; j + 1 < c.size(); ++j) r.Ajouter(c[j]);
    if (c.size() == 1) r.Ajouter(c[0]);
}

}  // namespace

// Builds the sections first, then the beams that reference them, then a null entity and the jack
// cable. Nothing is built when there are no stations or for a rigid IQ tube, which AddIQRigidBody
// models instead. The beams are kept in f_beams or f_physicalBeam, where the releases and the
// track read them.
void TubeStructureBuilder::AjouterPoutresTube() {
    const t_pMat& p = f_tube.pMat();
    const auto N = static_cast<std::int32_t>(f_st.size());
    if (N == 0) return;
    if (f_rigid && f_mt == MT_IQ) return;
    const bool constantSections = p.f_StructureUseConstantSectionBeamElements;
    const bool jack = p.f_StructureIntegratedMastJackSystem == 1;
    t_CST_SCM* previousSection = nullptr;
    // Adds the section unless it equals the previous one, which is reused.
    const auto addSection = [&](std::unique_ptr<t_CST_SCM> s) {
        if (previousSection != nullptr && SCMIdentiques(*previousSection, *s, false)) return previousSection;
        previousSection = s.release();
        AddEntity(previousSection);
        return previousSection;
    };
    // The name carries the station index, the suffix and the station's height.
    const auto sectionName = [&](std::int32_t i, const char* suffix) {
        return f_ident + "_" + std::to_string(i) + suffix + " // " +
               formater_reel(f_st[std::size_t(i)].h, 3, false, 1, 0.0f, 0.0f, false, false);
    };
    // Applies only to rigid tubes: a stiffness below 0.1 in magnitude is replaced by 1e6 (axial)
    // or 1e5 (bending, torsion).
    const auto stiffenRigid = [&](t_CST_SCM& s, const t_sectionProperties& a) {
        if (!f_rigid) return;
        if (std::fabs(a.Sec_ES) < 0.1) s.ES = 1e6;
        if (std::fabs(a.Sec_EIy) < 0.1) s.EIy = 1e5;
        if (std::fabs(a.Sec_EIz) < 0.1) s.EIz = 1e5;
        if (std::fabs(a.Sec_GJ) < 0.1) s.GJ = 1e5;
    };
    // Sections: per station pair for EF, per station otherwise.
    std::vector<t_CST_SCM*> sections;     // EF: per pair; others: per station
    std::vector<t_CST_SCM*> endSections;  // others with constant sections: per pair
    // EF gets one section per station pair, averaging both ends and keeping both outlines.
    if (f_mt == MT_EF) {
        for (std::int32_t i = 0; i + 1 < N; ++i) {
            const t_sectionProperties& a = f_st[std::size_t(i)].props;
            const t_sectionProperties& b = f_st[std::size_t(i + 1)].props;
            // With constant sections the four stiffnesses average station i with itself, while
            // mass and shear factors still average both ends. For example, ES 2 and 4 give 3, or 2
            // with constant sections, while Ml 1 and 3 give 2 either way.
            const t_sectionProperties& bs = constantSections ? a : b;
            auto s = std::make_unique<t_CST_SCM>();
            s->source = f_ident;
            s->nomCST = sectionName(i, "");
            s->ES = (a.Sec_ES + bs.Sec_ES) / 2;
            s->EIy = (a.Sec_EIy + bs.Sec_EIy) / 2;
            s->EIz = (a.Sec_EIz + bs.Sec_EIz) / 2;
            s->GJ = (a.Sec_GJ + bs.Sec_GJ) / 2;
            s->Ml = (a.Sec_ML + b.Sec_ML) / 2;
            s->kCisy = (a.Sec_kCisy + b.Sec_kCisy) / 2;
            s->kCisz = (a.Sec_kCisz + b.Sec_kCisz) / 2;
            WithoutClosingPoint(s->listeCoordsPtsSection, f_st[std::size_t(i)].contour);
            WithoutClosingPoint(s->listeCoordsPtsSection2, f_st[std::size_t(i + 1)].contour);
            s->NbFaces = static_cast<std::int32_t>(f_st[std::size_t(i)].contour.size()) - 1;
            stiffenRigid(*s, a);
            // The first element loses its axial stiffness under the jack, and the jack cable added
            // below joins the same first two nodes.
            if (jack && i == 0) s->ES = 0.0;
            sections.push_back(addSection(std::move(s)));
        }
    } else {
        // Other models get one section per station. With constant sections, an extra _End section
        // uses the next station's outline but still station i's properties, so both ends of beam i
        // carry station i's properties.
        for (std::int32_t i = 0; i < N; ++i) {
            const t_sectionProperties& a = f_st[std::size_t(i)].props;
            const auto fill = [&](t_CST_SCM& s, std::int32_t contour) {
                s.source = f_ident;
                s.ES = a.Sec_ES;
                s.EIy = a.Sec_EIy;
                s.EIz = a.Sec_EIz;
                s.GJ = a.Sec_GJ;
                s.Ml = a.Sec_ML;
                s.kCisy = a.Sec_kCisy;
                s.kCisz = a.Sec_kCisz;
                WithoutClosingPoint(s.listeCoordsPtsSection, f_st[std::size_t(contour)].contour);
                s.NbFaces = static_cast<std::int32_t>(f_st[std::size_t(contour)].contour.size()) - 1;
                stiffenRigid(s, a);
                if (jack && i == 0) s.ES = 0.0;
            };
            auto s = std::make_unique<t_CST_SCM>();
            s->nomCST = sectionName(i, "");
            fill(*s, i);
            sections.push_back(addSection(std::move(s)));
            if (constantSections && i + 1 < N) {
                auto e = std::make_unique<t_CST_SCM>();
                e->nomCST = sectionName(i, "_End");
                fill(*e, i + 1);
                endSections.push_back(addSection(std::move(e)));
            }
        }
    }

    if (f_mt == MT_EF) {
        auto* b = new t_CST_PhysicalBeam();
        b->source = f_ident;
        b->nomCST = f_ident;
        b->iModel = p.f_StructureEFBeamModel;
        for (std::int32_t i = 0; i < N; ++i) b->listeNodes.push_back(f_nodes[std::size_t(i)]);
        for (std::int32_t i = 0; i + 1 < N; ++i) {
            const StationGeometry& g = f_st[std::size_t(i)];
            const StationGeometry& h = f_st[std::size_t(i + 1)];
            b->listeSections.push_back(sections[std::size_t(i)]);
            t_vect4 q = FrameQuaternion(g.P, h.P, g.K);
            bool found = false;
            const t_vect4 qn = GetQuaternionPointCST(f_nodes[std::size_t(i)], found);
            // When the first node has its own orientation, the beam frame is expressed relative to
            // it through the conjugate of the node quaternion, which is its inverse for a unit
            // quaternion.
            if (found) q = QuaternionProduct({qn[0], -qn[1], -qn[2], -qn[3]}, q);
            b->listeQuaternions.push_back(q);
            b->listeLongueursNaturelles.push_back(distance_3d(g.P, h.P));
        }
        AddEntity(b);
        f_physicalBeam = b;
        // Drag is added only for a Cd0 beyond 1e-6 in magnitude, as one windage entity on the
        // whole beam.
        if (std::fabs(p.f_StructureCalculateDragCd0) > 1e-6f) {
            auto* w = new t_CST_Windage();
            w->source = f_ident;
            w->NomCST = f_ident;
            w->listeLiensPhysicalBeams.push_back(b);
            w->nGauss = p.f_StructureCalculateDragNGauss;
            w->computeFSI = true;
            w->wind = 0;
            w->cd0 = p.f_StructureCalculateDragCd0;
            AddEntity(w);
        }
    } else {
        // Other models get one beam per station pair, with node and rotation links at both ends.
        for (std::int32_t i = 0; i + 1 < N; ++i) {
            const StationGeometry& g = f_st[std::size_t(i)];
            const StationGeometry& h = f_st[std::size_t(i + 1)];
            auto* r = new t_CST_PRL();
            r->source = f_ident;
            r->nomCST = f_ident + "_" + std::to_string(i);
            r->quaternion = FrameQuaternion(g.P, h.P, g.K);
            r->lienP1 = f_nodes[std::size_t(i)];
            r->lienPR1 = f_rotations[std::size_t(i)];
            r->lienP2 = f_nodes[std::size_t(i + 1)];
            r->lienPR2 = f_rotations[std::size_t(i + 1)];
            r->lienSec1 = sections[std::size_t(i)];
            // The end section is the _End one with constant sections, otherwise the next station's
            // section.
            r->lienSec2 = constantSections ? endSections[std::size_t(i)] : sections[std::size_t(i + 1)];
            if (jack && i == 0) r->lienSec2 = r->lienSec1;
            r->longueurNaturelle = distance_3d(g.P, h.P);
            // The undeformed ends and frame are stored before IQ replaces the quaternion.
            r->IQ_posPtFibreNeutreDebAvantDec = g.P;
            r->IQ_posPtFibreNeutreFinAvantDec = h.P;
            r->IQ_quaternionAvantDec = r->quaternion;
            r->IQ_useInfoAvantDec = true;
            // IQ takes the frame from the nodes' absolute positions and a reversed K.
            if (f_mt == MT_IQ)
                r->quaternion = FrameQuaternion(GetPosAbsoluePointCST(r->lienP1),
                                                GetPosAbsoluePointCST(r->lienP2), multiplier_3d(g.K, -1.0f));
            AddEntity(r);
            f_beams.push_back(r);
        }
        // An attached LSQ is tied to the first beam.
        if (f_lsqAttached != nullptr && !f_beams.empty()) f_lsqAttached->PRL = f_beams.front();
    }

    // A null entity follows every build that passes the early returns.
    auto* nullEntity = new t_CST_NUL();
    nullEntity->source = f_ident;
    AddEntity(nullEntity);
    // The cable needs at least two stations. It runs from node 0 to node 1 with fixed material
    // values and zero mass, and its initial natural length comes from LongueurSFT of the cable as
    // placed.
    if (jack && N >= 2) {
        auto* tfl = new t_CST_TFL();
        tfl->source = f_ident;
        tfl->nomCST = f_ident + "-Jack";
        tfl->SectionArea = 0.002f;
        tfl->TorsionalConstant = 9.82e-10f;
        tfl->YoungModulusGPa = 207.0f;
        tfl->ShearModulusGpa = 70.0f;
        tfl->PoissonRatio = 0.3f;
        tfl->MassDensity = 7910.0f;
        tfl->RayonExt = 0.0f;
        tfl->masseL = 0.0f;
        // The sign is the solver's convention for a jack pushing the tube.
        tfl->RigiditeEA_N = -static_cast<float>(f_st[0].props.Sec_ES);
        AddEntity(tfl);
        auto* sft = new t_CST_SFT();
        sft->source = f_ident;
        sft->nomCST = f_ident + "-Jack";
        sft->lienTFL = tfl;
        sft->lienP1 = f_nodes[0];
        sft->lienP2 = f_nodes[1];
        sft->subElementNumber = 1;
        sft->longueurNaturelleInitiale = LongueurSFT(*sft, true);
        AddEntity(sft);
    }
}

// Runs only for a rigid IQ tube with stations and a reference point. Mass and centre come from the
// polyline through the stations' points P, with each station's properties. The local axes come
// from that polyline and the station vectors T, K, L, and nodes, induced anchorages and
// generatrices go into one rigid body.
void TubeStructureBuilder::AddIQRigidBody() {
    if (!(f_rigid && f_mt == MT_IQ) || f_st.empty() || f_rigidBodyRef == nullptr) return;
    t_polygone_3d neutralAxis;
    t_listeSectionProperties props;
    for (const StationGeometry& g : f_st) {
        neutralAxis.ajouter(g.P);
        props.ajouter(g.props);
    }
    float mass = 0.0f;
    t_vect3 centre{};
    CalculerMasseEtCentrePolyligne(neutralAxis, &props, 0.0f, mass, centre);
    t_liste_vect3 T, K, L;
    for (const StationGeometry& g : f_st) {
        T.ajouter(g.T);
        K.ajouter(g.K);
        L.ajouter(g.L);
    }
    t_vect3 X, Y, Z;
    RepereLocalSurPolyligne(f_rigidBodyRef, neutralAxis, T, K, L, X, Y, Z);
    // Both lists are built with Ownership::References and only reference the nodes and induced
    // anchorages.
    t_CST_listeObject nodes(Ownership::References), anchorages(Ownership::References);
    for (t_element3D* n : f_nodes) nodes.AjouterCST(n);
    for (t_CST_PTD* a : f_ancragesInduits) anchorages.AjouterCST(a);
    t_liste_polygone_3d generatrices;
    // The station-by-station points are regrouped per generatrix: polyline k takes the k-th point
    // of each station. The count comes from the first station, and stations with fewer points are
    // skipped.
    const std::size_t generatorCount = f_st.front().generatrices.size();
    for (std::size_t k = 0; k < generatorCount; ++k) {
        auto poly = std::make_unique<t_polygone_3d>();
        for (const StationGeometry& g : f_st)
            if (k < g.generatrices.size()) poly->ajouter(g.generatrices[k]);
        generatrices.ajouter(std::move(poly));
    }
    CreerIQRigidBody(f_R, f_rigidBodyRef, nodes, &anchorages, f_tube.pMat().f_StructureRotationMode, X, Y, Z,
                     mass, centre, &generatrices, f_ident, 0, f_list);
}

// Runs only for deformable IQ tubes with beams. Each axis number in the space-separated start and
// end texts adds one release, on the first beam for the start and the last beam for the end.
void TubeStructureBuilder::AjouterRelachementsIQ() {
    if (f_mt != MT_IQ || f_rigid || f_beams.empty()) return;
    const t_pMat& p = f_tube.pMat();
    const auto addReleases = [&](const std::string& text, bool atStart) {
        std::vector<std::int32_t> axes;
        lire_liste_entiers_texte(text, " ", axes);
        for (const std::int32_t axis : axes) {
            auto* r = new t_CST_IQBeamRelease();
            r->source = f_ident;
            r->nomCST = f_ident + (atStart ? "_BRStart" : "_BREnd");
            r->PRLRef = atStart ? f_beams.front() : f_beams.back();
            r->AxeRelease = axis;
            r->ReleaseStart = atStart;
            AddEntity(r);
        }
    };
    addReleases(p.f_IQ_BeamReleaseStart, true);
    addReleases(p.f_IQ_BeamReleaseEnd, false);
}

// No track is built for mode 0 or below, under NASTRAN, or without stations. Modes 1, 2 and 4 set
// the section index from f_F, f_A or f_C plus one, and mode 3 or any other mode gives -1.
void TubeStructureBuilder::AjouterRailTube() {
    const std::int32_t mode = f_tube.pMat().f_StructureTrackMode;
    if (mode <= 0 || f_mt == MT_NASTRAN || f_st.empty()) return;
    auto* r = new t_CST_RLS();
    r->source = f_ident;
    r->nomCST = f_ident;
    r->iSailSystem = f_iSailSystem;
    switch (mode) {
        case 1:
            r->nSection = f_F + 1;
            break;
        case 2:
            r->nSection = f_A + 1;
            break;
        case 4:
            r->nSection = f_C + 1;
            break;
        default:
            r->nSection = -1;
            break;
    }
    // EF references the single physical beam. Other models list the beams and take one point per
    // station: front for mode 1, back for 2, the axis point for 3, the rail point otherwise.
    if (f_mt == MT_EF) {
        r->PhysicalBeam = f_physicalBeam;
    } else {
        r->listePRL = f_beams;
        for (const StationGeometry& g : f_st) {
            r->listePtsRLS.push_back(mode == 1 ? g.front : mode == 2 ? g.back : mode == 3 ? g.P : g.rail);
            r->listePtsRLSMatSource.push_back(f_ident);
        }
    }
    AddEntity(r);
}
