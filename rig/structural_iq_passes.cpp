// Passes that prepare a structural-model tree for the solver IQ: sail-system
// copies of shared nodes, beams for dependent nodes in beam mode, rail track
// nodes, rigid cranes, and the merges of nodes tied by links.

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/liste_vect2.h"
#include "foundation/mat44.h"
#include "foundation/quaternions.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "rig/structural_rigid_bodies.h"
#include "rig/structural_tracker.h"

namespace {

// Lets passes started on any branch reach the whole tree: the branch's top list when it has one,
// else the branch itself.
t_CST_listeObject& TopOf(t_CST_listeObject& p_branch) {
    return p_branch.topliste != nullptr ? *p_branch.topliste : p_branch;
}

t_vect3 Subtract3(const t_vect3& a, const t_vect3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// v is taken by value, so normaliser_3d changes only this copy and the caller's vector stays as it
// was.
t_vect3 UnitVector(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

// The rotation node of a node: lienPAssoc of a PTS, lienPr of a PTD.
t_CST_PTS* RotationNode(const t_element3D* p_node) {
    if (const auto* s = dynamic_cast<const t_CST_PTS*>(p_node)) return s->lienPAssoc;
    if (const auto* d = dynamic_cast<const t_CST_PTD*>(p_node)) return d->lienPr;
    // Any other node type has no rotation node, so a rail track node built on it gets a null
    // lienPr.
    return nullptr;
}

// Inserts right after position p_i (appends when p_i is the last).
void InsertAfter(t_CST_listeObject& p_branch, int p_i, t_element3D* p_e) {
    // With Count 5, p_i 4 appends and p_i 2 inserts at index 3.
    if (p_i + 1 >= p_branch.Count())
        p_branch.AjouterCST(p_e);
    else
        p_branch.InsererCST(p_e, p_i + 1);
}

// Each element is cast with static_cast, unchecked, so the list must hold only T, as the Fill and
// Recherche calls below give. The vector is a snapshot, so loops over it may add to the tree or
// replace list entries.
template <class T>
std::vector<T*> EntitiesOf(const t_CST_listeObject& p_liste) {
    std::vector<T*> r;
    r.reserve(static_cast<std::size_t>(p_liste.Count()));
    for (int i = 0; i < p_liste.Count(); ++i) r.push_back(static_cast<T*>(p_liste.Element(i)));
    return r;
}

// The sail-system copies of nodes, one per (node, sail system).
class SailSystemCopies {
public:
    SailSystemCopies(t_CST_listeObject& p_root, t_SuiviModelFile& p_tracker)
        : f_root(p_root), f_tracker(p_tracker) {
        // The prefixes are filled once here; Duplicate uses them on every call.
        FillListePrefixesVoilesIQ(f_prefixes, p_tracker.f_DoubleSkinMainForIQ);
    }
    const t_liste_lignes& Prefixes() const { return f_prefixes; }

    // Only looks up copies Duplicate has made; never creates one.
    t_CST_PTS* ExistingCopy(const t_element3D* p_node, std::int32_t p_a) const {
        const auto it = f_copies.find({p_node, p_a});
        return it == f_copies.end() ? nullptr : it->second;
    }

    // The copy of N for sail system a, made on first request; null when N
    // belongs to a already or cannot be copied.
    t_CST_PTS* Duplicate(t_element3D* p_N, std::int32_t p_a) {
        // E is the sail object whose identifier names the copy and its link. r is the sail system
        // the node already belongs to, tested against a and, through r >= 0, against no system.
        const t_SuiviModelSail* sail = f_tracker.f_SailsInfos.get_element(p_a);
        const t_element3D* E = sail != nullptr ? sail->f_SailObject : nullptr;
        const std::int32_t r = f_tracker.IQ_IsPtConnectedToSailOrInSailSystem(p_N, f_prefixes);
        // A node already in sail system a needs no copy: r = 2 with a = 2 returns null, and the
        // cable keeps its own node.
        if (r == p_a || p_N == nullptr || E == nullptr) return nullptr;
        // A dependent node in some sail system that is tied to a beam for a rigid link stays
        // shared and is not copied.
        if (const auto* d = dynamic_cast<const t_CST_PTD*>(p_N);
            r >= 0 && d != nullptr && d->IQ_lienP2_ForRigidLinkNodeToBeam != nullptr)
            return nullptr;
        // One copy per (node, sail system) pair: a second cable of the same system reuses it
        // instead of making another.
        if (t_CST_PTS* c = ExistingCopy(p_N, p_a)) return c;
        const std::string& identifier = E->identificateur();
        auto* copy = new t_CST_PTS();
        // The copy starts at the node's absolute position, carries sail system a, and is named
        // after the sail object.
        copy->Pos = GetPosAbsoluePointCST(p_N);
        copy->Nature = NPTS_Pos;
        copy->Liberte = 1;
        copy->source = identifier;
        copy->SetNomCST(identifier);
        copy->typePointTW = 10;
        copy->iSailSystem = p_a;
        if (f_tracker.f_debug_IQ) copy->AddNomCST(" // " + GetNomCSTMergedPoint(p_N));
        f_root.AjouterCST(copy);
        // An LSN between the original node and its copy keeps them tied in the model.
        auto* link = new t_CST_LSN();
        link->lienP1 = p_N;
        link->lienP2 = copy;
        link->source = identifier;
        link->nomCST = identifier;
        if (f_tracker.f_debug_IQ) link->nomCST += " // (" + GetNomCSTMergedPoint(p_N) + ")";
        f_root.AjouterCST(link);
        // Recorded last, so ExistingCopy answers only for copies that are fully built and added to
        // f_root.
        f_copies[{p_N, p_a}] = copy;
        return copy;
    }

private:
    t_CST_listeObject& f_root;
    t_SuiviModelFile& f_tracker;
    t_liste_lignes f_prefixes;
    // Looked up only: the copies enter the tree in the order the cables and
    // rails ask for them.
    std::map<std::pair<const t_element3D*, std::int32_t>, t_CST_PTS*> f_copies;
};

// Nodes merged away: each points to the node that replaces it; the last one
// of a chain is the node kept. The hashed maps only answer lookups: what is
// done with the merges and removals (the tracker's replacements, the order
// entities are freed in) follows the order they were decided in, never the
// entities' addresses.
class NodeMerges {
public:
    // Follows the chain to its end, so with A to B and B to C, Kept(A) returns C. A node never
    // merged returns itself.
    t_element3D* Kept(t_element3D* p_node) {
        t_element3D* n = p_node;
        for (auto it = f_to.find(n); it != f_to.end(); it = f_to.find(n)) n = it->second;
        // Shortens the walk for the next time.
        for (t_element3D* m = p_node; m != n;) {
            t_element3D*& next = f_to[m];
            m = std::exchange(next, n);
        }
        return n;
    }
    void Merge(t_element3D* p_old, t_element3D* p_kept) {
        // insert_or_assign reports a new key only on the first merge of p_old, so a later re-merge
        // moves its target but adds no second entry to the order list.
        if (f_to.insert_or_assign(p_old, p_kept).second) f_mergedInOrder.push_back(p_old);
    }
    void Remove(t_element3D* p_e) {
        // The set drops duplicates, so every entity is freed at most once, in the order of its
        // first removal.
        if (f_toRemove.insert(p_e).second) f_removedInOrder.push_back(p_e);
    }

    // Every reference to a merged node becomes the node kept, in the whole
    // tree and the tracker; then the merged nodes and removed links leave
    // the tree and are freed.
    void Apply(t_CST_listeObject& p_vertex, t_SuiviModelFile* p_tracker) {
        if (f_mergedInOrder.empty() && f_removedInOrder.empty()) return;
        t_remapCST map;
        std::vector<std::pair<t_element3D*, t_element3D*>> replacements;
        replacements.reserve(f_mergedInOrder.size());
        // Each merged node is mapped straight to the end of its chain, so the remap needs one
        // step. It also joins the removals; Remove ignores a node already there.
        for (t_element3D* old : f_mergedInOrder) {
            t_element3D* kept = Kept(old);
            map[old] = kept;
            replacements.emplace_back(old, kept);
            Remove(old);
        }
        // Every entity in the tree rewrites its references through the map. A link to B, where B
        // was merged into C, now points at C.
        p_vertex.Parcourir(true, false, [&](t_element3D* e) {
            if (auto* c = dynamic_cast<t_CST_Entity*>(e)) c->RemapReferences(map);
            return false;
        });
        if (p_tracker != nullptr)
            for (const auto& [old, kept] : replacements) p_tracker->ReplaceNode(old, kept);
        // The tree drops the pointers before the entities are deleted, so no branch is left
        // holding a freed entity.
        RemoveFromTree(p_vertex);
        for (t_element3D* e : f_removedInOrder) delete e;
        // Clearing lets the object be reused; after it, Kept returns every node unchanged.
        f_to.clear();
        f_toRemove.clear();
        f_mergedInOrder.clear();
        f_removedInOrder.clear();
    }

private:
    void RemoveFromTree(t_CST_listeObject& p_branch) {
        // Walking backwards keeps the indices of unvisited elements valid when one is removed. A
        // branch being removed is not searched.
        for (int i = p_branch.Count() - 1; i >= 0; --i) {
            t_element3D* e = p_branch.Element(i);
            if (f_toRemove.count(e) != 0)
                p_branch.retirer_element_at_indice(i);
            else if (auto* b = dynamic_cast<t_CST_listeObject*>(e))
                RemoveFromTree(*b);
        }
    }

    // Merged node to its replacement, which may itself have been merged.
    std::unordered_map<t_element3D*, t_element3D*> f_to;
    std::unordered_set<t_element3D*> f_toRemove;
    std::vector<t_element3D*> f_mergedInOrder;
    std::vector<t_element3D*> f_removedInOrder;
};

// nSection is 1-based; zero or a number past the contour means no section point. Example: section
// point (0.1, 0.2), y = 0.05, z = 0 gives v = (0, 0.15, -0.2). v is then rotated by M and added to
// S.
t_vect3 CalculerPointRail(const t_CST_RLS& p_rail, const t_vect3& p_S, const t_mat44& p_M,
                          const t_liste_vect2* p_contour) {
    t_vect3 v{0, 0, 0};
    if (p_rail.nSection > 0 && p_contour != nullptr && p_rail.nSection <= p_contour->Count()) {
        const t_vect2 s = p_contour->get_element(p_rail.nSection - 1);
        v = {0, s[0], -s[1]};
    }
    v[1] += p_rail.y;
    v[2] -= p_rail.z;
    t_vect3 r{};
    mat44_transformer_point(p_M, v, r);
    return {p_S[0] + r[0], p_S[1] + r[1], p_S[2] + r[2]};
}

}  // namespace

// Empty gives "", one name comes back unquoted, and {a, b} gives "a" "b": each name quoted,
// separated by single spaces.
std::string JoindreNomsEntreGuillemets(const t_liste_lignes& p_names) {
    if (p_names.empty()) return std::string();
    if (p_names.size() == 1) return p_names[0];
    std::string r;
    for (const auto& n : p_names) {
        if (!r.empty()) r += ' ';
        r += "\"" + n + "\"";
    }
    return r;
}

void RemplacerDansListe(std::vector<t_element3D*>& p_liste, const t_element3D* p_old, t_element3D* p_new) {
    // Every slot equal to p_old is replaced, not just the first.
    for (t_element3D*& e : p_liste)
        if (e == p_old) e = p_new;
}

void t_CST_listeObject::ReplaceElement(const t_element3D* p_old, t_element3D* p_new) {
    // Each matching slot is overwritten at its own index, so the order of the list is kept.
    for (int i = 0; i < f_elements.Count(); ++i)
        if (f_elements.get_element(i) == p_old) f_elements.RemplacerElementSansDetruire_at_indice(i, p_new);
}

void t_SuiviModelFile::ReplaceNode(const t_element3D* p_old, t_element3D* p_new) {
    // Covers the tracker's batten lists, its IQ spline, mast and end-of-file lists, and each
    // sail's four node lists. Any other list the tracker holds keeps the old node.
    for (auto* list : {&f_listePTSPTD_BattenStartPos, &f_listePTSPTD_FullBattenStartOffset_Luff,
                       &f_listePTSPTD_FullBattenStartOffset_Head, &f_listePTSPTD_FullBattenStartOffset_Leech,
                       &f_listePTSPTD_FullBattenStartOffset_Foot})
        RemplacerDansListe(*list, p_old, p_new);
    for (auto* list : {&f_IQ_listePTSPTD_LuffSpline1Points, &f_IQ_listePTSPTD_LuffSpline2Points,
                       &f_IQ_listePTSPTD_InTheMastPoints, &f_ListeObjAEcrireALaFin})
        list->ReplaceElement(p_old, p_new);
    for (int i = 0; i < f_SailsInfos.Count(); ++i) {
        t_SuiviModelSail* v = f_SailsInfos.get_element(i);
        for (auto* list : {&v->f_ListePTSPTDGuindant, &v->f_ListePTSPTDChute, &v->f_ListePTSPTDBordure,
                           &v->f_ListePTSPTDTetiere})
            list->ReplaceElement(p_old, p_new);
    }
}

// ---- 1. Sail-system copies of shared nodes ----

void t_CST_listeObject::IQ_V1_AjouterLSNPTSPourSharedNodes(t_CST_listeObject& p_liste_Obj_root,
                                                           t_SuiviModelFile& p_suiviModel) {
    // Cables run before rails, because rails only look up the copies that cables have made.
    SailSystemCopies copies(p_liste_Obj_root, p_suiviModel);
    t_CST_listeObject cables(Ownership::References);
    p_liste_Obj_root.FillListeSFT(cables, true, true);
    for (t_CST_SFT* c : EntitiesOf<t_CST_SFT>(cables)) {
        t_liste_indice sailSystems;
        // A cable takes the first sail system it connects to. Its ends and intermediate points are
        // swapped for their copies in that system.
        if (!p_suiviModel.IQ_IsSFTConnectedToSail(c, &sailSystems, copies.Prefixes())) continue;
        const std::int32_t a = sailSystems.get_valeur(0);
        // Takes the pointer by reference, so the cable's own member is overwritten in place.
        const auto replace = [&](t_element3D*& n) {
            if (t_CST_PTS* copy = copies.Duplicate(n, a)) n = copy;
        };
        replace(c->lienP1);
        for (t_element3D*& n : c->PtsIntermediaires) replace(n);
        replace(c->lienP2);
        c->iSailSystem = a;
    }
    // Rails never create copies: a rail node outside the rail's sail system is swapped only if
    // some cable already copied it.
    t_CST_listeObject rails(Ownership::References);
    p_liste_Obj_root.RechercheRLSByIdent("", true, true, rails);
    for (t_CST_RLS* r : EntitiesOf<t_CST_RLS>(rails)) {
        const std::int32_t a = r->iSailSystem;
        for (t_element3D* n : EntitiesOf<t_element3D>(*r->listePTDPTSRLS)) {
            if (GetISailSystem(n) == a) continue;
            if (t_CST_PTS* copy = copies.ExistingCopy(n, a)) r->listePTDPTSRLS->ReplaceElement(n, copy);
        }
    }
}

// ---- 2. Beams for dependent nodes in beam mode ----

void t_CST_listeObject::IQ_AjouterPoutresPourPTDsModeBeam(t_CST_listeObject& p_liste_Obj_root) {
    // Count() is read on each turn because the loop inserts entities into this branch.
    for (int i = 0; i < Count(); ++i) {
        t_element3D* e = Element(i);
        if (auto* b = dynamic_cast<t_CST_listeObject*>(e)) {
            b->IQ_AjouterPoutresPourPTDsModeBeam(p_liste_Obj_root);
            continue;
        }
        auto* d = dynamic_cast<t_CST_PTD*>(e);
        if (d == nullptr || d->IQ_PTD_Mode != IQPTDMode_Beam) continue;
        const t_vect3 o = d->GetPos();
        // A dependent node whose position is within 1e-3 of the origin (squared length at most
        // 1e-6) gets no beam.
        if (o[0] * o[0] + o[1] * o[1] + o[2] * o[2] <= 1e-6f) continue;
        t_CST_PT* R = GetPTSRacine(d->lienP);
        if (R == nullptr) continue;
        // These defaults hold only when no beam is linked to the root. The first present section
        // replaces them rather than being compared, so a section ES of 2e9 gives 2e9, not 1e10; a
        // second section can then only raise it.
        double ES = 1e10, EI = 1e10, GJ = 1e6;
        if (const t_CST_PRL* B = p_liste_Obj_root.FindFirstPRLLinkedToPTSPTD(R)) {
            bool first = true;
            for (const t_CST_SCM* s : {B->lienSec1, B->lienSec2}) {
                if (s == nullptr) continue;
                const double ei = std::max(s->EIy, s->EIz);
                ES = first ? s->ES : std::max(ES, s->ES);
                GJ = first ? s->GJ : std::max(GJ, s->GJ);
                EI = first ? ei : std::max(EI, ei);
                first = false;
            }
        }
        t_liste_lignes names;
        // Node names {A} give Acrane; {A, B} give "Acrane" "Bcrane".
        for (const auto& n : d->nomsCST) names.push_back(n + "crane");
        std::string name = JoindreNomsEntreGuillemets(names);
        // The comparison ignores case, so IQ_HeadstayTopCrane is renamed too.
        if (tv::SameTextIgnoringCase(name, "iq_headstaytopcrane")) name = "iq_headstaycrane";

        auto* beam = new t_CST_PRL();
        beam->source = d->source;
        beam->nomCST = name;
        beam->lienP1 = R;
        beam->lienP2 = d;
        auto* section = new t_CST_SCM();
        section->source = beam->source;
        section->nomCST = name;
        section->ES = ES;
        section->EIy = section->EIz = EI;
        section->GJ = GJ;
        section->Ml = 0.0f;
        // Both ends of the beam share this one section.
        beam->lienSec1 = beam->lienSec2 = section;

        // The reference axis turns to x when the beam is within 0.1 rad of
        // the y axis either way, so that the cross product never vanishes.
        const t_vect3 X = UnitVector(Subtract3(GetPosAbsoluePointCST(d), GetPosAbsoluePointCST(R)));
        // cos 0.1 is about 0.995, so X = (0, 1, 0) picks x as the reference, while X = (1, 0, 0)
        // keeps y. Z = X × ref and Y = Z × X then give a right-handed frame.
        const bool nearY = std::fabs(X[1]) > std::cos(0.1f);
        const t_vect3 ref = nearY ? t_vect3{1, 0, 0} : t_vect3{0, 1, 0};
        const t_vect3 Z = UnitVector(produit_vectoriel_3d(X, ref));
        const t_vect3 Y = UnitVector(produit_vectoriel_3d(Z, X));
        mat44_axes_vers_quaternion(X, Y, Z, beam->quaternion, 6);

        // The section and then the beam go right after the node. i += 2, plus the loop's ++i,
        // resumes at the element after the beam.
        InsertAfter(*this, i, section);
        InsertAfter(*this, i + 1, beam);
        i += 2;
    }
}

// ---- 3. Rail track nodes ----

void IQ_AjouterPTDsPourRLS(t_CST_listeObject& p_tree, t_CST_RLS& p_rail, t_CST_listeObject* p_listSupp,
                           t_modelType p_modelType) {
    // H is the branch that directly holds the rail, searched from the top of the tree; k is the
    // rail's index there.
    auto* H = dynamic_cast<t_CST_listeObject*>(TopOf(p_tree).parent_element(&p_rail));
    int k = H != nullptr ? H->elements().indice(&p_rail) : -1;

    const auto AjouterPointRail = [&](int i, const t_vect3& p_point, t_element3D* N) {
        // With no branch holding the rail, the first two cases add nothing, not even to the rail's
        // node list.
        if (k < 0) return;
        const t_vect3 d = Subtract3(p_point, GetPosAbsoluePointCST(N));
        // A track point within 1e-5 of its beam node uses that node itself.
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) <= 1e-5f) {
            p_rail.listePTDPTSRLS->AjouterCST(N);
            return;
        }
        // Otherwise a rigid-link dependent node is built on N, offset by d, and named with its
        // track index.
        auto* n = new t_CST_PTD();
        n->source = p_rail.source;
        n->SetNomCST(p_rail.nomCST + "_TrackPt_" + std::to_string(i));
        n->lienP = N;
        n->lienPr = RotationNode(N);
        n->SetPos(d, false);
        n->IQ_PTD_Mode = IQPTDMode_RigidLink;
        n->CheckLiensPTDRecurse(p_modelType);
        if (p_listSupp != nullptr) p_listSupp->AjouterCST(n);
        p_rail.listePTDPTSRLS->AjouterCST(n);
        // Inserting at k and then moving k on places the new nodes before the rail, in the order
        // they are made.
        H->InsererCST(n, k++);
    };

