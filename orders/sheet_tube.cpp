/*
 * Builds a tube's rig element parameters from its end points and writes them with the rig
 * element's own writer. DesTubeAngles turns the tube's direction into the element's rotation
 * angles. AppendDesTubeBlock lays two square sections along the element's local z, from 0 to the
 * tube length, and then adds the tube's anchorages.
 */
#include "orders/sheet_tube.h"

#include <memory>
#include <numbers>

#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"

namespace tv {

t_vect3 DesTubeAngles(const t_vect3& direction) {
    constexpr t_vect3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    const float a1 = angle_signe_dans_plan_3d(Y, Z, X, X, direction);
    // Turning the direction back by a1 about y leaves only its tilt, which a2 then measures.
    const t_vect3 turned = rotation_autour_axe_3d(vect3_nul, Y, direction, -a1);
    const float a2 = angle_signe_dans_plan_3d(Z, X, Y, X, turned) - std::numbers::pi_v<float> / 2.0f;
    return {0.0f, a1, a2};
}

void AppendDesTubeBlock(std::vector<std::string>& lines, const DesTube& tube) {
    auto params = std::make_unique<t_pMat>();
    params->nom = tube.name;
    params->teinte = tube.colour;
    params->f_RefPt1 = tube.refPt1;
    params->f_RefInternePt1.clear();
    const t_vect3 D = vecteur_3d(tube.from, tube.to);
    const float L = norme_3d(D);
    params->posi = tube.from;
    params->angles = DesTubeAngles(D);
    const float d = tube.halfSize;
    // Each station adds one entry to each of the six section lists, so the lists stay the same
    // length. For example, a tube from (0,0,0) to (0,0,2) gives stations at z 0 and 2.
    for (const t_vect3& station : {t_vect3{d, d, 0.0f}, t_vect3{d, d, L}}) {
        params->f_sectionsTube.ajouter(station);
        params->f_OffsetSectionsTube.Ajouter({tube.sectionOffsetX, 0.0f});
        params->f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());
        params->f_listeRefSections.emplace_back();
        params->f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
        params->f_listeRediscretiseSections.ajouter(true);
    }
    for (const auto& [name, point] : tube.inducedAnchorages) {
        params->listePoints.ajouter(point);
        params->listeNoms.push_back(name);
        params->listeCouleurs.ajouter({0, 0, 0, 0});
        params->listeCouleursDefault.ajouter(true);
    }
    t_Mat element(std::move(params));
    element.Ecrire_DansStringList(lines, "", nullptr, false, true);
}

}  // namespace tv
