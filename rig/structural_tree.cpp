// The structural-model entity tree: construction, copies, clean-up, and the
// searches, all through one traversal (Parcourir) except the few that the
// model defines differently (pre-order, direct children only).

#include <algorithm>
#include <cmath>

#include "foundation/text_helpers.h"
#include "foundation/triangles_rectangles.h"
#include "foundation/vector_geometry.h"
#include "rig/structural_entities.h"
#include "rig/structural_rigid_bodies.h"

namespace {

t_vect3 Subtract3(const t_vect3& a, const t_vect3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// Squared distance, with no square root. The nearest-node and nearest-triangle searches compare it
// against squared limits. For example, the triangle search starts from 0.04, which stands for a
// distance of 0.2.
float Dist2(const t_vect3& a, const t_vect3& b) {
    return norme_carre_3d(Subtract3(a, b));
}

// Only a PTS whose Nature is NPTS_Pos counts as a named, placed node. PTS entities of any other
// nature are left out of the name and position searches.
bool IsPositionPTS(const t_element3D* e) {
    const auto* s = dynamic_cast<const t_CST_PTS*>(e);
    return s != nullptr && s->Nature == NPTS_Pos;
}

// Position of a node for the nearest-node searches; false for anything
// other than a position PTS or a PTD.
bool NodePosition(const t_element3D* e, t_vect3& pv_pos) {
    // A PTS of another nature is rejected here and never reaches the PTD test below.
    if (const auto* s = dynamic_cast<const t_CST_PTS*>(e)) {
        if (s->Nature != NPTS_Pos) return false;
        pv_pos = s->Pos;
        return true;
    }
    // A PTD gives its absolute position, worked out by GetPosAbsoluePointCST, while a PTS gives
    // its stored Pos as it is.
    if (dynamic_cast<const t_CST_PTD*>(e) != nullptr) {
        pv_pos = GetPosAbsoluePointCST(e);
        return true;
    }
    return false;
}

// The callback returns true on the first entity of type T that passes the test, so the walk can
// stop there. The result is null when none passes.
template <class T, class Test>
T* FirstOf(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop, const Test& p_test) {
    T* result = nullptr;
    p_liste.Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        auto* t = dynamic_cast<T*>(e);
        if (t != nullptr && p_test(*t)) {
            result = t;
            return true;
        }
        return false;
    });
    return result;
}

// The callback always returns false, so every element is visited. Matches are appended in visiting
// order to p_res, which is not emptied first, so results pile onto whatever it already holds.
template <class T, class Test>
void AllOf(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop, t_CST_listeObject& p_res,
           const Test& p_test) {
    p_liste.Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        auto* t = dynamic_cast<T*>(e);
        if (t != nullptr && p_test(*t)) p_res.AjouterCST(t);
        return false;
    });
}

// This test accepts every entity. The TV_CST_FILL functions use it to collect all entities of one
// type.
const auto k_any = [](const auto&) { return true; };

// Node names of a PTD or a position PTS; null for anything else.
const t_liste_lignes* NamesOfNamedNode(const t_element3D* e) {
    // A PTS of a nature other than position gets null, so no name search looks at its names.
    if (const auto* d = dynamic_cast<const t_CST_PTD*>(e)) return &d->nomsCST;
    if (IsPositionPTS(e)) return &static_cast<const t_CST_PTS*>(e)->nomsCST;
    return nullptr;
}

}  // namespace

namespace {

// Drops leading and trailing bytes up to and including the space character, which covers blanks,
// tabs and control characters. It returns a view into t, so t must outlive the result. For
// example, "  ab\t" gives "ab".
std::string_view Trimmed(std::string_view t) {
    std::size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
    return t.substr(b, e - b);
}

// p_texte holds, at p_pos, p_prefix then p_key, compared without regard to case.
bool MatchesAt(std::string_view p_texte, std::size_t p_pos, std::string_view p_prefix,
               std::string_view p_key) {
    // The bounds check comes before the substrings, so a match never runs past the text. For
    // example, with text "xiq_K", position 1, prefix "iq_" and key "K", the sum is 1+3+1=5, which
    // is within 5, so the test goes on.
    if (p_pos + p_prefix.size() + p_key.size() > p_texte.size()) return false;
    return tv::SameTextIgnoringCase(p_texte.substr(p_pos, p_prefix.size()), p_prefix) &&
           tv::SameTextIgnoringCase(p_texte.substr(p_pos + p_prefix.size(), p_key.size()), p_key);
}

// A node name, its first comment "[!--...]" removed, equals p_prefix + p_key
// (without regard to case); no allocation unless the name has a comment.
bool NodeNameEquals(std::string_view p_nom, std::string_view p_prefix, std::string_view p_key) {
    // Only a name holding a comment marker pays for a copy. Any other name is compared in place.
    if (p_nom.find("[!--") != std::string_view::npos) {
        // The whole name left after the comment is removed must equal prefix plus key. The length
        // is checked first, so a name that merely begins with the key fails.
        const std::string withoutComment = RetirerCommentaireNomCST(p_nom);
        return withoutComment.size() == p_prefix.size() + p_key.size() &&
               MatchesAt(withoutComment, 0, p_prefix, p_key);
    }
    // For example, with prefix "iq_" and key "tack", "IQ_Tack" matches but "iq_Tack2" fails the
    // length check.
    return p_nom.size() == p_prefix.size() + p_key.size() && MatchesAt(p_nom, 0, p_prefix, p_key);
}

}  // namespace