    const std::size_t beamCount = p_rail.listePRL.size();
    // Given points, one per beam end: 3 beams need 4 points. Point 0 goes with the first beam's
    // lienP1, point j+1 with beam j's lienP2.
    if (p_rail.listePtsRLS.size() == beamCount + 1) {
        for (std::size_t j = 0; j < beamCount; ++j) {
            const t_CST_PRL* b = p_rail.listePRL[j];
            if (j == 0) AjouterPointRail(0, p_rail.listePtsRLS[0], b->lienP1);
            AjouterPointRail(int(j + 1), p_rail.listePtsRLS[j + 1], b->lienP2);
        }
    } else if (beamCount > 0) {
        for (std::size_t j = 0; j < beamCount; ++j) {
            const t_CST_PRL* b = p_rail.listePRL[j];
            t_mat44 M{};
            mat44_quaternion_vers_matrice(b->IQ_useInfoAvantDec ? b->IQ_quaternionAvantDec : b->quaternion,
                                          M);
            const auto contour = [](const t_CST_SCM* s) {
                return s != nullptr ? &s->listeCoordsPtsSection : nullptr;
            };
            if (j == 0) {
                const t_vect3 S = b->IQ_useInfoAvantDec ? b->IQ_posPtFibreNeutreDebAvantDec
                                                        : GetPosAbsoluePointCST(b->lienP1);
                AjouterPointRail(0, CalculerPointRail(p_rail, S, M, contour(b->lienSec1)), b->lienP1);
            }
            const t_vect3 S =
                b->IQ_useInfoAvantDec ? b->IQ_posPtFibreNeutreFinAvantDec : GetPosAbsoluePointCST(b->lienP2);
            AjouterPointRail(int(j + 1), CalculerPointRail(p_rail, S, M, contour(b->lienSec2)), b->lienP2);
        }
    } else if (!p_rail.listePtsRLS.empty() && !p_rail.listePtsRLSMatSource.empty()) {
        // Without beams, the points belong to the rigid body named by the first source entry. No
        // such body means no track nodes.
        t_CST_IQRigidBody* body =
            p_tree.RechercheIQRigidBodyByIdent(p_rail.listePtsRLSMatSource[0], true, false);
        if (body == nullptr) return;
        t_polygone_3d points;
        for (const t_vect3& p : p_rail.listePtsRLS) points.ajouter(p);
        t_CST_listeObject added(Ownership::References);
        AjouterPTDsCorpsRigide(added, *body, points, p_rail.identificateur());
        // Without a branch holding the rail, the nodes still need an owner.
        t_CST_listeObject& receiver = H != nullptr ? *H : p_tree;
        for (t_element3D* n : EntitiesOf<t_element3D>(added)) {
            if (H != nullptr)
                receiver.InsererCST(n, k++);
            else
                receiver.AjouterCST(n);
            // Every entity made for the body enters the tree, but only dependent nodes join the
            // rail's node list.
            if (dynamic_cast<t_CST_PTD*>(n) != nullptr) p_rail.listePTDPTSRLS->AjouterCST(n);
        }
    }
}

