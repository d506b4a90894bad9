// Nodes of a tube's structural model: its attachment to the rig, one node
// and one rotation point per station (deformable or rigid tube), and the
// links that hold the tube at its attachment.

#include <algorithm>
#include <cmath>

#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "rig/tube_structure.h"

namespace {

t_vect3 Unit(const t_vect3& v) {
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return n > 0.0f ? t_vect3{v[0] / n, v[1] / n, v[2] / n} : v;
}

float Norm(const t_vect3& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

constexpr char k_stiffTubeMessage[] =
    "Warning (2014/05/22): One tube has a high compression stiffness. It requires the latest Ruvurida/RUDA "
    "update!";

}  // namespace

// Qualifies a suffix with the tube identifier and model type, as every named entity here is.
std::string TubeStructureBuilder::EntityName(const std::string& p_suffix) const {
    return ConstruireNomCST(f_ident, p_suffix, f_mt);
}

// 1-based index over the station count: prefix "TubePoint_", station 2 of 10 gives
// "TubePoint_3/10".
std::string TubeStructureBuilder::StationName(const char* p_prefix, std::int32_t p_station) const {
    return std::string(p_prefix) + std::to_string(p_station + 1) + "/" + std::to_string(f_st.size());
}

// Every entity this builder creates goes into f_list through this call.
void TubeStructureBuilder::AddEntity(t_element3D* p_entity) {
    f_list.AjouterCST(p_entity);
}

// An empty suffix leaves the point unnamed; rotation points are created this way.
t_CST_PTS* TubeStructureBuilder::NewPTS(const std::string& p_suffix, const t_vect3& p_pos,
                                        t_NaturePTS p_nature) {
    auto* n = new t_CST_PTS();
    AddEntity(n);
    if (!p_suffix.empty()) n->SetNomCST(EntityName(p_suffix));
    n->source = f_ident;
    n->Pos = p_pos;
    n->Nature = p_nature;
    n->iSailSystem = f_iSailSystem;
    return n;
}

// The position is stored relative to p_lienP's absolute position, so the link must be set before
// the offset is computed. The point is registered only after its links are checked.
t_CST_PTD* TubeStructureBuilder::NewPTD(const std::string& p_suffix, t_element3D* p_lienP,
                                        t_CST_PTS* p_lienPr, const t_vect3& p_posAbsolue) {
    auto* d = new t_CST_PTD();
    if (!p_suffix.empty()) d->SetNomCST(EntityName(p_suffix));
    d->source = f_ident;
    d->lienP = p_lienP;
    d->lienPr = p_lienPr;
    d->iSailSystem = f_iSailSystem;
    d->SetPos(vecteur_3d(GetPosAbsoluePointCST(p_lienP), p_posAbsolue), true);
    d->CheckLiensPTDRecurse(f_mt);
    AddEntity(d);
    return d;
}

// Stiffness precedence: an explicit coefficient of at least 0.001 wins. Next comes twice the
// largest |Sec_ES| over all stations, then the tracker default. For example, a coefficient of 0
// and a largest Sec_ES of 5e6 give 1e7.
void TubeStructureBuilder::AjouterLiaisonTube(t_element3D* p_a, t_element3D* p_b) {
    auto* l = new t_CST_LSN();
    l->nomCST = EntityName("LiaisonTube");
    l->source = f_ident;
    l->lienP1 = p_a;
    l->lienP2 = p_b;
    double maxES = 0.0;
    for (const StationGeometry& g : f_st) maxES = std::max(maxES, std::fabs(g.props.Sec_ES));
    const float k = f_tube.pMat().f_StructureAttachmentTranslationStiffnessCoeff;
    if (k >= 0.001f)
        l->raideurLiaison = k;
    else if (2.0 * maxES >= 0.001)
        l->raideurLiaison = 2.0 * maxES;
    else
        l->raideurLiaison = RaideurLSNParDefaut(f_tracker);
    AddEntity(l);
}

namespace {
// Without an explicit coefficient of at least 0.001, the stiffness scales with boat length: 30
// feet gives 1e6.
float RotationStiffness(const t_pMat& p, const t_SuiviModelFile& s) {
    const float k = p.f_StructureAttachmentRotationStiffnessCoeff;
    return k >= 0.001f ? k : s.f_BoatLengthFeet * 1e6f / 30.0f;
}
}  // namespace

// Adds the rotation lock between two rotation points for f_StructureRotationMode. Mode 1 gives a
// zero-penalty lock only in MT_IQ. Modes 2 to 7 take their lock type and direction from the table
// below. Any other mode adds no lock, and the function returns null.
t_CST_LSQ* TubeStructureBuilder::AjouterBlocageRotationTube(t_element3D* p_r1, t_element3D* p_r2,
                                                            std::int32_t p_station) {
    const std::int32_t m = f_tube.pMat().f_StructureRotationMode;
    const StationGeometry& g = f_st[std::size_t(p_station)];
    if (m == 1 && f_mt != MT_IQ) return nullptr;
    if (m < 1 || m > 7) return nullptr;
    auto* q = new t_CST_LSQ();
    q->nomCST = EntityName("BlocageRotationTube");
    q->source = f_ident;
    q->lienPR1 = p_r1;
    q->lienPR2 = p_r2;
    if (m == 1) {
        q->typeBlocage = 0;
        q->Kpenalisation = 0.0f;
        q->VecteurLiaison = {1, 0, 0};
        q->VecteurLiaisonAxis = -1;
    } else {
        q->Kpenalisation = RotationStiffness(f_tube.pMat(), f_tracker);
        // Station frame: T along the tube, C from the back point to the front point, and S = C ×
        // T.
        const t_vect3 T = g.T, C = vecteur_3d(g.back, g.front), S = produit_vectoriel_3d(C, T);
        struct Case {
            std::int32_t type;
            t_vect3 v;
            std::int32_t axe;
        };
        // Row m-2 gives the lock type, its direction and its axis index: mode 2 gives type 1 along
        // T, mode 3 gives type 2 along S, and mode 7 gives type 1 along S.
        const Case cases[] = {{1, T, 0}, {2, S, 2}, {2, C, 1}, {2, T, 0}, {1, C, 1}, {1, S, 2}};
        const Case& c = cases[m - 2];
        q->typeBlocage = c.type;
        q->VecteurLiaison = Unit(c.v);
        q->VecteurLiaisonAxis = c.axe;
    }
    AddEntity(q);
    return q;
}

// Builds an orthonormal frame at the station. X is the tangent, Y is the back-to-front vector with
// its tangent part removed, and Z = X × Y. Row m of the table gives the flags passed for X, Y and
// Z.
void TubeStructureBuilder::AjouterBlocageRotPointIQ(t_element3D* p_node, std::int32_t p_station) {
    const StationGeometry& g = f_st[std::size_t(p_station)];
    const t_vect3 X = Unit(g.T);
    const t_vect3 C = vecteur_3d(g.back, g.front);
    const float d = C[0] * X[0] + C[1] * X[1] + C[2] * X[2];
    const t_vect3 Y = Unit(vecteur_3d(multiplier_3d(X, d), C));
    const t_vect3 Z = Unit(produit_vectoriel_3d(X, Y));
    static constexpr bool blocked[8][3] = {{true, true, true},   {false, false, false}, {true, false, false},
                                           {true, true, false},  {true, false, true},   {false, true, true},
                                           {false, true, false}, {false, false, true}};
    // Out-of-range modes are clamped to the table: mode 9 uses row 7 and a negative mode uses row
    // 0.
    const std::int32_t m = std::clamp(f_tube.pMat().f_StructureRotationMode, 0, 7);
    DefinirBlocageRotationPoint(p_node, X, Y, Z, blocked[m][0], blocked[m][1], blocked[m][2]);
}

// Builds the finite-element anchorage on f_R for the attachment station. Modes 2, 6 and 7 chain
// two single-axis points: one named with "_axis1", and the named one hung on it. The returned
// point is the one the station hangs on.
t_CST_PTD* TubeStructureBuilder::AjouterAncrageTubeEF(std::int32_t p_station) {
    const StationGeometry& g = f_st[std::size_t(p_station)];
    // For station 2 of 10 this gives "TubeAnchorage (Point 3/10)", and axis1Name below gives
    // "TubeAnchorage (Point 3/10)_axis1".
    const std::string name = StationName("TubeAnchorage (Point ", p_station) + ")";
    const float k = RotationStiffness(f_tube.pMat(), f_tracker);
    const auto newAnchorage = [&](const std::string& n, t_element3D* link, std::int32_t deg,
                                  const t_vect3& a1) {
        auto* d = new t_CST_PTD();
        d->SetNomCST(EntityName(n));
        d->source = f_ident;
        d->lienP = link;
        d->lienPr = nullptr;
        d->iSailSystem = f_iSailSystem;
        // Each anchorage point is set with a zero position vector and no rotation link; only its
        // rotational freedom differs.
        d->SetPos({0, 0, 0}, false);
        d->penalizationBlocageRotation = k;
        d->nbDegresLiberteRotation = deg;
        d->freeAxe1 = a1;
        d->CheckLiensPTDRecurse(f_mt);
        AddEntity(d);
        return d;
    };
    const std::int32_t m = f_tube.pMat().f_StructureRotationMode;
    const std::string axis1Name = name.substr(0, name.size() - 1) + ")_axis1";
    switch (m) {
        case 1:
            return newAnchorage(name, f_R, 3, {0, 0, 0});
        case 2: {
            t_CST_PTD* c = newAnchorage(axis1Name, f_R, 1, g.L);
            return newAnchorage(name, c, 1, g.K);
        }
        case 3:
            return newAnchorage(name, f_R, 1, g.L);
        case 4:
            return newAnchorage(name, f_R, 1, g.K);
        case 5:
            return newAnchorage(name, f_R, 1, g.T);
        case 6: {
            t_CST_PTD* c = newAnchorage(axis1Name, f_R, 1, g.L);
            return newAnchorage(name, c, 1, g.T);
        }
        case 7: {
            t_CST_PTD* c = newAnchorage(axis1Name, f_R, 1, g.K);
            return newAnchorage(name, c, 1, g.T);
        }
        // Mode 0 and any mode outside 1 to 7 give zero rotational degrees of freedom.
        default:
            return newAnchorage(name, f_R, 0, {0, 0, 0});
    }
}

// Builds station i, hung on neighbour j, which must already be built; ConstruireNoeudsTube walks
// outward from the attachment station to ensure this.
void TubeStructureBuilder::AjouterNoeudStation(std::int32_t i, std::int32_t j) {
    const StationGeometry& gi = f_st[std::size_t(i)];
    const StationGeometry& gj = f_st[std::size_t(j)];
    const double es = std::max(gi.props.Sec_ES, gj.props.Sec_ES);
    const float dist = Norm(vecteur_3d(gi.P, gj.P));
    // Very stiff segments become dependent points. For example, 30 feet, es=1e12 and dist=1 give
    // 0.3, which exceeds 0.01. A zero distance never takes this path.
    const bool stiff = f_tracker.f_UtilisePTDPourSectionsMatTresRaides && dist > 0.0f &&
                       f_tracker.f_BoatLengthFeet * es / dist * 1e-14 > 0.01;
    if (stiff) {
        f_stiffnessWarning = true;
        t_CST_PTS* rot = NewPTS("", {0, 0, 0}, NPTS_Rot);
        // Station i follows node j through a dependent point but keeps its own rotation point.
        f_nodes[std::size_t(i)] = NewPTD(StationName("TubePoint_", i), f_nodes[std::size_t(j)], rot, gi.P);
        f_rotations[std::size_t(i)] = rot;
        return;
    }
    t_CST_PTS* n = NewPTS(StationName("TubePoint_", i), gi.P, NPTS_Pos);
    t_vect3 rotationPosition{0, 0, 0};
    if (f_mt == MT_EF) {
        bool found = false;
        // In finite-element mode, the new rotation point starts from components 1 to 3 of the
        // attachment station's quaternion when one is found, and from zero otherwise.
        const t_vect4 q = GetQuaternionPointCST(f_nodes[std::size_t(f_p)], found);
        if (found) rotationPosition = {q[1], q[2], q[3]};
    }
    t_CST_PTS* rot = NewPTS("", rotationPosition, NPTS_Rot);
    n->lienPAssoc = rot;
    rot->lienPTSPosAssoc = n;
    f_nodes[std::size_t(i)] = n;
    f_rotations[std::size_t(i)] = rot;
}

// Creates one node and one rotation point per station, attached to the rig. It sets f_p, f_R, f_Rr
// and f_rigid, which later steps read. Both vectors are sized to the station count before anything
// returns.
void TubeStructureBuilder::ConstruireNoeudsTube() {
    const t_pMat& p = f_tube.pMat();
    const auto N = static_cast<std::int32_t>(f_st.size());
    f_nodes.assign(f_st.size(), nullptr);
    f_rotations.assign(f_st.size(), nullptr);
    if (N == 0) return;
    // The attachment station: the nearest to the attachment height.
    f_p = 0;
    // Ties keep the lower station.
    for (std::int32_t i = 1; i < N; ++i)
        if (std::fabs(f_st[std::size_t(i)].h - f_Ha) < std::fabs(f_st[std::size_t(f_p)].h - f_Ha)) f_p = i;
    const StationGeometry& gp = f_st[std::size_t(f_p)];

    // Attachment node and its rotation point.
    f_R = RecherchePointAttacheTube(f_tracker, &f_tube, p.f_RefPt1, p.f_RefInternePt1);
    f_Rr = nullptr;
    // The attachment's rotation point is the dependent point's rotation link or the position
    // point's associated rotation point.
    if (auto* d = dynamic_cast<t_CST_PTD*>(f_R)) f_Rr = d->lienPr;
    if (auto* s = dynamic_cast<t_CST_PTS*>(f_R)) f_Rr = s->lienPAssoc;
    const bool freeTranslation = p.f_StructureTranslationMode == 1;
    // With no attachment found, or with free translation, the tube gets its own reference pair at
    // the attachment station; Liberte is 1 only for free translation.
    if (f_R == nullptr || freeTranslation) {
        t_CST_PTS* ref = NewPTS("TubeAnchorageRef", gp.P, NPTS_Pos);
        ref->Liberte = freeTranslation ? 1 : 0;
        t_CST_PTS* rot = NewPTS("TubeAnchorageRefRot", {0, 0, 0}, NPTS_Rot);
        ref->lienPAssoc = rot;
        rot->lienPTSPosAssoc = ref;
        f_R = ref;
        f_Rr = rot;
    } else if (f_Rr == nullptr && f_mt != MT_EF) {
        f_Rr = NewPTS("TubeAnchorageRefRot", {0, 0, 0}, NPTS_Rot);
    }
    const t_vect3 attachmentPosition = GetPosAbsoluePointCST(f_R);
    const std::int32_t rotationMode = p.f_StructureRotationMode;
    f_rigid = p.f_StructureDeformationMode == 0;

    if (!f_rigid) {
        const std::string anchorageName = StationName("TubeAnchorage_(Point_", f_p) + ")";
        if (rotationMode == 0) {
            // In MT_IQ, an attachment that coincides with the station within 1e-6 serves as the
            // station node itself and only gains the anchorage name.
            if (f_mt == MT_IQ && Norm(vecteur_3d(attachmentPosition, gp.P)) < 1e-6f) {
                f_R->AddNomCST(EntityName(anchorageName));
                f_nodes[std::size_t(f_p)] = f_R;
            } else {
                t_CST_PTD* d = NewPTD(anchorageName, f_R, f_Rr, gp.P);
                d->inversePt_IQ = true;
                f_nodes[std::size_t(f_p)] = d;
            }
            f_rotations[std::size_t(f_p)] = f_Rr;
        } else if (f_mt == MT_EF) {
            t_CST_PTD* a = AjouterAncrageTubeEF(f_p);
            // The station node hangs on the anchorage chain with no rotation point, so
            // f_rotations[f_p] stays null.
            f_nodes[std::size_t(f_p)] = NewPTD(StationName("TubePoint_", f_p), a, nullptr, gp.P);
        } else {
            t_CST_PTS* n = NewPTS(StationName("TubePoint_", f_p), gp.P, NPTS_Pos);
            t_CST_PTS* rot = NewPTS("", {0, 0, 0}, NPTS_Rot);
            n->lienPAssoc = rot;
            rot->lienPTSPosAssoc = n;
            f_nodes[std::size_t(f_p)] = n;
            f_rotations[std::size_t(f_p)] = rot;
            t_element3D* attachedSide = n;
            // An offset point at the attachment is added only when the nodes do not coincide in
            // MT_IQ. The translation link then joins f_R to that point rather than to the station
            // node.
            if (!(f_mt == MT_IQ && Norm(vecteur_3d(gp.P, attachmentPosition)) <= 1e-6f)) {
                t_CST_PTD* d = NewPTD(anchorageName, n, rot, attachmentPosition);
                d->IQ_PTD_Mode = IQPTDMode_RigidCrane;
                attachedSide = d;
            }
            AjouterLiaisonTube(f_R, attachedSide);
            f_lsqAttached = AjouterBlocageRotationTube(f_Rr, rot, f_p);
            if (f_mt == MT_IQ) AjouterBlocageRotPointIQ(n, f_p);
        }
        // Stations below the attachment are built downward and those above upward, so each one's
        // neighbour already exists.
        for (std::int32_t i = f_p - 1; i >= 0; --i) AjouterNoeudStation(i, i + 1);
        for (std::int32_t i = f_p + 1; i < N; ++i) AjouterNoeudStation(i, i - 1);
        // The warning is shown once, after all stations, if any segment took the stiff path.
        if (f_stiffnessWarning) tv::ShowUserMessage(k_stiffTubeMessage);
        return;
    }

    // Rigid tube: every station hangs on one reference node.
    t_element3D* ref = nullptr;
    t_CST_PTS* referenceRotation = nullptr;
    // Choice of the single reference node: f_R itself in rotation mode 0 outside MT_IQ; otherwise
    // the finite-element anchorage chain, an IQ rigid-body point at the attachment, or a free
    // anchorage held by a translation link and a rotation lock.
    if (rotationMode == 0 && f_mt != MT_IQ) {
        ref = f_R;
        referenceRotation = f_Rr;
    } else if (f_mt == MT_EF) {
        // In finite-element mode, referenceRotation stays null, so every station gets a null
        // rotation point.
        ref = AjouterAncrageTubeEF(f_p);
    } else if (f_mt == MT_IQ) {
        referenceRotation = NewPTS("TubeAnchorageRot", {0, 0, 0}, NPTS_Rot);
        t_CST_PTD* d = NewPTD("TubePoint_Attachment", f_R, referenceRotation, attachmentPosition);
        d->IQ_PTD_Mode = IQPTDMode_RigidBody;
        // f_rigidBodyRef keeps the IQ rigid-body point that the stations hang on.
        f_rigidBodyRef = d;
        ref = d;
    } else {
        t_CST_PTS* a = NewPTS("TubeAnchorage", attachmentPosition, NPTS_Pos);
        a->Liberte = 1;
        referenceRotation = NewPTS("TubeAnchorageRot", {0, 0, 0}, NPTS_Rot);
        a->lienPAssoc = referenceRotation;
        referenceRotation->lienPTSPosAssoc = a;
        AjouterLiaisonTube(f_R, a);
        f_lsqAttached = AjouterBlocageRotationTube(f_Rr, referenceRotation, f_p);
        ref = a;
    }
    for (std::int32_t i = 0; i < N; ++i) {
        // Every station hangs on the same reference and shares its rotation point.
        t_CST_PTD* d = NewPTD(StationName("TubePoint_", i), ref, referenceRotation, f_st[std::size_t(i)].P);
        d->IQ_PTD_Mode = IQPTDMode_RigidBody;
        f_nodes[std::size_t(i)] = d;
        f_rotations[std::size_t(i)] = referenceRotation;
    }
}