// Matches when the whole name equals the key, ignoring case. It also matches when the name holds,
// between two double quotes, either the key or "iq_" followed by the key.
bool NameCSTMatches(std::string_view p_nomCST, std::string_view p_key) {
    if (tv::SameTextIgnoringCase(p_nomCST, p_key)) return true;
    // K or "iq_" + K between two double quotes.
    for (std::size_t i = p_nomCST.find('"'); i != std::string_view::npos; i = p_nomCST.find('"', i + 1)) {
        for (std::string_view prefix : {std::string_view(), std::string_view("iq_")}) {
            // This is the index the closing quote must have. For the name "\"a\" \"iq_B\"" and key
            // "b", the quote at 4 with prefix "iq_" gives 4+1+3+1=9. The name holds a quote at 9,
            // and "iq_" plus "B" matches, so the result is true.
            const std::size_t end = i + 1 + prefix.size() + p_key.size();
            if (end < p_nomCST.size() && p_nomCST[end] == '"' && MatchesAt(p_nomCST, i + 1, prefix, p_key))
                return true;
        }
    }
    return false;
}

// Removes only the first comment. The text before "[!--" is kept trimmed, and the text after the
// next ']' is kept as it is. For example, "PT1 [!--x] B" becomes "PT1" + " B", giving "PT1 B".
std::string RetirerCommentaireNomCST(std::string_view p_nom) {
    const auto d = p_nom.find("[!--");
    if (d == std::string_view::npos) return std::string(p_nom);
    std::string r = tv::TrimBlanks(p_nom.substr(0, d));
    // With no closing ']', everything from the marker to the end is dropped.
    const auto f = p_nom.find(']', d);
    if (f != std::string_view::npos) r += std::string(p_nom.substr(f + 1));
    return r;
}

// ---- Construction ----

t_CST_listeObject::t_CST_listeObject(const t_CST_listeObject& p_elt) : t_elt3d_complexe(p_elt) {}

// Only a non-owning list is emptied here, without destroying its entries, so the entities it
// shares with the tree outlive it.
t_CST_listeObject::~t_CST_listeObject() {
    if (!f_possede) f_elements.vider_sans_detruire();
}

// An owning list destroys its entries, while a reference list only forgets them. The same rule
// applies as in the destructor.
void t_CST_listeObject::vider() {
    if (f_possede)
        f_elements.vider();
    else
        f_elements.vider_sans_detruire();
}

// The copy of a reference list carries over only its entries. Its name and other fields keep the
// values of a new list, and the entities themselves are not copied.
std::unique_ptr<t_element3D> t_CST_listeObject::get_copy() const {
    if (!f_possede) {
        // A working list copies as a working list over the same entities.
        auto r = std::make_unique<t_CST_listeObject>(Ownership::References);
        for (t_element3D* e : f_elements) r->f_elements.ajouter(e);
        return r;
    }
    return std::unique_ptr<t_element3D>(new t_CST_listeObject(*this));
}

// The new list takes this list's scene and top list, so it joins the same tree. It is not added
// anywhere here, so the receiver must place it in a list or delete it.
t_elt3d_complexe* t_CST_listeObject::Create_CST_listeObject(const std::string& p_nomCST) {
    auto* r = new t_CST_listeObject();
    r->nomCST = p_nomCST;
    r->reassigne_scene(scene());
    r->topliste = topliste;
    return r;
}

namespace {
// Walks the original and the copy side by side, index by index, up to the shorter count. It maps
// each original entity to the entity at the same index in the copy, recursing into sublists, and
// gives every copied sublist its original's source, its name and the copy's top list.
void LinkCopies(const t_CST_listeObject& p_source, t_CST_listeObject& p_copy, t_CST_listeObject* p_top,
                t_remapCST& p_map) {
    p_copy.source = p_source.source;
    p_copy.nomCST = p_source.nomCST;
    p_copy.topliste = p_top;
    // Pairing by index assumes the copy holds its entries in the original's order. Null entries on
    // either side are skipped and left unmapped.
    for (int i = 0; i < p_source.Count() && i < p_copy.Count(); ++i) {
        const t_element3D* a = p_source.Element(i);
        t_element3D* b = p_copy.Element(i);
        if (a == nullptr || b == nullptr) continue;
        p_map[a] = b;
        if (const auto* sa = dynamic_cast<const t_CST_listeObject*>(a))
            if (auto* sb = dynamic_cast<t_CST_listeObject*>(b)) LinkCopies(*sa, *sb, p_top, p_map);
    }
}
// Visits every entity of the copied tree, at any depth, and lets it swap its references to
// original entities for their copies through the map. Sublists are only descended into, not
// remapped themselves.
void Remapper(t_CST_listeObject& p_liste, const t_remapCST& p_map) {
    for (int i = 0; i < p_liste.Count(); ++i) {
        t_element3D* e = p_liste.Element(i);
        if (auto* b = dynamic_cast<t_CST_listeObject*>(e))
            Remapper(*b, p_map);
        else if (auto* entity = dynamic_cast<t_CST_Entity*>(e))
            entity->RemapReferences(p_map);
    }
}
}  // namespace