void t_CST_listeObject::IQ_AjouterPTDsPourRLSs(t_CST_listeObject& /*p_liste_Obj_root*/,
                                               t_modelType p_modelType) {
    t_CST_listeObject rails(Ownership::References);
    FillListeRLS(rails, true, true);
    // No extra list is passed, so the new track nodes are recorded only in the tree and in each
    // rail.
    for (t_CST_RLS* r : EntitiesOf<t_CST_RLS>(rails)) IQ_AjouterPTDsPourRLS(*this, *r, nullptr, p_modelType);
}

// ---- 4. Rigid cranes ----

void t_CST_listeObject::IQ_GenerateRigidCraneElementsFromPTD(const t_SuiviModelFile& p_SuiviModel) {
    for (int i = 0; i < Count(); ++i) {
        t_element3D* e = Element(i);
        if (auto* b = dynamic_cast<t_CST_listeObject*>(e)) {
            b->IQ_GenerateRigidCraneElementsFromPTD(p_SuiviModel);
            continue;
        }
        auto* d = dynamic_cast<t_CST_PTD*>(e);
        // Nodes tied to a beam for a rigid link, and nodes connected to a sail, get no crane.
        if (d == nullptr || d->IQ_PTD_Mode != IQPTDMode_RigidCrane ||
            d->IQ_lienP2_ForRigidLinkNodeToBeam != nullptr)
            continue;
        t_liste_indice sails;
        if (p_SuiviModel.IQ_IsPTDConnectedToSail(d, sails)) continue;
        auto* crane = new t_CST_IQRigidCraneElement();
        crane->source = d->source;
        crane->nomsCST = d->nomsCST;
        // With inversePt_IQ the crane runs from the node to its parent instead of from parent to
        // node.
        crane->lienP1 = d->inversePt_IQ ? d : d->lienP;
        crane->lienP2 = d->inversePt_IQ ? d->lienP : d;
        // The crane goes right after its node, and ++i skips it.
        InsertAfter(*this, i, crane);
        ++i;
    }
}

