// Structural entities: nodes, links, beams, cables, cloths, membrane
// elements, sails, with their copies, property strings and measures.

#include "rig/structural_entities.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "foundation/mat44.h"
#include "foundation/quaternions.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "rig/structural_tracker.h"

namespace {

// This specular colour is shared by every mesh built in this file.
const t_coul4 k_specCST{0.95f, 0.95f, 0.95f, 0.99f};

// The quaternion is turned into a matrix and the point is transformed by it.
t_vect3 Rotate(const t_vect4& p_q, const t_vect3& p_v) {
    t_mat44 m{};
    mat44_quaternion_vers_matrice(p_q, m);
    t_vect3 r{};
    mat44_transformer_point(m, p_v, r);
    return r;
}

t_vect3 Add3(const t_vect3& a, const t_vect3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
t_vect3 Subtract3(const t_vect3& a, const t_vect3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Ends a polyline mesh: nodes at the given points, segments (i, i + 1).
void PolylineMesh(t_3dFilaire& p_elt, const std::vector<t_vect3>& p_points, t_coulRGB p_couleur) {
    // The segment pairs (i, i + 1) refer to the nodes added just below, counted from 0. Three
    // points give the segments (0, 1) and (1, 2); a single point gives none.
    p_elt.invalider3D();
    for (const auto& p : p_points) p_elt.Allouer_Noeud(p);
    for (std::size_t i = 0; i + 1 < p_points.size(); ++i) {
        const std::int32_t seg[2] = {static_cast<std::int32_t>(i), static_cast<std::int32_t>(i + 1)};
        p_elt.Allouer_maille(seg);
    }
    p_elt.UpdateCouleur(p_couleur, 255, k_specCST, true);
    p_elt.ReInitFromParams(true);
}

void WriteValue(std::string& s, double v, int decimals, bool singlePrecision) {
    // Each value is followed by ';', and the matching readers consume the values in the same
    // order.
    s += FormatCSTValue(v, decimals, singlePrecision) + ";";
}

// Reads one value; a scaled field is scaled only when its value was read.
void ReadFloat(std::string& l, float& v, float factor = 1.0f) {
    // The NaN start value tells a read value from a missing one; a missing value leaves the field
    // unchanged. Reading "12" with a factor of 1e-4 stores 0.0012.
    float valueRead = std::numeric_limits<float>::quiet_NaN();
    LireSingleDepuisLigne(l, valueRead);
    if (!std::isnan(valueRead)) v = valueRead * factor;
}
void ReadDouble(std::string& l, double& v) {
    double valueRead = std::numeric_limits<double>::quiet_NaN();
    LireDoubleDepuisLigne(l, valueRead);
    if (!std::isnan(valueRead)) v = valueRead;
}

// Cycle detection along a reference chain without allocation: a slow
// pointer that moves one step for every two of the walk.
class CycleDetector {
public:
    explicit CycleDetector(const t_element3D* p_debut) : f_lent(p_debut) {}
    // True only on the first call: the walk's starting node is not checked.
    bool Start(const t_element3D*) { return std::exchange(f_first, false); }
    // True when p_current closes a cycle (or the chain is too long).
    bool ClosesLoop(const t_element3D* p_current, const t_element3D* (*p_next)(const t_element3D*)) {
        // More than k_maxCSTChainDepth steps are treated like a cycle, so a walk always ends.
        if (++f_pas > k_maxCSTChainDepth) return true;
        // The slow pointer moves one link for every two steps of the walk, so in a loop the walk
        // must land on it.
        if ((f_pas & 1) == 0) f_lent = p_next(f_lent);
        return p_current != nullptr && p_current == f_lent;
    }

private:
    const t_element3D* f_lent;
    int f_pas = 0;
    bool f_first = true;
};

// Only a PTD has a next link; for anything else the chain ends.
const t_element3D* NextLinkP(const t_element3D* p) {
    const auto* d = dynamic_cast<const t_CST_PTD*>(p);
    return d != nullptr ? d->lienP : nullptr;
}

}  // namespace

std::unique_ptr<t_CST_listeObject> CopyOwned(const t_CST_listeObject& p_liste) {
    // An owning list is deep-copied. A reference list gets a new reference list that points at the
    // same elements.
    if (p_liste.Owns()) return p_liste.CopyTree();
    auto r = std::make_unique<t_CST_listeObject>(Ownership::References);
    for (int i = 0; i < p_liste.Count(); ++i) r->AjouterCST(p_liste.Element(i));
    return r;
}

std::unique_ptr<t_listeFibreDansTriangle> CopyOwned(const t_listeFibreDansTriangle& p_liste) {
    // The new list receives fresh copies of the fibres, so it shares no item with the source.
    auto r = std::make_unique<t_listeFibreDansTriangle>();
    r->TransfererFrom(p_liste);
    return r;
}

// ---------------------------------------------------------------------------
// Nodes

const std::string& t_CST_PT::identificateur() const {
    // The cache is rebuilt on each call, with a "\n" after each name ({"A", "B"} gives "A\nB\n").
    // The returned reference changes on the next call.
    f_identCache.clear();
    for (const auto& n : nomsCST) f_identCache += n + "\n";
    return f_identCache;
}

std::string t_CST_PT::GetNomCSTMerged() const {
    return ConcatenerNomsCSTEntreGuillemets(nomsCST);
}
void t_CST_PT::SetNomCST(const std::string& p_nomCST) {
    // All earlier names are replaced by this single name.
    nomsCST = {p_nomCST};
}
void t_CST_PT::AddNomCST(const std::string& p_nomCST) {
    // Names are compared without regard to case, so "Mast" is not added next to "MAST".
    for (const auto& n : nomsCST)
        if (tv::SameTextIgnoringCase(n, p_nomCST)) return;
    nomsCST.push_back(p_nomCST);
}
void t_CST_PT::AddNomsCST(const t_liste_lignes& p_nomsCST) {
    for (const auto& n : p_nomsCST) AddNomCST(n);
}

void t_CST_PTS::RemapReferences(const t_remapCST& m) {
    RemapRef(lienPAssoc, m);
    RemapRef(lienPTSPosAssoc, m);
    RemapRef(IQV2_linkedWithNode, m);
}
void t_CST_PTS::CalculerMaillage() {
    t_3dFilaire::CalculerMaillage();
    invalider3D();
    // A point is drawn only for nature NPTS_Pos; otherwise the mesh stays empty apart from its
    // colour.
    if (Nature == NPTS_Pos) Allouer_PointInt(Pos);
    UpdateCouleur({255, 0, 0}, 255, k_specCST, true);
    ReInitFromParams(true);
}

void t_CST_PTD::RemapReferences(const t_remapCST& m) {
    RemapRef(lienP, m);
    RemapRef(lienPr, m);
    RemapRef(IQ_lienP2_ForRigidLinkNodeToBeam, m);
}
void t_CST_PTD::CalculerMaillage() {
    t_3dFilaire::CalculerMaillage();
    invalider3D();
    // The segment runs from the reference node's absolute position to this node's, so both ends
    // take every rotation up the chain into account.
    const t_vect3 p = GetPosAbsoluePointCST(this);
    Allouer_PointInt(p);
    Allouer_Noeud(GetPosAbsoluePointCST(lienP));
    Allouer_Noeud(p);
    const std::int32_t seg[2] = {0, 1};
    Allouer_maille(seg);
    UpdateCouleur({255, 127, 0}, 255, k_specCST, true);
    ReInitFromParams(true);
}

void t_CST_PTD::SetPos(const t_vect3& p_pos, bool p_adjustWithRefQuat) {
    f_Pos = p_pos;
    if (!p_adjustWithRefQuat) return;
    bool found = false;
    const t_vect4 q = GetQuaternionReferencePTD(this, found);
    // With a reference quaternion found, p_pos is stored after the inverse rotation (the conjugate
    // of a unit quaternion). Without one, p_pos is stored as given.
    if (found) f_Pos = Rotate({q[0], -q[1], -q[2], -q[3]}, p_pos);
}

namespace {
std::int32_t NodeIndex(const t_element3D* p) {
    if (const auto* n = dynamic_cast<const t_CST_PT*>(p)) return n->indice;
    // -1 marks a missing reference or one that is not a node.
    return -1;
}
}  // namespace

std::int32_t t_CST_PTD::GetIndiceLienP() const {
    return NodeIndex(lienP);
}
std::int32_t t_CST_PTD::GetIndiceIQ_lienP2_ForRigidLinkNodeToBeam() const {
    return NodeIndex(IQ_lienP2_ForRigidLinkNodeToBeam);
}

void t_CST_PTD::GetTypePointFromNomCST() {
    // 99 stays when no name carries the marker, when no "_TYPE" follows it, or when the text after
    // it is not a whole integer.
    std::int32_t value = 99;
    for (const auto& n : nomsCST) {
        const auto p = n.find(" - AEROPT_");
        // Only the first name holding " - AEROPT_" is examined, because of the break below. "X -
        // AEROPT_JIB_TYPE+3" gives 3, and "..._TYPE3a" gives 99.
        if (p == std::string::npos) continue;
        const std::string rest = n.substr(p + 10);
        const auto t = rest.find("_TYPE");
        if (t != std::string::npos) {
            const std::string number = rest.substr(t + 5);
            std::int32_t v = 0;
            const char* d = number.data();
            const char* f = d + number.size();
            if (d != f && *d == '+') ++d;
            auto [ptr, ec] = std::from_chars(d, f, v);
            if (ec == std::errc() && ptr == f && d != f) value = v;
        }
        break;
    }
    typePointTW = value;
    typePointTWAero = value;
}

void t_CST_PTD::CheckLiensPTDRecurse(t_modelType p_modelType) {
    // IQ models and nodes without their own lienPr are left unchanged.
    if (p_modelType == MT_IQ || lienPr == nullptr) return;
    // A cyclic chain is left as it is.
    CycleDetector cycle(this);
    // The chain is walked before it is changed; if it returns to this node or loops, nothing is
    // folded.
    for (const t_element3D* n = lienP; n != nullptr; n = NextLinkP(n))
        if (n == this || cycle.ClosesLoop(n, NextLinkP)) return;
    // A reference PTD that has the same lienPr uses the same rotation, so its offset can be added
    // to ours before rotating. This node (1, 0, 0) on a PTD (0, 2, 0) on a root S becomes (1, 2,
    // 0) on S.
    while (auto* ref = dynamic_cast<t_CST_PTD*>(lienP)) {
        if (ref->lienPr != lienPr) break;
        lienP = ref->lienP;
        SetPos(Add3(f_Pos, ref->f_Pos), false);
    }
}

t_vect4 QuaternionFromCSTVector(const t_vect3& v) {
    // Only the vector part is stored, so w is recovered as sqrt(1 - |v|^2) and is never negative;
    // v = (0, 0, 0.6) gives w = 0.8. When |v| is above 1, w is clamped to 0.
    const float w2 = 1.0f - (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {std::sqrt(std::max(0.0f, w2)), v[0], v[1], v[2]};
}

t_vect4 GetQuaternionReferencePTD(const t_CST_PTD* p_node, bool& pv_found) {
    pv_found = false;
    CycleDetector cycle(p_node);
    // Each step checks, in order, the current node's lienPr, then a PTS reference's QuatPTSEF or
    // lienPAssoc, then a PTD reference's QuatPTSEF. After that the walk moves on to that PTD.
    for (const t_CST_PTD* n = p_node; n != nullptr;) {
        if (!cycle.Start(n) && cycle.ClosesLoop(n, NextLinkP)) break;
        if (n->lienPr != nullptr) {
            pv_found = true;
            return QuaternionFromCSTVector(n->lienPr->Pos);
        }
        if (const auto* s = dynamic_cast<const t_CST_PTS*>(n->lienP)) {
            if (s->UseQuatPTSEF) {
                pv_found = true;
                return s->QuatPTSEF;
            }
            if (s->lienPAssoc != nullptr) {
                pv_found = true;
                return QuaternionFromCSTVector(s->lienPAssoc->Pos);
            }
            // A PTS reference with neither a quaternion nor an associated link ends the search as
            // not found.
            break;
        }
        const auto* d = dynamic_cast<const t_CST_PTD*>(n->lienP);
        if (d == nullptr) break;
        if (d->UseQuatPTSEF) {
            pv_found = true;
            return d->QuatPTSEF;
        }
        n = d;  // its lienPr, else its own reference
    }
    pv_found = false;
    return {1, 0, 0, 0};
}

t_vect4 GetQuaternionPointCST(const t_element3D* p_node, bool& pv_found) {
    pv_found = false;
    if (const auto* s = dynamic_cast<const t_CST_PTS*>(p_node)) {
        if (s->UseQuatPTSEF) {
            pv_found = true;
            return s->QuatPTSEF;
        }
        if (s->lienPAssoc != nullptr) {
            pv_found = true;
            return QuaternionFromCSTVector(s->lienPAssoc->Pos);
        }
    } else if (const auto* d = dynamic_cast<const t_CST_PTD*>(p_node)) {
        // For a PTD, its own QuatPTSEF takes precedence over lienPr, which is the reverse of the
        // order in GetQuaternionReferencePTD.
        if (d->UseQuatPTSEF) {
            pv_found = true;
            return d->QuatPTSEF;
        }
        if (d->lienPr != nullptr) {
            pv_found = true;
            return QuaternionFromCSTVector(d->lienPr->Pos);
        }
        return GetQuaternionReferencePTD(d, pv_found);
    }
    // Any element that is not a point node gives the identity with pv_found false.
    return {1, 0, 0, 0};
}

t_vect3 GetPosAbsoluePointCST(const t_element3D* p_node) {
    t_vect3 sum{0, 0, 0};
    CycleDetector cycle(p_node);
    for (const t_element3D* n = p_node; n != nullptr;) {
        // A cycle yields the origin rather than a partial sum.
        if (!cycle.Start(n) && cycle.ClosesLoop(n, NextLinkP)) return {0, 0, 0};  // a cycle: the origin
        // A PTS ends the chain and adds its absolute Pos. A PTD offset of (1, 0, 0), not rotated,
        // on a PTS at (5, 0, 0) gives (6, 0, 0).
        if (const auto* s = dynamic_cast<const t_CST_PTS*>(n)) return Add3(sum, s->Pos);
        const auto* d = dynamic_cast<const t_CST_PTD*>(n);
        // A node that is neither a PTS nor a PTD ends the walk with the sum so far; a null p_node
        // gives the origin.
        if (d == nullptr) break;
        t_vect3 offset = d->f_Pos;
        if (d->lienPr != nullptr) {
            // Each offset is turned by its own lienPr rotation, or else by the rotation found up
            // its reference chain.
            offset = Rotate(QuaternionFromCSTVector(d->lienPr->Pos), offset);
        } else {
            bool found = false;
            const t_vect4 q = GetQuaternionReferencePTD(d, found);
            if (found) offset = Rotate(q, offset);
        }
        sum = Add3(sum, offset);
        n = d->lienP;
    }
    return sum;
}

// The root PTS is reached by following lienP; null is returned on a cycle, a null link or an
// element that is not a node.
t_CST_PT* GetPTSRacine(t_element3D* p_node) {
    CycleDetector cycle(p_node);
    for (t_element3D* n = p_node; n != nullptr;) {
        if (!cycle.Start(n) && cycle.ClosesLoop(n, NextLinkP)) return nullptr;
        if (auto* s = dynamic_cast<t_CST_PTS*>(n)) return s;
        auto* d = dynamic_cast<t_CST_PTD*>(n);
        if (d == nullptr) return nullptr;
        n = d->lienP;
    }
    return nullptr;
}

std::int32_t GetTypePointTWAero(const t_element3D* p_node) {
    if (const auto* n = dynamic_cast<const t_CST_PT*>(p_node)) return n->typePointTWAero;
    // -999 marks an element that is not a point node.
    return -999;
}

std::string GetNomCSTMergedPoint(const t_element3D* p_node) {
    if (const auto* n = dynamic_cast<const t_CST_PT*>(p_node)) return n->GetNomCSTMerged();
    return std::string();
}

void DefinirBlocageRotationPoint(t_element3D* p_node, const t_vect3& p_X, const t_vect3& p_Y,
                                 const t_vect3& p_Z, bool p_bX, bool p_bY, bool p_bZ) {
    const bool all = p_bX && p_bY && p_bZ;
    const bool none = !p_bX && !p_bY && !p_bZ;
    OwnedCopy<t_CST_BlocageRotPoint_IQ>* target = nullptr;
    bool needed = false;
    if (auto* s = dynamic_cast<t_CST_PTS*>(p_node)) {
        target = &s->blocageRotPoint_IQ;
        // When Liberte is 0, a record is needed unless no axis is blocked; otherwise it is needed
        // unless all three are.
        needed = s->Liberte == 0 ? !none : !all;
    } else if (auto* d = dynamic_cast<t_CST_PTD*>(p_node)) {
        target = &d->blocageRotPoint_IQ;
        // A rigid-body PTD needs a record unless all axes are blocked; every other PTD mode always
        // needs one.
        needed = d->IQ_PTD_Mode == IQPTDMode_RigidBody ? !all : true;
    }
    if (target == nullptr) return;
    if (!needed) {
        // When no record is needed, any existing one is removed. Element types other than PTS and
        // PTD are never touched.
        target->reset();
        return;
    }
    auto r = std::make_unique<t_CST_BlocageRotPoint_IQ>();
    r->AxeLocalX = p_X;
    r->AxeLocalY = p_Y;
    r->AxeLocalZ = p_Z;
    r->BlocageAxeLocalX = p_bX;
    r->BlocageAxeLocalY = p_bY;
    r->BlocageAxeLocalZ = p_bZ;
    *target = std::move(r);
}

// ---------------------------------------------------------------------------
// Links, beams, cables

void t_CST_LSN::RemapReferences(const t_remapCST& m) {
    RemapRef(lienP1, m);
    RemapRef(lienP2, m);
}
void t_CST_LSN::SavePropToString(std::string& s) const {
    s.clear();
    // The single stiffness value is written with 3 decimals, and LoadPropFromString reads it back.
    WriteValue(s, raideurLiaison, 3, false);
}
void t_CST_LSN::LoadPropFromString(const std::string& p) {
    std::string l = p;
    ReadDouble(l, raideurLiaison);
}

void t_CST_LSQ::RemapReferences(const t_remapCST& m) {
    RemapRef(lienPR1, m);
    RemapRef(lienPR2, m);
    RemapRef(PRL, m);
}

bool t_CST_SCM::IsStiffnessDataValid() const {
    // The data counts as valid when any one of the four stiffnesses exceeds 1e-6 in magnitude.
    return std::abs(ES) > 1e-6 || std::abs(EIy) > 1e-6 || std::abs(EIz) > 1e-6 || std::abs(GJ) > 1e-6;
}
void t_CST_SCM::SavePropToString(std::string& s) const {
    s.clear();
    // The doubles are written first and the single-precision fields after them; LoadPropFromString
    // reads them in the same order.
    for (double v : {ES, EIy, EIz, GJ}) WriteValue(s, v, 3, false);
    for (float v : {Ml, kCisy, kCisz}) WriteValue(s, v, 3, true);
}
void t_CST_SCM::LoadPropFromString(const std::string& p) {
    std::string l = p;
    ReadDouble(l, ES);
    ReadDouble(l, EIy);
    ReadDouble(l, EIz);
    ReadDouble(l, GJ);
    ReadFloat(l, Ml);
    ReadFloat(l, kCisy);
    ReadFloat(l, kCisz);
}

void t_CST_PRL::RemapReferences(const t_remapCST& m) {
    RemapRef(lienP1, m);
    RemapRef(lienP2, m);
    RemapRef(lienPR1, m);
    RemapRef(lienPR2, m);
    RemapRef(lienSec1, m);
    RemapRef(lienSec2, m);
}
void t_CST_PRL::CalculerMaillage() {
    t_3dFilaire::CalculerMaillage();
    // The mesh is drawn in black between the absolute positions of the two end nodes.
    PolylineMesh(*this, {GetPosAbsoluePointCST(lienP1), GetPosAbsoluePointCST(lienP2)}, {0, 0, 0});
}
void t_CST_PRL::SavePropToString(std::string& s) const {
    s.clear();
    // The area is written times 1e4 and the inertias times 1e8, and the load scales them back. An
    // area of 0.0012 is written as 12.
    WriteValue(s, static_cast<double>(AverageSectionArea) * 1e4, 3, false);
    for (float v : {AverageSectionI1, AverageSectionI2, AverageSectionI12, AverageSectionJ})
        WriteValue(s, static_cast<double>(v) * 1e8, 3, false);
    WriteValue(s, YoungModulusGPa, 5, true);
    WriteValue(s, ShearModulusGpa, 5, true);
    WriteValue(s, PoissonRatio, 3, true);
    WriteValue(s, MassDensity, 3, true);
}
void t_CST_PRL::LoadPropFromString(const std::string& p) {
    std::string l = p;
    ReadFloat(l, AverageSectionArea, 1e-4f);
    ReadFloat(l, AverageSectionI1, 1e-8f);
    ReadFloat(l, AverageSectionI2, 1e-8f);
    ReadFloat(l, AverageSectionI12, 1e-8f);
    ReadFloat(l, AverageSectionJ, 1e-8f);
    ReadFloat(l, YoungModulusGPa);
    ReadFloat(l, ShearModulusGpa);
    ReadFloat(l, PoissonRatio);
    ReadFloat(l, MassDensity);
}

void t_CST_PhysicalBeam::RemapReferences(const t_remapCST& m) {
    for (auto*& n : listeNodes) RemapRef(n, m);
    for (auto*& n : listeSections) RemapRef(n, m);
}
bool t_CST_PhysicalBeam::IsStiffnessDataValid() const {
    // An empty section list counts as valid, and sections that are not SCMs are ignored.
    return std::all_of(listeSections.begin(), listeSections.end(), [](const t_element3D* s) {
        const auto* scm = dynamic_cast<const t_CST_SCM*>(s);
        return scm == nullptr || scm->IsStiffnessDataValid();
    });
}

void t_CST_TFL::SavePropToString(std::string& s) const {
    s.clear();
    WriteValue(s, RayonExt, 4, true);
    WriteValue(s, RigiditeEA_N, 3, true);
    WriteValue(s, masseL, 3, true);
    // Only SectionArea is scaled, times 1e4 here and 1e-4 on load; TorsionalConstant is stored
    // unscaled.
    WriteValue(s, static_cast<double>(SectionArea) * 1e4, 3, false);
    for (float v : {TorsionalConstant, YoungModulusGPa, ShearModulusGpa, PoissonRatio, MassDensity})
        WriteValue(s, v, 3, true);
}
void t_CST_TFL::LoadPropFromString(const std::string& p) {
    std::string l = p;
    ReadFloat(l, RayonExt);
    ReadFloat(l, RigiditeEA_N);
    ReadFloat(l, masseL);
    ReadFloat(l, SectionArea, 1e-4f);
    ReadFloat(l, TorsionalConstant);
    ReadFloat(l, YoungModulusGPa);
    ReadFloat(l, ShearModulusGpa);
    ReadFloat(l, PoissonRatio);
    ReadFloat(l, MassDensity);
}

void t_CST_SFT::RemapReferences(const t_remapCST& m) {
    RemapRef(lienP1, m);
    RemapRef(lienP2, m);
    for (auto*& n : PtsIntermediaires) RemapRef(n, m);
    RemapRef(lienTFL, m);
}
bool t_CST_SFT::IsConnectedToPoint(const t_element3D* p_pt) const {
    return p_pt == lienP1 || p_pt == lienP2 ||
           std::find(PtsIntermediaires.begin(), PtsIntermediaires.end(), p_pt) != PtsIntermediaires.end();
}
void t_CST_SFT::CalculerMaillage() {
    t_3dFilaire::CalculerMaillage();
    std::vector<t_vect3> pts{GetPosAbsoluePointCST(lienP1)};
    for (const auto* n : PtsIntermediaires) pts.push_back(GetPosAbsoluePointCST(n));
    pts.push_back(GetPosAbsoluePointCST(lienP2));
    // The cable is drawn in blue as a polyline through P1, the intermediate points in order, then
    // P2.
    PolylineMesh(*this, pts, {0, 0, 255});
}

void t_CST_RLS::RemapReferences(const t_remapCST& m) {
    for (auto*& b : listePRL) RemapRef(b, m);
    RemapRef(PhysicalBeam, m);
    // The list is copied and emptied without destroying its elements, then refilled with the
    // remapped pointers in the same order.
    std::vector<t_element3D*> nodes;
    for (int i = 0; i < listePTDPTSRLS->Count(); ++i) nodes.push_back(listePTDPTSRLS->Element(i));
    listePTDPTSRLS->viderSansDetruire();
    for (auto* n : nodes) {
        RemapRef(n, m);
        listePTDPTSRLS->AjouterCST(n);
    }
}

void t_CST_BLSEG::RemapReferences(const t_remapCST& m) {
    for (auto*& n : liste) RemapRef(n, m);
}

void t_CST_IQBeamRelease::RemapReferences(const t_remapCST& m) {
    RemapRef(PRLRef, m);
}

void t_CST_IQRigidCraneElement::RemapReferences(const t_remapCST& m) {
    RemapRef(lienP1, m);
    RemapRef(lienP2, m);
}

void t_CST_Windage::RemapReferences(const t_remapCST& m) {
    for (auto*& n : listeLiensCables) RemapRef(n, m);
    for (auto*& n : listeLiensPhysicalBeams) RemapRef(n, m);
}

float LongueurSFT(const t_CST_SFT& p_cable, bool p_withoutDelta) {
    std::vector<t_vect3> pts{GetPosAbsoluePointCST(p_cable.lienP1)};
    for (const auto* n : p_cable.PtsIntermediaires) pts.push_back(GetPosAbsoluePointCST(n));
    pts.push_back(GetPosAbsoluePointCST(p_cable.lienP2));
    float l = 0.0f;
    // The length is the sum of the straight segments through every point. deltaIni is added unless
    // p_withoutDelta is set.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) l += norme_3d(Subtract3(pts[i + 1], pts[i]));
    return p_withoutDelta ? l : l + p_cable.deltaIni;
}

float RaideurLSNParDefaut(const t_SuiviModelFile& p_tracker) {
    return static_cast<float>(
        std::min(p_tracker.f_MaxLSNStiffness, static_cast<double>(p_tracker.f_BoatLengthFeet) * 1e9 / 30.0));
}

bool ValeursDifferentes(float p_tolerance, float p_a, float p_b) {
    // The tolerance is relative to the larger magnitude but never smaller than an absolute
    // p_tolerance. With a tolerance of 1e-6, 1000 and 1000.0005 differ by less than 1e-3 and count
    // as equal.
    return std::abs(p_b - p_a) > p_tolerance * std::max({1.0f, std::abs(p_a), std::abs(p_b)});
}

bool SCMIdentiques(const t_CST_SCM& a, const t_CST_SCM& b, bool p_compareNames) {
    if (a.source != b.source || (p_compareNames && a.nomCST != b.nomCST) || a.comment != b.comment)
        return false;
    if (a.NbFaces != b.NbFaces) return false;
    const float tol = 1e-6f;
    // The doubles are compared after conversion to float, so differences below float precision are
    // ignored.
    for (auto [x, y] : {std::pair{a.ES, b.ES}, {a.EIy, b.EIy}, {a.EIz, b.EIz}, {a.GJ, b.GJ}})
        if (ValeursDifferentes(tol, static_cast<float>(x), static_cast<float>(y))) return false;
    if (ValeursDifferentes(tol, a.Ml, b.Ml) || ValeursDifferentes(tol, a.kCisy, b.kCisy) ||
        ValeursDifferentes(tol, a.kCisz, b.kCisz))
        return false;
    return a.listeCoordsPtsSection.Count() == b.listeCoordsPtsSection.Count() &&
           a.listeCoordsPtsSection.IsSimilar(b.listeCoordsPtsSection, 1e-6f) &&
           a.listeCoordsPtsSection2.Count() == b.listeCoordsPtsSection2.Count() &&
           a.listeCoordsPtsSection2.IsSimilar(b.listeCoordsPtsSection2, 1e-6f);
}

t_sectionProperties InterpolerSectionProperties(bool p_sectionConstante, const t_sectionProperties& S1,
                                                const t_sectionProperties& S2, float h, float s1, float s2,
                                                const t_vect2& dim, const t_vect2& dim1,
                                                const t_vect2& dim2) {
    t_sectionProperties r = S1;
    r.Sec_Height = h;
    // For a constant section, for h outside the open range between the two station heights, or for
    // stations at the same height, a copy of one station is returned with its height set to h.
    if (p_sectionConstante || h >= S2.Sec_Height || S1.Sec_Height >= h ||
        std::abs(S1.Sec_Height - S2.Sec_Height) < 1e-6f) {
        if (!p_sectionConstante && h >= S2.Sec_Height) r = S2;
        r.Sec_Height = h;
        return r;
    }
    const double eps = 1e-9;
    // t comes from s1 and s2, not from the station heights, and is 0 when s1 and s2 coincide.
    const double t =
        std::abs(s2 - s1) < eps ? 0.0 : (static_cast<double>(h) - s1) / (static_cast<double>(s2) - s1);
    auto lin = [t](double a, double b) { return a + t * (b - a); };
    const double w = dim[0], d = dim[1], w1 = dim1[0], d1 = dim1[1], w2 = dim2[0], d2 = dim2[1];
    const bool dimsOk =
        std::abs(w1) >= eps && std::abs(d1) >= eps && std::abs(w2) >= eps && std::abs(d2) >= eps;
    if (dimsOk) {
        // Each station's area and inertias are scaled by its width and depth ratios to the section
        // at h (area by w*d, I1 by w^3*d, I2 by w*d^3), and the two results are averaged. With w =
        // 2 * w1 and d = d1, S1's area counts double.
        const double r1 = w / w1, r2 = d / d1, r3 = w / w2, r4 = d / d2;
        r.Sec_Area = static_cast<float>((S1.Sec_Area * r1 * r2 + S2.Sec_Area * r3 * r4) / 2);
        r.Sec_I1 = static_cast<float>((S1.Sec_I1 * r1 * r1 * r1 * r2 + S2.Sec_I1 * r3 * r3 * r3 * r4) / 2);
        r.Sec_I2 = static_cast<float>((S1.Sec_I2 * r1 * r2 * r2 * r2 + S2.Sec_I2 * r3 * r4 * r4 * r4) / 2);
        r.Sec_J = static_cast<float>((S1.Sec_J * r1 * r1 * r2 * r2 + S2.Sec_J * r3 * r3 * r4 * r4) / 2);
    } else {
        // A degenerate station: plain interpolation keeps the values finite.
        r.Sec_Area = static_cast<float>(lin(S1.Sec_Area, S2.Sec_Area));
        r.Sec_I1 = static_cast<float>(lin(S1.Sec_I1, S2.Sec_I1));
        r.Sec_I2 = static_cast<float>(lin(S1.Sec_I2, S2.Sec_I2));
        r.Sec_J = static_cast<float>(lin(S1.Sec_J, S2.Sec_J));
    }
    // The product of inertia is always reset to 0 here.
    r.Sec_I12 = 0.0f;
    r.Sec_ES = lin(S1.Sec_ES, S2.Sec_ES);
    r.Sec_ML = static_cast<float>(lin(S1.Sec_ML, S2.Sec_ML));
    r.Sec_kCisy = static_cast<float>(lin(S1.Sec_kCisy, S2.Sec_kCisy));
    r.Sec_kCisz = static_cast<float>(lin(S1.Sec_kCisz, S2.Sec_kCisz));
    r.Sec_BarySection = {static_cast<float>(lin(S1.Sec_BarySection[0], S2.Sec_BarySection[0])),
                         static_cast<float>(lin(S1.Sec_BarySection[1], S2.Sec_BarySection[1]))};
    auto Iy = [](double ww, double dd) { return ww * dd * dd * dd / 12; };
    auto Iz = [](double ww, double dd) { return dd * ww * ww * ww / 12; };
    auto Iyz = [&](double ww, double dd) { return Iy(ww, dd) + Iz(ww, dd); };
    // The stiffness follows the rectangle's moment of the section at h, with
    // the compliance moment / stiffness interpolated between the stations.
    // The compliance is about 1 / E (1e-11 for aluminium), so it is never
    // compared with a small constant; only a denominator or a result that is
    // not a positive finite number (zero or degenerate stations) falls back
    // to the linear interpolation, a guard of ours that keeps values finite.
    auto stiffness = [&](double a, double b, auto moment) {
        // A station stiffness of 0.001 or less on either side returns the first station's value
        // unchanged.
        if (!(a > 0.001 && b > 0.001)) return a;
        const double f1 = moment(w1, d1) / a, f2 = moment(w2, d2) / b;
        const double den = f1 + t * (f2 - f1);
        if (!(den > 0.0) || !std::isfinite(den)) return lin(a, b);
        const double r = moment(w, d) / den;
        return std::isfinite(r) ? r : lin(a, b);
    };
    r.Sec_EIy = stiffness(S1.Sec_EIy, S2.Sec_EIy, Iy);
    r.Sec_EIz = stiffness(S1.Sec_EIz, S2.Sec_EIz, Iz);
    r.Sec_GJ = stiffness(S1.Sec_GJ, S2.Sec_GJ, Iyz);
    // A negative thickness at either station marks the result as unknown (-1).
    r.Sec_Thickness = (S1.Sec_Thickness < 0 || S2.Sec_Thickness < 0)
                          ? -1.0f
                          : static_cast<float>(lin(S1.Sec_Thickness, S2.Sec_Thickness));
    return r;
}

// ---------------------------------------------------------------------------
// Sail surface

void t_CST_TIS::set_Descriptif(const std::string& p_value) {
    f_Descriptif = p_value;
    // The description must not contain ';', which separates the stored values.
    std::replace(f_Descriptif.begin(), f_Descriptif.end(), ';', ',');
}

void t_CST_TIS::CalculerMatriceRaideurPourMatIsotrope(float E, float v, float t) {
    // This is the isotropic plane-stress stiffness times the thickness. With E = 1, v = 0 and t =
    // 1, the 11 and 22 terms are 1e6 and the 33 term is 5e5.
    const double D = static_cast<double>(E) * 1e6 / (1.0 - static_cast<double>(v) * v);
    MComp11 = MComp22 = static_cast<float>(D * t);
    MComp12 = MComp21 = static_cast<float>(D * v * t);
    MComp33 = static_cast<float>(D * (1.0 - v) / 2.0 * t);
    MComp13 = MComp23 = MComp31 = MComp32 = 0.0f;
}

bool t_CST_TIS::CheckMatriceSymetriqueEtValide() const {
    // Symmetry is checked against an absolute tolerance of 0.001.
    if (std::abs(MComp12 - MComp21) >= 0.001f || std::abs(MComp32 - MComp23) >= 0.001f ||
        std::abs(MComp31 - MComp13) >= 0.001f)
        return false;
    for (float c : {MComp11, MComp21, MComp31, MComp12, MComp22, MComp32, MComp13, MComp23, MComp33})
        if (!(c >= 0.0f)) return false;
    return Epaisseur >= 0.0f && MasseSurfaciqueKgM2 >= 0.0f;
}

void t_CST_TIS::MultiplierCouches(float f) {
    // Mass, thickness, every stiffness term and the IQ terms are all scaled by the same factor f.
    for (float* c :
         {&MasseSurfaciqueKgM2, &Epaisseur, &MComp11, &MComp21, &MComp31, &MComp12, &MComp22, &MComp32,
          &MComp13, &MComp23, &MComp33, &IQ_Young, &IQ_ShearStiffness, &IQ_DensityYarn1, &IQ_DensityYarn2})
        *c *= f;
}

void t_CST_TIS::SavePropToString(std::string& s) const {
    std::string description = f_Descriptif;
    // Brackets become braces, so the description cannot end the bracketed block early; the load
    // takes the text up to the first ']'.
    std::replace(description.begin(), description.end(), '[', '{');
    std::replace(description.begin(), description.end(), ']', '}');
    s.clear();
    WriteValue(s, MasseSurfaciqueKgM2, 3, true);
    WriteValue(s, Epaisseur, 6, true);
    for (float c : {MComp11, MComp21, MComp31, MComp12, MComp22, MComp32, MComp13, MComp23, MComp33})
        WriteValue(s, c, 2, true);
    if (!description.empty()) s += "[" + description + "]";
}

void t_CST_TIS::LoadPropFromString(const std::string& p) {
    std::string l = p;
    for (float* c : {&MasseSurfaciqueKgM2, &Epaisseur, &MComp11, &MComp21, &MComp31, &MComp12, &MComp22,
                     &MComp32, &MComp13, &MComp23, &MComp33})
        ReadFloat(l, *c);
    // Without a '[' or a closing ']', the description becomes empty.
    const auto o = l.find('[');
    std::string description;
    if (o != std::string::npos) {
        const std::string after = tv::TrimBlanks(std::string_view(l).substr(o + 1));
        const auto f = after.find(']');
        if (f != std::string::npos) description = tv::TrimBlanks(std::string_view(after).substr(0, f));
    }
    set_Descriptif(description);
}

void t_FibreDansTriangle::transfererFrom(const t_FibreDansTriangle& s) {
    epsi1 = s.epsi1;
    epsi2 = s.epsi2;
    epsi3 = s.epsi3;
    epsj1 = s.epsj1;
    epsj2 = s.epsj2;
    epsj3 = s.epsj3;
    modulo1 = s.modulo1;
    modulo2 = s.modulo2;
    groupe = s.groupe;
}

int t_listeFibreDansTriangle::ajouter(std::unique_ptr<t_FibreDansTriangle> p_fibre) {
    f_items.push_back(std::move(p_fibre));
    // The return value is the index of the fibre just added.
    return Count() - 1;
}
void t_listeFibreDansTriangle::supprimer(int p_index) {
    // An index out of range is ignored.
    if (p_index >= 0 && p_index < Count()) f_items.erase(f_items.begin() + p_index);
}
void t_listeFibreDansTriangle::vider() {
    while (!f_items.empty()) f_items.pop_back();
}
void t_listeFibreDansTriangle::TransfererFrom(const t_listeFibreDansTriangle& p_source) {
    // Transferring from itself returns at once, because vider would otherwise empty the source
    // before it is copied.
    if (&p_source == this) return;
    vider();
    for (const auto& f : p_source.f_items) {
        auto n = std::make_unique<t_FibreDansTriangle>();
        n->transfererFrom(*f);
        f_items.push_back(std::move(n));
    }
}

void t_CST_T3L::RemapReferences(const t_remapCST& m) {
    RemapRef(lienP1, m);
    RemapRef(lienP2, m);
    RemapRef(lienP3, m);
    RemapRef(lienP4, m);
    RemapRef(Tissu, m);
    RemapRef(IQ_VOI, m);
}

t_vect3 t_CST_T3L::get_BaryCentre() const {
    const t_vect3 a = CoordP1_3d(), b = CoordP2_3d(), c = CoordP3_3d();
    if (lienP4 != nullptr) {
        const t_vect3 d = CoordP4_3d();
        return {(a[0] + b[0] + c[0] + d[0]) * 0.25f, (a[1] + b[1] + c[1] + d[1]) * 0.25f,
                (a[2] + b[2] + c[2] + d[2]) * 0.25f};
    }
    // k is the float closest to 1/3; a quad averages its four corners instead.
    const float k = 0.33333334f;
    return {(a[0] + b[0] + c[0]) * k, (a[1] + b[1] + c[1]) * k, (a[2] + b[2] + c[2]) * k};
}

void t_CST_T3L::CalculerMaillage() {
    t_3dFilaire::CalculerMaillage();
    invalider3D();
    // Faces use half of the element's colour, rounded to the nearest integer, so 255 becomes 128.
    auto half = [](std::uint8_t c) { return static_cast<std::uint8_t>(std::nearbyint(c / 2.0)); };
    const t_coulRGB cf{half(couleur().R), half(couleur().G), half(couleur().B)};
    Allouer_Noeud(tempPosP1);
    Allouer_Noeud(tempPosP2);
    Allouer_Noeud(tempPosP3);
    const std::int32_t sort[4] = {0, 1, 2, 0};
    // The outline is drawn as a closed loop 0-1-2-0. A quad adds the triangle 2-3-0, sharing the
    // diagonal from node 2 to node 0.
    Allouer_maille(sort);
    faireFacette(0, 1, 2, cf, true, true);
    if (lienP4 != nullptr) {
        Allouer_Noeud(tempPosP4);
        const std::int32_t quad[4] = {2, 3, 0, 2};
        Allouer_maille(quad);
        faireFacette(2, 3, 0, cf, true, true);
    }
    UpdateCouleur({255, 0, 255}, 255, k_specCST, true);
    ReInitFromParams(true);
}

void t_CST_VOI::RemapReferences(const t_remapCST& m) {
    for (auto*& n : listePTSPTD) RemapRef(n, m);
    RemapRef(Pt_Tack, m);
    RemapRef(Pt_Clew, m);
    RemapRef(Pt_HeadAft, m);
    RemapRef(Pt_HeadFwd, m);
}

void InitNxNyVOI(std::int32_t p_accuracyMode, t_CST_VOI& p_voi) {
    // Nx and Ny are set from the fluid mesh's accuracy mode.
    GetNxNyMaillageFluide(p_accuracyMode, p_voi.Nx, p_voi.Ny);
}