// The map must be complete before Remapper runs, because an entity may refer to another one
// anywhere in the tree.
std::unique_ptr<t_CST_listeObject> t_CST_listeObject::CopyTree() const {
    std::unique_ptr<t_CST_listeObject> r(new t_CST_listeObject(*this));
    t_remapCST map;
    // The root is mapped too, so references to the original root point at the copy.
    map[this] = r.get();
    // A root that is its own top list yields a copy that is its own top. Otherwise, the copied
    // sublists keep pointing at the original's top list.
    LinkCopies(*this, *r, topliste == this ? r.get() : topliste, map);
    Remapper(*r, map);
    return r;
}

// A sublist added to an owning list joins this list's tree by taking its top list. A reference
// list only points at the sublist and leaves its top list unchanged.
void t_CST_listeObject::AjouterCST(t_element3D* p_object) {
    if (auto* b = dynamic_cast<t_CST_listeObject*>(p_object); b != nullptr && f_possede)
        b->topliste = topliste;
    f_elements.ajouter(p_object);
}

// Applies the same top-list rule as AjouterCST, with the entry placed at p_pos instead of at the
// end.
void t_CST_listeObject::InsererCST(t_element3D* p_object, int p_pos) {
    if (auto* b = dynamic_cast<t_CST_listeObject*>(p_object); b != nullptr && f_possede)
        b->topliste = topliste;
    f_elements.inserer(p_pos, p_object);
}

// Works depth first, so a branch that becomes empty once its own empty branches are gone is
// removed as well. For example, if A holds B, which holds only an empty C, then C is removed, B
// drops to zero entries, and B is removed too. The index is not advanced after a removal.
void t_CST_listeObject::retirerBranchesVides() {
    for (int i = 0; i < f_elements.Count();) {
        auto* b = dynamic_cast<t_CST_listeObject*>(f_elements.get_element(i));
        if (b != nullptr) {
            b->retirerBranchesVides();
            // A branch holding any entity, even one that is not a list, is kept. A removed branch
            // is deleted only when this list owns it.
            if (b->Count() == 0) {
                f_elements.retirer_at_indice(i);
                if (f_possede) delete b;
                continue;
            }
        }
        ++i;
    }
}

// Duplicates are found by pointer, not by name, and only among this list's direct entries. The
// first occurrence keeps its place. The cost grows with the square of the count.
void t_CST_listeObject::retirerDoublons() {
    std::vector<t_element3D*> seen;
    for (int i = 0; i < f_elements.Count();) {
        t_element3D* e = f_elements.get_element(i);
        if (std::find(seen.begin(), seen.end(), e) != seen.end()) {
            f_elements.retirer_at_indice(i);
            continue;
        }
        seen.push_back(e);
        ++i;
    }
}

// Null when the parent is not a t_CST_listeObject.
t_CST_listeObject* t_CST_listeObject::RechercheListeObjectParentElement(const t_element3D* p_object) {
    return dynamic_cast<t_CST_listeObject*>(parent_element(p_object));
}

// ---- Single results ----

t_CST_PTD* t_CST_listeObject::RecherchePTDByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop) {
    // Matches only a PTD, and only on a whole name compared without regard to case. There is no
    // comment removal and no "iq_" form, unlike RecherchePTDPTSByIdent.
    return FirstOf<t_CST_PTD>(*this, p_recurse, p_fromTop, [&](const t_CST_PTD& d) {
        return std::any_of(d.nomsCST.begin(), d.nomsCST.end(),
                           [&](const std::string& n) { return tv::SameTextIgnoringCase(n, p_ident); });
    });
}

t_CST_PT* t_CST_listeObject::RecherchePTDPTSByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop,
                                                    bool p_iq) {
    // Searches both PTD and position PTS. For example, with ident "Tack", the names "tack" and
    // "TACK [!--x]" match, and with p_iq set, "iq_tack" matches as well.
    t_CST_PT* result = nullptr;
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        const t_liste_lignes* names = NamesOfNamedNode(e);
        if (names == nullptr) return false;
        for (const auto& n : *names) {
            if (NodeNameEquals(n, {}, p_ident) || (p_iq && NodeNameEquals(n, "iq_", p_ident))) {
                result = dynamic_cast<t_CST_PT*>(e);
                return true;
            }
        }
        return false;
    });
    return result;
}

