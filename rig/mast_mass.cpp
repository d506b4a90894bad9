// Mass and centre of gravity of a tube: the beams of its own structural
// model, built in a private tracker for the EF solver, summed segment by
// segment.

#include <cmath>

#include "foundation/mat44.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"

// Runs the base computation first, then overwrites its outputs. Nothing is counted when the tube
// is not drawn, or when p_IncludeMode is non-zero and the tube is excluded from trimming.
// Otherwise the tube is exported into a private EF tracker, and each segment between consecutive
// beam nodes adds length × Ml. That mass is placed at the segment's midpoint.
void t_Mat::CalculeMasseEtBarycentre(const t_mat44& p_repere, std::int32_t p_IncludeMode,
                                     t_elt3d_complexe* p_root, float& pv_MasseKG, t_vect3& pv_BaryCentre) {
    t_element3D::CalculeMasseEtBarycentre(p_repere, p_IncludeMode, p_root, pv_MasseKG, pv_BaryCentre);
    pv_MasseKG = 0.0f;
    pv_BaryCentre = vect3_nul;
    if (!aDessiner() || (p_IncludeMode != 0 && f_pMat->f_ExcludedFromTrimmingPreProcess)) return;
    // A globally positioned tube ignores p_repere.
    const t_mat44 R = positionnementGlobal() ? mat44_identite : p_repere;
    t_SuiviModelFile tracker(MT_EF, 1, false);
    t_liste_lignes alreadyExported;
    CompleterListeElementCSTFile(mat44_identite, mat44_identite, &tracker, &tracker.f_listeObjRoot, true,
                                 nullptr, true, false, &alreadyExported, p_root, nullptr, nullptr, false);
    double m = 0.0;
    double S[3] = {0.0, 0.0, 0.0};
    const t_CST_listeObject& root = tracker.f_listeObjRoot;
    for (int e = 0; e < root.Count(); ++e) {
        const auto* b = dynamic_cast<const t_CST_PhysicalBeam*>(root.Element(e));
        // Only beams whose source matches this tube's identifier, ignoring case, belong to it.
        if (b == nullptr || !tv::SameTextIgnoringCase(b->source, identificateur())) continue;
        // Section i spans nodes i and i+1. The loop stops when either list runs out.
        for (std::size_t i = 0; i < b->listeSections.size() && i + 1 < b->listeNodes.size(); ++i) {
            const auto* sec = dynamic_cast<const t_CST_SCM*>(b->listeSections[i]);
            if (sec == nullptr) continue;
            const t_vect3 A = GetPosAbsoluePointCST(b->listeNodes[i]);
            const t_vect3 B = GetPosAbsoluePointCST(b->listeNodes[i + 1]);
            const double mi = static_cast<double>(distance_3d(A, B)) * sec->Ml;
            m += mi;
            for (int k = 0; k < 3; ++k) S[k] += (A[k] + B[k]) / 2.0 * mi;
        }
    }
    // At 1e-6 kg or less, G keeps the raw moment sums.
    t_vect3 G{static_cast<float>(S[0]), static_cast<float>(S[1]), static_cast<float>(S[2])};
    if (m > 1e-6)
        G = {static_cast<float>(S[0] / m), static_cast<float>(S[1] / m), static_cast<float>(S[2] / m)};
    t_vect3 Gs;
    // The centroid is found in solver coordinates, so it is undone by the inverse set-up matrix
    // before R applies.
    mat44_transformer_point(MatriceMiseEnPlaceCSTInverse(MT_EF, false), G, Gs);
    mat44_transformer_point(R, Gs, G);
    pv_MasseKG = static_cast<float>(m);
    pv_BaryCentre = G;
}
