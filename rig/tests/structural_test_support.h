#pragma once
// Small helpers of the structural-model tests: vector comparison and
// entities appended to a hand-built tree.

#include <gtest/gtest.h>

#include <string>

#include "rig/structural_entities.h"

namespace tv::test {

inline void ExpectVec(const t_vect3& a, const t_vect3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a[0], b[0], eps);
    EXPECT_NEAR(a[1], b[1], eps);
    EXPECT_NEAR(a[2], b[2], eps);
}

// A new entity of class T named p_nom, appended to the branch (which owns it).
template <class T>
T* Ajouter(t_CST_listeObject& p_liste, const std::string& p_nom = std::string()) {
    auto* e = new T();
    if constexpr (requires { e->nomCST = p_nom; })
        e->nomCST = p_nom;
    else if constexpr (requires { e->SetNomCST(p_nom); })
        e->SetNomCST(p_nom);
    p_liste.AjouterCST(e);
    return e;
}

// A node at a place, appended to the branch.
inline t_CST_PTS* AjouterPTS(t_CST_listeObject& p_liste, const std::string& p_nom, const t_vect3& p_pos) {
    auto* n = Ajouter<t_CST_PTS>(p_liste, p_nom);
    n->Pos = p_pos;
    return n;
}

}  // namespace tv::test