t_CST_PT* t_CST_listeObject::RecherchePTDPTSByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop,
                                                     bool p_listeIndexeeSurIndice) {
    // A negative index never matches.
    if (p_indice < 0) return nullptr;
    // When the list is indexed by indice, Element(p_indice) is checked first, so index 5 returns
    // the entry at position 5 if it has indice 5, without a walk. If it does not, the full search
    // below runs.
    if (p_listeIndexeeSurIndice && p_indice < Count())
        if (auto* n = dynamic_cast<t_CST_PT*>(Element(p_indice)); n != nullptr && n->indice == p_indice)
            return n;
    return FirstOf<t_CST_PT>(*this, p_recurse, p_fromTop,
                             [&](const t_CST_PT& n) { return n.indice == p_indice; });
}

// Each function defined here returns the first entity of its type whose indice equals p_indice, or
// null.
#define TV_CST_BY_INDEX(Name, T)                                                                          \
    T* t_CST_listeObject::Name(std::int32_t p_indice, bool p_recurse, bool p_fromTop) {                   \
        return FirstOf<T>(*this, p_recurse, p_fromTop, [&](const T& x) { return x.indice == p_indice; }); \
    }
TV_CST_BY_INDEX(RecherchePTSByIndice, t_CST_PTS)
TV_CST_BY_INDEX(RecherchePRLByIndice, t_CST_PRL)
TV_CST_BY_INDEX(RechercheSCMByIndice, t_CST_SCM)
TV_CST_BY_INDEX(RechercheSFTByIndice, t_CST_SFT)
TV_CST_BY_INDEX(RechercheTFLByIndice, t_CST_TFL)
TV_CST_BY_INDEX(RechercheTISByIndice, t_CST_TIS)
TV_CST_BY_INDEX(RechercheVOIByIndice, t_CST_VOI)
TV_CST_BY_INDEX(RecherchePhysicalBeamByIndice, t_CST_PhysicalBeam)
#undef TV_CST_BY_INDEX

t_CST_TIS* t_CST_listeObject::RechercheTISByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop) {
    // An empty ident matches the first TIS of any name. The three searches that follow treat an
    // empty ident the same way. Otherwise, the name must equal the ident in full, ignoring case.
    return FirstOf<t_CST_TIS>(*this, p_recurse, p_fromTop, [&](const t_CST_TIS& x) {
        return p_ident.empty() || tv::SameTextIgnoringCase(x.NomCST, p_ident);
    });
}
t_CST_VOI* t_CST_listeObject::RechercheVOIByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop) {
    return FirstOf<t_CST_VOI>(*this, p_recurse, p_fromTop, [&](const t_CST_VOI& x) {
        return p_ident.empty() || tv::SameTextIgnoringCase(x.nomCST, p_ident);
    });
}
t_CST_IQRigidBody* t_CST_listeObject::RechercheIQRigidBodyByIdent(std::string_view p_ident, bool p_recurse,
                                                                  bool p_fromTop) {
    return FirstOf<t_CST_IQRigidBody>(*this, p_recurse, p_fromTop, [&](const t_CST_IQRigidBody& x) {
        return p_ident.empty() || tv::SameTextIgnoringCase(x.nomCST, p_ident);
    });
}
t_CST_PhysicalBeam* t_CST_listeObject::RecherchePhysicalBeamByIdent(std::string_view p_ident, bool p_recurse,
                                                                    bool p_fromTop) {
    return FirstOf<t_CST_PhysicalBeam>(*this, p_recurse, p_fromTop, [&](const t_CST_PhysicalBeam& x) {
        return p_ident.empty() || tv::SameTextIgnoringCase(x.nomCST, p_ident);
    });
}
// NameCSTMatches also lets a quoted token of a merged name match, and an "iq_" form of the ident
// inside quotes.
t_CST_SFT* t_CST_listeObject::RechercheSFTByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop) {
    return FirstOf<t_CST_SFT>(*this, p_recurse, p_fromTop,
                              [&](const t_CST_SFT& x) { return NameCSTMatches(x.nomCST, p_ident); });
}
t_element3D* t_CST_listeObject::RechercheRLSorBLSEGByIdent(std::string_view p_ident, bool p_recurse,
                                                           bool p_fromTop) {
    // Returns the first RLS or BLSEG in walk order whose name equals the ident, whichever type
    // comes first.
    t_element3D* result = nullptr;
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        const std::string* name = nullptr;
        if (auto* r = dynamic_cast<t_CST_RLS*>(e))
            name = &r->nomCST;
        else if (auto* b = dynamic_cast<t_CST_BLSEG*>(e))
            name = &b->nomCST;
        if (name != nullptr && tv::SameTextIgnoringCase(*name, p_ident)) {
            result = e;
            return true;
        }
        return false;
    });
    return result;
}
t_CST_FFF* t_CST_listeObject::RechercheFFFByIdSail(std::int32_t p_idSail, bool p_recurse, bool p_fromTop) {
    return FirstOf<t_CST_FFF>(*this, p_recurse, p_fromTop,
                              [&](const t_CST_FFF& x) { return x.idSail == p_idSail; });
}
t_CST_BLSEG* t_CST_listeObject::RechercheBLSEGPourContact(const t_vect3& p_pt, bool p_recurse,
                                                          bool p_fromTop) {
    // Only a segment with exactly one point can match. Its absolute position must lie within 1e-6
    // of p_pt, measured as a true distance.
    return FirstOf<t_CST_BLSEG>(*this, p_recurse, p_fromTop, [&](const t_CST_BLSEG& x) {
        return x.liste.size() == 1 && std::sqrt(Dist2(GetPosAbsoluePointCST(x.liste[0]), p_pt)) < 1e-6f;
    });
}