// ---- 5. and 6. Merges ----

void t_CST_listeObject::IQ_MergePTDLinkedByLSNLSQBlocked(t_CST_listeObject& /*p_liste_Obj_root*/,
                                                         t_modelType /*p_modelType*/,
                                                         t_SuiviModelFile* p_tracker) {
    t_CST_listeObject links(Ownership::References), blocks(Ownership::References);
    FillListeLSN(links, true, true);
    FillListeLSQ(blocks, true, true);
    // Merges are recorded as they are decided and applied to the tree once
    // at the end; meanwhile every node is read through the merges so far.
    NodeMerges merges;
    const std::vector<t_CST_LSQ*> lsq = EntitiesOf<t_CST_LSQ>(blocks);
    for (t_CST_LSN* L : EntitiesOf<t_CST_LSN>(links)) {
        t_element3D* a = merges.Kept(L->lienP1);
        t_element3D* b = merges.Kept(L->lienP2);
        // A link merges only when a block of type 3, with the same name and source, joins the same
        // two nodes in either order, both read through the merges so far.
        const bool blocked = std::any_of(lsq.begin(), lsq.end(), [&](t_CST_LSQ* q) {
            if (q->nomCST != L->nomCST || q->source != L->source || q->typeBlocage != 3) return false;
            t_element3D* q1 = merges.Kept(q->lienPR1);
            t_element3D* q2 = merges.Kept(q->lienPR2);
            return (q1 == a && q2 == b) || (q1 == b && q2 == a);
        });
        auto* N = dynamic_cast<t_CST_PTD*>(a);
        auto* O = dynamic_cast<t_CST_PTD*>(b);
        if (!blocked || N == nullptr || O == nullptr) continue;
        if (N == O) {  // already one node: only the link goes
            merges.Remove(L);
            continue;
        }
        // Beam targets are compared after merges, so two nodes whose beam nodes were merged count
        // as tied to the same beam.
        const auto kept = [&](t_element3D* n) { return n != nullptr ? merges.Kept(n) : nullptr; };
        if (N->iSailSystem != O->iSailSystem || N->IQ_PTD_Mode != O->IQ_PTD_Mode ||
            kept(N->IQ_lienP2_ForRigidLinkNodeToBeam) != kept(O->IQ_lienP2_ForRigidLinkNodeToBeam))
            continue;
        // O's names move to N before O is merged, so the kept node carries both sets.
        N->AddNomsCST(O->nomsCST);
        merges.Merge(O, N);
        merges.Remove(L);
    }
    // Applied from the top of the tree, so references outside this branch are remapped too.
    merges.Apply(TopOf(*this), p_tracker);
}

