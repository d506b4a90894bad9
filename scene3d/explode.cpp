// Exploded views: a mesh pushes its nodes outward, step by step, until its
// facets no longer cut the meshes that lie on a lower explode layer.

#include "foundation/mat44.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"

namespace {

// Calls p_fn(mesh, frame of its parent) for every mesh of the tree,
// depth-first, frames composed from the identity.
template <class Fn>
void ForEachMesh(t_elt3d_complexe& p_composite, const t_mat44& p_repere, Fn&& p_fn) {
    for (t_element3D* e : p_composite.elements()) {
        if (e == nullptr) continue;
        if (auto* c = dynamic_cast<t_elt3d_complexe*>(e)) {
            t_mat44 frame = mat44_identite;
            if (!c->positionnementGlobal()) mat44_multiplier(p_repere, c->position(), frame);
            ForEachMesh(*c, frame, p_fn);
        } else if (auto* m = dynamic_cast<t_3dFilaire*>(e)) {
            p_fn(*m, p_repere);
        }
    }
}

}  // namespace

// Runs the base step first, then makes sure the mesh exists. It clears the cap flag before the
// null check, so a cap from an earlier call never survives.
void t_3dFilaire::Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                          const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement) {
    t_element3D::Eclater(p_repere, p_otherElements, p_FuncFindNormale, p_PasEclatement);
    AssurerMaillage();
    f_explosionCapped = false;
    if (p_otherElements == nullptr) return;
    // These are the per-node offsets. They are built on the first push and then reused for every
    // later push against every other mesh, because DecallerNoeudsPourEclatement rebuilds them only
    // when their count differs from the node count.
    t_liste_vect3 offsets;
    ForEachMesh(*p_otherElements, mat44_identite, [&](t_3dFilaire& p_autre, const t_mat44& p_otherFrame) {
        // Only meshes on a strictly lower layer are obstacles. For example, a mesh on layer 2 is
        // pushed away from meshes on layers 0 and 1, never from one on layer 2 or 3.
        if (&p_autre == this || p_autre.LayerEclatement() >= f_LayerEclatement) return;
        int pushed = 0;
        // The intersection test is repeated after each push, so one obstacle can cost up to
        // k_maxExplosionPushes pushes.
        while (FacettesElementIntersecteFacettes(p_repere, p_autre, p_otherFrame)) {
            // A direction that never separates the meshes (a zero step, zero
            // directions) would push for ever: stop where the mesh stands.
            if (pushed == k_maxExplosionPushes) {
                // The return leaves only the lambda: the remaining obstacles are still tested,
                // starting from where this mesh was stopped.
                f_explosionCapped = true;
                return;
            }
            // Each push moves every node by its own offset. Pushes against one obstacle add up and
            // carry over to the next obstacle.
            DecallerNoeudsPourEclatement(p_repere, p_FuncFindNormale, p_PasEclatement, offsets);
            ++pushed;
        }
    });
}

void t_3dFilaire::DecallerNoeudsPourEclatement(const t_mat44& /*p_repere*/,
                                               const TFunctionVect3Parameter& p_FuncFindNormale,
                                               float p_PasEclatement, t_liste_vect3& p_listeNormales) {
    AssurerMaillage();
    const std::int32_t n = f_Noeuds->Count();
    // The list is rebuilt only when its size differs from the node count. For example, with 8
    // nodes an empty list gets 8 offsets, and an 8-entry list is reused as it is, even if the
    // direction function has changed.
    if (p_listeNormales.Count() != n) {
        p_listeNormales.vider();
        p_listeNormales.reserver(n);
        for (const t_vect3& v : f_Noeuds->points()) {
            // Without a direction function every offset is zero, so pushing never moves a node;
            // the loop in Eclater relies on its cap to end in that case.
            const t_vect3 dir = p_FuncFindNormale ? p_FuncFindNormale(v) : t_vect3{0.0f, 0.0f, 0.0f};
            p_listeNormales.ajouter(
                {dir[0] * p_PasEclatement, dir[1] * p_PasEclatement, dir[2] * p_PasEclatement});
        }
    }
    const auto& d = p_listeNormales.points();
    for (std::int32_t i = 0; i < n; ++i) {
        const t_vect3 v = f_Noeuds->points()[static_cast<std::size_t>(i)];
        const t_vect3& o = d[static_cast<std::size_t>(i)];
        // Each node moves by its offset: new point = old point + offset, component by component.
        f_Noeuds->set_element(i, {v[0] + o[0], v[1] + o[1], v[2] + o[2]});
    }
}

// ---- Composite ----

void t_elt3d_complexe::Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                               const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement) {
    t_element3D::Eclater(p_repere, p_otherElements, p_FuncFindNormale, p_PasEclatement);
    // Children are exploded in this composite's frame. p_otherElements is passed down unchanged,
    // so every mesh tests against the whole tree.
    const t_mat44 frame = RepereElement(p_repere);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->Eclater(frame, p_otherElements, p_FuncFindNormale, p_PasEclatement);
}

void t_elt3d_complexe::set_vecteur_eclatement(const t_vect3& p_vect) {
    t_element3D::set_vecteur_eclatement(p_vect);
    // Each non-null child receives the same vector through its own set_vecteur_eclatement, so any
    // value set on a child before is replaced.
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_vecteur_eclatement(p_vect);
}

void t_elt3d_complexe::set_LayerEclatement(std::uint8_t p_value) {
    t_element3D::set_LayerEclatement(p_value);
    // Each non-null child gets the same layer, so a whole subtree moves to one layer.
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_LayerEclatement(p_value);
}

void t_elt3d_complexe::FillListeElementsEclates(t_liste_elements_3d& p_listeElems,
                                                std::int32_t p_visibleStatus) {
    // A status of 0 keeps only elements that are not drawn, 1 keeps only those that are drawn, and
    // any other value keeps all of them.
    const auto chosen = [p_visibleStatus](const t_element3D& e) {
        if (p_visibleStatus == 0) return !e.aDessiner();
        if (p_visibleStatus == 1) return e.aDessiner();
        return true;
    };
    // Elements are listed before their children, depth-first. A nested composite applies the
    // filter to itself in its own call.
    if (chosen(*this)) p_listeElems.ajouter(this);
    for (t_element3D* e : f_elements) {
        if (e == nullptr) continue;
        if (auto* c = dynamic_cast<t_elt3d_complexe*>(e))
            c->FillListeElementsEclates(p_listeElems, p_visibleStatus);
        else if (chosen(*e))
            p_listeElems.ajouter(e);
    }
}