// Looks at direct entries only. The LSQ must share the LSN's name and source, have typeBlocage 3,
// and join the same two nodes in either order. For example, an LSN with P1=A and P2=B matches an
// LSQ with PR1=B and PR2=A.
t_CST_LSQ* t_CST_listeObject::RechercheLSQBloqueMemeLSN(const t_CST_LSN& l) {
    for (t_element3D* e : f_elements) {
        auto* q = dynamic_cast<t_CST_LSQ*>(e);
        if (q == nullptr || q->nomCST != l.nomCST || q->source != l.source || q->typeBlocage != 3) continue;
        if ((q->lienPR1 == l.lienP1 && q->lienPR2 == l.lienP2) ||
            (q->lienPR1 == l.lienP2 && q->lienPR2 == l.lienP1))
            return q;
    }
    return nullptr;
}

// A hand-written pre-order search: each entry is tested before the walk descends into it. The
// first PRL with either end at the node wins.
t_CST_PRL* t_CST_listeObject::FindFirstPRLLinkedToPTSPTD(const t_element3D* p_node) {
    for (t_element3D* e : f_elements) {
        if (auto* p = dynamic_cast<t_CST_PRL*>(e);
            p != nullptr && (p->lienP1 == p_node || p->lienP2 == p_node))
            return p;
        if (auto* b = dynamic_cast<t_CST_listeObject*>(e))
            if (auto* r = b->FindFirstPRLLinkedToPTSPTD(p_node)) return r;
    }
    return nullptr;
}

// True when the callback reports either a PRL ending at the node or a physical beam whose node
// list holds it.
bool t_CST_listeObject::IsNodeConnectedToPRLOrPhysicalBeam(const t_element3D* p_node, bool p_recurse,
                                                           bool p_fromTop) {
    return Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        if (auto* p = dynamic_cast<t_CST_PRL*>(e)) return p->lienP1 == p_node || p->lienP2 == p_node;
        if (auto* b = dynamic_cast<t_CST_PhysicalBeam*>(e))
            return std::find(b->listeNodes.begin(), b->listeNodes.end(), p_node) != b->listeNodes.end();
        return false;
    });
}

// pv_d2 works both ways: the caller passes a squared search radius, and only strictly closer nodes
// replace the current best. For example, with 1 passed in and nodes at distances 0.5 and 2, pv_d2
// ends at 0.25.
t_CST_PTS* t_CST_listeObject::RecherchePTSPlusProche(const t_vect3& p_point, float& pv_d2, bool p_recurse,
                                                     bool p_fromTop) {
    t_CST_PTS* result = nullptr;
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        t_vect3 pos{};
        if (!NodePosition(e, pos)) return false;
        const float d = Dist2(pos, p_point);
        // The comparison is strict, so when two nodes lie at the same distance, the first one
        // found is kept.
        if (d < pv_d2) {
            pv_d2 = d;
            // The result is the root PTS of the closest node, not necessarily the node itself,
            // while pv_d2 holds that node's own distance.
            result = dynamic_cast<t_CST_PTS*>(GetPTSRacine(e));
        }
        return false;
    });
    return result;
}

t_CST_PT* t_CST_listeObject::RecherchePTDPTSPosPlusProche(const t_vect3& p_point, float& pv_d2,
                                                          bool p_recurse, bool p_fromTop,
                                                          t_CST_PTS*& pv_PTSRot) {
    // pv_PTSRot is reset first, so a search that finds nothing within pv_d2 leaves both the result
    // and pv_PTSRot null.
    pv_PTSRot = nullptr;
    t_CST_PT* result = nullptr;
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        t_vect3 pos{};
        if (!NodePosition(e, pos)) return false;
        const float d = Dist2(pos, p_point);
        if (d < pv_d2) {
            pv_d2 = d;
            result = dynamic_cast<t_CST_PT*>(e);
            // NodePosition accepts only position PTS and PTD, so any entity here that is not a PTS
            // is a PTD. A PTS gives its associated PTS, and a PTD gives its reference PTS.
            if (auto* s = dynamic_cast<t_CST_PTS*>(e))
                pv_PTSRot = s->lienPAssoc;
            else
                pv_PTSRot = static_cast<t_CST_PTD*>(result)->lienPr;
        }
        return false;
    });
    return result;
}

