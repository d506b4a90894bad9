#pragma once
// Small helpers of the structural-model tests: vector comparison and
// entities appended to a hand-built tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "scene3d/composite_element.h"

namespace tv::test {

inline void ExpectVec(const t_vect3& a, const t_vect3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a[0], b[0], eps);
    EXPECT_NEAR(a[1], b[1], eps);
    EXPECT_NEAR(a[2], b[2], eps);
}

// A new entity of class T named p_nom, appended to the branch (which owns it).
template <class T>
T* AddEntity(t_CST_listeObject& p_liste, const std::string& p_nom = std::string()) {
    auto* e = new T();
    if constexpr (requires { e->nomCST = p_nom; })
        e->nomCST = p_nom;
    else if constexpr (requires { e->SetNomCST(p_nom); })
        e->SetNomCST(p_nom);
    p_liste.AjouterCST(e);
    return e;
}

// A node at a place, appended to the branch.
inline t_CST_PTS* AddPTS(t_CST_listeObject& p_liste, const std::string& p_nom, const t_vect3& p_pos) {
    auto* n = AddEntity<t_CST_PTS>(p_liste, p_nom);
    n->Pos = p_pos;
    return n;
}

// A tracker for the solver IQ with two sail records, of the sail elements
// "Main" (record 0) and "Jib" (record 1).
struct IQModel {
    t_SuiviModelFile tracker{MT_IQ, 0, false};
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    t_elt3d_complexe mainsail, jib;
    IQModel() {
        mainsail.set_identificateur("Main");
        jib.set_identificateur("Jib");
        for (t_element3D* e : {static_cast<t_element3D*>(&mainsail), static_cast<t_element3D*>(&jib)}) {
            auto r = std::make_unique<t_SuiviModelSail>();
            r->f_SailObject = e;
            tracker.f_SailsInfos.ajouter(std::move(r));
        }
    }
};

}  // namespace tv::test