void t_CST_listeObject::IQ_MergePTSLinkedByLSN(t_CST_listeObject& /*p_liste_Obj_root*/,
                                               t_modelType /*p_modelType*/, t_SuiviModelFile* p_tracker) {
    t_CST_listeObject links(Ownership::References);
    FillListeLSN(links, true, true);
    NodeMerges merges;
    for (t_CST_LSN* L : EntitiesOf<t_CST_LSN>(links)) {
        auto* N = dynamic_cast<t_CST_PTS*>(merges.Kept(L->lienP1));
        auto* O = dynamic_cast<t_CST_PTS*>(merges.Kept(L->lienP2));
        // Only independent nodes with equal Liberte and the same sail system merge; any other link
        // stays.
        if (N == nullptr || O == nullptr || N->Liberte != O->Liberte || N->iSailSystem != O->iSailSystem)
            continue;
        if (N != O) merges.Merge(O, N);
        // The link goes even when both ends are already one node.
        merges.Remove(L);
    }
    merges.Apply(TopOf(*this), p_tracker);
}

namespace {
void ReplaceInBranch(t_CST_listeObject& p_branch, const t_element3D* p_old, t_element3D* p_new) {
    // A null node, or a node replaced by itself, changes nothing.
    if (p_old == nullptr || p_old == p_new) return;
    const t_remapCST map{{p_old, p_new}};
    // Only this branch is remapped. Nothing is removed or freed, and the tracker is not updated.
    p_branch.Parcourir(true, false, [&](t_element3D* e) {
        if (auto* c = dynamic_cast<t_CST_Entity*>(e)) c->RemapReferences(map);
        return false;
    });
}
}  // namespace