// Looks at direct entries only. The best squared distance starts at 0.04, so only triangles within
// 0.2 of the point can be returned.
t_CST_T3L* t_CST_listeObject::RechercheT3LPlusProchePoint(const t_vect3& p, float& pv_dist) {
    float best = 0.04f;
    t_CST_T3L* result = nullptr;
    for (t_element3D* e : f_elements) {
        auto* t = dynamic_cast<t_CST_T3L*>(e);
        if (t == nullptr) continue;
        // Builds an orthonormal frame on the triangle. X runs along P1P2, N is the normal and Y
        // lies in the plane, with P1 as the origin.
        const t_vect3 P1 = t->CoordP1_3d(), P2 = t->CoordP2_3d(), P3 = t->CoordP3_3d();
        t_vect3 X = Subtract3(P2, P1);
        normaliser_3d(X);
        t_vect3 N = produit_vectoriel_3d(X, Subtract3(P3, P1));
        normaliser_3d(N);
        t_vect3 Y = produit_vectoriel_3d(N, X);
        normaliser_3d(Y);
        auto inPlane = [&](const t_vect3& q) { return coordonnees_dans_plan_3d(q, P1, X, Y, N); };
        // These are p's in-plane coordinates in that frame. proj rebuilds from them the foot of p
        // on the triangle's plane.
        const t_vect2 uv = inPlane(p);
        const t_vect3 proj{P1[0] + uv[0] * X[0] + uv[1] * Y[0], P1[1] + uv[0] * X[1] + uv[1] * Y[1],
                           P1[2] + uv[0] * X[2] + uv[1] * Y[2]};
        const float d = Dist2(proj, p);
        // The distance to a triangle is never less than the distance to its plane, so a triangle
        // whose plane is no closer than the best is skipped. The negated test also skips a NaN
        // distance.
        if (!(d < best)) continue;
        float dc = 0.0f;
        // P1 sits at the frame origin, hence {0,0}. When the foot lies inside the triangle, the
        // distance to the plane is the distance to the triangle.
        if (point_dans_triangle_2d(uv, t_vect2{0, 0}, inPlane(P2), inPlane(P3), dc)) {
            best = d;
            result = t;
        } else {
            // Otherwise, the nearest point lies on an edge, so each edge's squared distance is
            // tried against the best.
            for (auto [a, b] : {std::pair{P1, P2}, {P2, P3}, {P3, P1}}) {
                const float ds = distance_carre_point_segment_3d(p, a, b);
                if (ds < best) {
                    best = ds;
                    result = t;  // the triangle whose edge gave the new best
                }
            }
        }
    }
    // When no triangle is found, pv_dist is 0.2 and the result is null.
    pv_dist = std::sqrt(best);
    return result;
}

// Walks the whole tree, not from the top list, and keeps the largest z among the position PTS and
// the PTD, using absolute positions for PTD.
float t_CST_listeObject::CalculerHauteurPtLePlusHautDuRig() {
    // Starting from 0 means a rig lying entirely below z=0 gives 0.
    float h = 0.0f;
    Parcourir(true, false, [&](t_element3D* e) {
        t_vect3 pos{};
        if (NodePosition(e, pos)) h = std::max(h, pos[2]);
        return false;
    });
    return h;
}

// ---- Filled lists ----

