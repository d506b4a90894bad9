// The structural-model build of a tube: eligibility, outline size and
// frames, then the steps in order (stations, nodes, anchorages, sections
// and beams, rigid body or releases, track, fluid wing, measurement points).

#include "rig/tube_structure.h"

#include <algorithm>
#include <cmath>

#include "foundation/mat44.h"
#include "foundation/text_helpers.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"

// The builder keeps references to the tube, the tracker and the target list, so all three must
// outlive it; only the placement matrix p_D is held by value.
TubeStructureBuilder::TubeStructureBuilder(t_Mat& p_tube, t_SuiviModelFile& p_tracker,
                                           t_CST_listeObject& p_liste, const t_mat44& p_D,
                                           t_elt3d_complexe* p_resultDockTune)
    : f_tube(p_tube),
      f_tracker(p_tracker),
      f_list(p_liste),
      f_resultDockTune(p_resultDockTune),
      f_mt(p_tracker.f_modelType),
      f_ident(p_tube.identificateur()),
      f_D(p_D) {
    const t_pMat& p = p_tube.pMat();
    f_e = p_tube.SectionPointCount();
    // The middle outline index rounds (e - 1) / 2 to the nearest integer, so e = 37 gives 18.
    const auto middle = static_cast<std::int32_t>(std::nearbyint((f_e - 1) / 2.0));
    // Discretization methods 4 and 5 put f_F at the middle index and f_A at 0; every other method
    // swaps the two.
    if (p.f_SectionDiscretizationMethod == 4 || p.f_SectionDiscretizationMethod == 5) {
        f_F = middle;
        f_A = 0;
    } else {
        f_F = 0;
        f_A = middle;
    }
    // The custom track generator id is 1-based, so 0 leaves f_C at -1.
    f_C = p.f_StructureTrackCustomGenID - 1;
    t_liste_lignes prefixes;
    FillListePrefixesVoilesIQ(prefixes, p_tracker.f_DoubleSkinMainForIQ);
    // f_iSailSystem is the position of the tube's IQ system among the sail-system prefixes, or -1
    // when it is not listed.
    const auto it = std::find(prefixes.begin(), prefixes.end(), p.f_IQ_System);
    f_iSailSystem = it == prefixes.end() ? -1 : static_cast<std::int32_t>(it - prefixes.begin());
}

// Each step reads what the earlier ones filled. Stations come before their geometry, which comes
// before the nodes. The wing needs f_st, f_nodes and f_rotations, so it must run after
// ConstruireNoeudsTube.
void TubeStructureBuilder::Build() {
    ConstruireStationsTube();
    ComputeStationGeometry();
    // Like every entity built here, the null entity carries the tube's identifier as its source.
    auto* nullEntity = new t_CST_NUL();
    nullEntity->source = f_ident;
    AddEntity(nullEntity);
    ConstruireNoeudsTube();
    // Outside IQ, the induced anchorages come before the beams and receive the dock-tune result
    // list. In IQ they come after the beams, with no such list.
    if (f_mt != MT_IQ) AjouterAncragesInduitsTube(f_resultDockTune);
    AjouterPoutresTube();
    if (f_mt == MT_IQ) {
        // The rigid body gathers the anchorage nodes, so they come first.
        AjouterRelachementsIQ();
        AjouterAncragesInduitsTube(nullptr);
        AddIQRigidBody();
    }
    AjouterRailTube();
    AjouterAileTube();
    AjouterPointsMesureCintre();
}

bool t_Mat::CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                         t_SuiviModelFile* p_SuiviModel, t_elt3d_complexe* p_CurrentListeObj,
                                         bool p_forTrimmingPreProcess,
                                         t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport,
                                         bool p_recurse, t_liste_lignes* p_listeElemsAlreadyExported,
                                         t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
                                         t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    // The cast is checked only after the base class has run, so a list that is not structural
    // still lets the base class do its work before false is returned.
    auto* structuralList = dynamic_cast<t_CST_listeObject*>(p_CurrentListeObj);
    // A tube whose identifier is already in the exported list is skipped, so it is never built
    // twice.
    if (p_listeElemsAlreadyExported != nullptr &&
        std::find(p_listeElemsAlreadyExported->begin(), p_listeElemsAlreadyExported->end(),
                  identificateur()) != p_listeElemsAlreadyExported->end())
        return false;
    // In an IQ model, a tube whose IQ system is "Undefined" builds nothing.
    if (p_SuiviModel != nullptr && p_SuiviModel->f_modelType == MT_IQ && f_pMat->f_IQ_System == "Undefined")
        return false;
    if (!t_element3D::CompleterListeElementCSTFile(
            p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
            p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
            p_singleElemToExport, p_ListeObjResultDockTune, p_ForIQ))
        return false;
    // Without a tracker or a structural list nothing can be built.
    if (p_SuiviModel == nullptr || structuralList == nullptr) return false;
    // A capped half-section count is shown once per build: by the mesh when
    // it is built here, else here.
    const bool meshedBefore = maillage_Ok();
    Recalculer3DSiNecessaire();
    if (meshedBefore) (void)SectionPointCount(true);
    t_mat44 D;
    // D combines the tracker's structural placement matrix with the element's frame in p_repere,
    // giving model coordinates for every station.
    mat44_multiplier(p_SuiviModel->f_MatMiseEnPlaceCST, RepereElement(p_repere), D);
    TubeStructureBuilder builder(*this, *p_SuiviModel, *structuralList, D, p_ListeObjResultDockTune);
    builder.Build();
    // The tube's polylines in model coordinates, rebuilt on every build.
    f_FSI_poly3dFaceAvantPourIQ = std::make_unique<t_polygone_3d>();
    f_FSI_poly3dFaceArrierePourIQ = std::make_unique<t_polygone_3d>();
    f_FSI_poly3dRefLinePourIQ = std::make_unique<t_polygone_3d>();
    f_FSI_listePolysGeneratrices3DPourIQ.vider();
    const auto& st = builder.Stations();
    // Each of the three polylines gets one point per station, in station order.
    for (const StationGeometry& g : st) {
        f_FSI_poly3dFaceAvantPourIQ->ajouter(g.front);
        f_FSI_poly3dFaceArrierePourIQ->ajouter(g.back);
        f_FSI_poly3dRefLinePourIQ->ajouter(g.Pbent);
    }
    // The generator count comes from the first station, which holds e outline points plus P. With
    // e = 37 this gives 38 polylines of one point per station. A station with fewer generators is
    // skipped at that index, and no stations leave only the three empty polylines.
    const std::size_t generatorCount = st.empty() ? 0 : st.front().generatrices.size();
    for (std::size_t k = 0; k < generatorCount; ++k) {
        auto poly = std::make_unique<t_polygone_3d>();
        for (const StationGeometry& g : st)
            if (k < g.generatrices.size()) poly->ajouter(g.generatrices[k]);
        f_FSI_listePolysGeneratrices3DPourIQ.ajouter(std::move(poly));
    }
    return true;
}