void t_CST_listeObject::IQ_ReplacePTD(const t_CST_PTD* p_PTDToReplace, t_CST_PTD* p_PTDNew) {
    // References outside this branch keep p_PTDToReplace.
    ReplaceInBranch(*this, p_PTDToReplace, p_PTDNew);
}
void t_CST_listeObject::IQ_ReplacePTS(const t_CST_PTS* p_PTSToReplace, t_CST_PTS* p_PTSNew) {
    ReplaceInBranch(*this, p_PTSToReplace, p_PTSNew);
}

// ---- Track entities ----

void t_CST_listeObject::IQ_CheckSailSystemsGLDs() {
    t_CST_listeObject glds(Ownership::References);
    FillListeGLD(glds, true, true);
}
// IQ_MergeGLDs, IQ_SplitGLDsFctSailSystem and IQ_SplitGLDsRailsVoile each run only
// IQ_CheckSailSystemsGLDs.
void t_CST_listeObject::IQ_MergeGLDs(t_CST_listeObject& /*p_liste_Obj_root*/, t_modelType /*p_modelType*/) {
    IQ_CheckSailSystemsGLDs();
}
void t_CST_listeObject::IQ_SplitGLDsFctSailSystem() {
    IQ_CheckSailSystemsGLDs();
}
void t_CST_listeObject::IQ_SplitGLDsRailsVoile(t_CST_listeObject& /*p_liste_Obj_root*/,
                                               t_modelType /*p_modelType*/,
                                               t_SuiviModelFile& /*p_SuiviModel*/) {
    IQ_CheckSailSystemsGLDs();
}