void t_CST_listeObject::RecherchePRLByIdent(std::string_view p_Ident, bool p_recurse, bool p_fromTop,
                                            t_CST_listeObject& p_res) {
    // Both the ident and each PRL name are trimmed before NameCSTMatches.
    const std::string_view key = Trimmed(p_Ident);
    AllOf<t_CST_PRL>(*this, p_recurse, p_fromTop, p_res,
                     [&](const t_CST_PRL& x) { return NameCSTMatches(Trimmed(x.nomCST), key); });
}
void t_CST_listeObject::RechercheRLSByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop,
                                            t_CST_listeObject& p_res) {
    const std::string_view key = p_ident;
    // Here an empty ident keeps every RLS.
    AllOf<t_CST_RLS>(*this, p_recurse, p_fromTop, p_res,
                     [&](const t_CST_RLS& x) { return key.empty() || NameCSTMatches(x.nomCST, key); });
}
void t_CST_listeObject::RechercheSFTByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop,
                                            t_CST_listeObject& p_res, int p_nb, bool p_min) {
    const std::string_view key = p_ident;
    AllOf<t_CST_SFT>(*this, p_recurse, p_fromTop, p_res, [&](const t_CST_SFT& x) {
        const int n = static_cast<int>(x.PtsIntermediaires.size());
        // A negative p_nb accepts any number of intermediate points. With p_min set, counts of at
        // least p_nb pass, and otherwise the count must be exact. For example, with p_nb=2, an SFT
        // with 3 points is kept only when p_min is set.
        const bool kept = p_nb < 0 || n == p_nb || (p_min && n >= p_nb);
        return kept && (key.empty() || NameCSTMatches(x.nomCST, key));
    });
}
// The source must equal the key in full, after both are trimmed and lowered to ASCII lowercase.
void t_CST_listeObject::RecherchePRLBySource(std::string_view p_Source, bool p_recurse, bool p_fromTop,
                                             t_CST_listeObject& p_res) {
    const std::string key = tv::LowerAscii(tv::TrimBlanks(p_Source));
    AllOf<t_CST_PRL>(*this, p_recurse, p_fromTop, p_res,
                     [&](const t_CST_PRL& x) { return tv::LowerAscii(tv::TrimBlanks(x.source)) == key; });
}
void t_CST_listeObject::RecherchePRLByNomCST(std::string_view p_NomCST, bool p_recurse, bool p_fromTop,
                                             t_CST_listeObject& p_res) {
    const std::string key = tv::LowerAscii(tv::TrimBlanks(p_NomCST));
    AllOf<t_CST_PRL>(*this, p_recurse, p_fromTop, p_res,
                     [&](const t_CST_PRL& x) { return tv::LowerAscii(tv::TrimBlanks(x.nomCST)) == key; });
}
void t_CST_listeObject::RechercheTrianglesBySource(std::string_view p_Source, bool p_recurse, bool p_fromTop,
                                                   t_CST_listeObject& p_res) {
    const std::string key = tv::LowerAscii(tv::TrimBlanks(p_Source));
    AllOf<t_CST_T3L>(*this, p_recurse, p_fromTop, p_res,
                     [&](const t_CST_T3L& x) { return tv::LowerAscii(tv::TrimBlanks(x.source)) == key; });
}
// Matches on a prefix of the source, so an empty p_Begin keeps every triangle.
void t_CST_listeObject::RechercheTrianglesByBeginningSource(std::string_view p_Begin, bool p_recurse,
                                                            bool p_fromTop, t_CST_listeObject& p_res) {
    const std::string key = tv::LowerAscii(tv::TrimBlanks(p_Begin));
    AllOf<t_CST_T3L>(*this, p_recurse, p_fromTop, p_res, [&](const t_CST_T3L& x) {
        return tv::LowerAscii(tv::TrimBlanks(x.source)).starts_with(key);
    });
}
// Names keep their comments here and are tested by prefix, ignoring case. With p_iq set, the
// prefix preceded by "iq_" matches as well.
void t_CST_listeObject::RecherchePTDPTSByBeginningIdent(std::string_view p_begin, bool p_recurse,
                                                        bool p_fromTop, t_CST_listeObject& p_res, bool p_iq) {
    const std::string iq = "iq_" + std::string(p_begin);
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        const t_liste_lignes* names = NamesOfNamedNode(e);
        if (names != nullptr && std::any_of(names->begin(), names->end(), [&](const std::string& n) {
                return tv::StartsWithIgnoringCase(n, p_begin) || (p_iq && tv::StartsWithIgnoringCase(n, iq));
            }))
            p_res.AjouterCST(e);
        return false;
    });
}
// Takes any t_CST_PT, without the position-nature filter of the other name searches, and matches
// the text anywhere in a name.
void t_CST_listeObject::RecherchePTDPTSByPartialIdent(std::string_view p_partial, bool p_recurse,
                                                      bool p_fromTop, t_CST_listeObject& p_res) {
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        const auto* n = dynamic_cast<const t_CST_PT*>(e);
        if (n != nullptr && std::any_of(n->nomsCST.begin(), n->nomsCST.end(), [&](const std::string& x) {
                return tv::ContainsIgnoringCase(x, p_partial);
            }))
            p_res.AjouterCST(e);
        return false;
    });
}
// Only SFT entities are collected, those for which IsConnectedToPoint reports the point.
void t_CST_listeObject::FillListeElemsConnectedToPoint(const t_element3D* p_Pt, t_CST_listeObject& p_liste,
                                                       bool p_recurse, bool p_fromTop) {
    AllOf<t_CST_SFT>(*this, p_recurse, p_fromTop, p_liste,
                     [&](const t_CST_SFT& x) { return x.IsConnectedToPoint(p_Pt); });
}

// Each function defined here appends every entity of one type, without emptying the list first.
#define TV_CST_FILL(Name, T)                                                                   \
    void t_CST_listeObject::Name(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop) { \
        AllOf<T>(*this, p_recurse, p_fromTop, p_liste, k_any);                                 \
    }
TV_CST_FILL(FillListePRL, t_CST_PRL)
TV_CST_FILL(FillListeLSN, t_CST_LSN)
TV_CST_FILL(FillListeLSQ, t_CST_LSQ)
TV_CST_FILL(FillListeSFT, t_CST_SFT)
TV_CST_FILL(FillListeTIS, t_CST_TIS)
TV_CST_FILL(FillListeVOI, t_CST_VOI)
TV_CST_FILL(FillListeRLS, t_CST_RLS)
TV_CST_FILL(FillListeRigidCrane, t_CST_IQRigidCraneElement)
TV_CST_FILL(FillListeIQRigidBody, t_CST_IQRigidBody)
#undef TV_CST_FILL

void t_CST_listeObject::FillListePTSPTD(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop,
                                        bool p_PTS, bool p_PTD) {
    // Here every PTS counts, whatever its nature, unlike the position-based searches.
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        if ((p_PTS && dynamic_cast<t_CST_PTS*>(e) != nullptr) ||
            (p_PTD && dynamic_cast<t_CST_PTD*>(e) != nullptr))
            p_liste.AjouterCST(e);
        return false;
    });
}

// Appends positions only for position PTS and PTD, taking absolute positions for PTD.
void t_CST_listeObject::FillListeCoord3dPTDPTS(bool p_recurse, bool p_fromTop,
                                               std::vector<t_vect3>& p_liste) {
    Parcourir(p_recurse, p_fromTop, [&](t_element3D* e) {
        t_vect3 pos{};
        if (NodePosition(e, pos)) p_liste.push_back(pos);
        return false;
    });
}

// With p_fromTop, the search restarts once from the top list, with p_fromTop off so it does not
// restart again.
void t_CST_listeObject::FillListePanelsIds(t_liste_lignes& p_ids, bool p_recurse, bool p_fromTop) {
    if (p_fromTop && topliste != nullptr && topliste != this) {
        topliste->FillListePanelsIds(p_ids, p_recurse, false);
        return;
    }
    // lastSource skips runs of consecutive triangles from the same panel without searching p_ids.
    // The linear search keeps p_ids free of repeats, including ids it already held. For example,
    // the sources A,A,B,A add A and B.
    std::string lastSource;
    for (t_element3D* e : f_elements) {
        auto* t = dynamic_cast<t_CST_T3L*>(e);
        if (t == nullptr || t->source == lastSource) continue;
        lastSource = t->source;
        if (std::find(p_ids.begin(), p_ids.end(), t->source) == p_ids.end()) p_ids.push_back(t->source);
    }
    if (!p_recurse) return;
    // Sublists are visited after this level's triangles, each one starting with an empty
    // lastSource of its own.
    for (t_element3D* e : f_elements)
        if (auto* b = dynamic_cast<t_CST_listeObject*>(e)) b->FillListePanelsIds(p_ids, true, false);
}

// Collects triangles from the whole subtree in pre-order, always recursing and ignoring the top
// list.
void t_CST_listeObject::FillListeTriangles(std::vector<t_CST_T3L*>& p_liste) {
    for (t_element3D* e : f_elements) {
        if (auto* t = dynamic_cast<t_CST_T3L*>(e)) p_liste.push_back(t);
        if (auto* b = dynamic_cast<t_CST_listeObject*>(e)) b->FillListeTriangles(p_liste);
    }
}

// Only direct sublists whose name equals the sail identifier are searched, and only for their
// direct triangles. These are added with ajouter_element, not AjouterCST.
void t_CST_listeObject::FillListeTrianglesFromVoile(t_CST_listeObject& p_liste,
                                                    std::string_view p_identVoile) {
    for (t_element3D* e : f_elements) {
        auto* b = dynamic_cast<t_CST_listeObject*>(e);
        if (b == nullptr || !tv::SameTextIgnoringCase(b->nomCST, p_identVoile)) continue;
        for (t_element3D* c : b->f_elements)
            if (dynamic_cast<t_CST_T3L*>(c) != nullptr) p_liste.ajouter_element(c);
    }
}

// Looks at direct entries only. The returned list is a reference list, so the caller owns the list
// but not its entities.
std::unique_ptr<t_CST_listeObject> t_CST_listeObject::RecherchePTSListeSelonTypePointTWAero(
    std::int32_t p_type) {
    auto r = std::make_unique<t_CST_listeObject>(Ownership::References);
    for (t_element3D* e : f_elements)
        if (auto* s = dynamic_cast<t_CST_PTS*>(e); s != nullptr && s->typePointTWAero == p_type)
            r->AjouterCST(s);
    return r;
}
std::unique_ptr<t_CST_listeObject> t_CST_listeObject::RecherchePTSListeSelonTypePointTW(std::int32_t p_type) {
    auto r = std::make_unique<t_CST_listeObject>(Ownership::References);
    for (t_element3D* e : f_elements)
        if (auto* s = dynamic_cast<t_CST_PTS*>(e); s != nullptr && s->typePointTW == p_type) r->AjouterCST(s);
    return r;
}
// Unlike the two functions above, this one accepts any t_CST_PT whose typePointTW matches.
std::unique_ptr<t_CST_listeObject> t_CST_listeObject::RecherchePTSPTDListeSelonTypePointTW(
    std::int32_t p_type) {
    auto r = std::make_unique<t_CST_listeObject>(Ownership::References);
    for (t_element3D* e : f_elements)
        if (auto* s = dynamic_cast<t_CST_PT*>(e); s != nullptr && s->typePointTW == p_type) r->AjouterCST(e);
    return r;
}
