#pragma once
// t_Mat, the mast, boom or tube element of the rig. It owns its parameters
// (t_pMat) and its bend curve: the tube is described straight (x and y
// across the section, z the developed length from the start) and bent along
// the curve. The mesh is built lazily: induced anchorages, sections swept
// along the bend, skin strips, neutral axis, anchorage symbols, then the
// transform into element coordinates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/courbe.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "rig/element_rig.h"
#include "rig/mast_params.h"
#include "rig/model_types.h"

class t_Mat;

// Places an anchorage of a tube on the deformed rig model attached to it.
// By default the structural model's placer (StructuralModelPlacer) does it;
// tests may install another one.
class DeformedRigPlacer {
public:
    virtual ~DeformedRigPlacer() = default;
    // True when the model gave a position and a rotation for the anchorage.
    virtual bool PlaceAnchorage(const t_Mat& p_tube, const std::string& p_nom, t_vect3& pv_point,
                                t_mat44& pv_rotation) = 0;
};
// Null restores the structural model's placer.
void SetDeformedRigPlacer(DeformedRigPlacer* p_placeur);

class t_Mat : public t_ElementRig {
public:
    explicit t_Mat(std::unique_ptr<t_pMat> p_pMat);
    ~t_Mat() override;

    std::string_view ClassName() const override { return "t_Mat"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* pElt() const override { return f_pMat.get(); }
    t_pMat& pMat() const { return *f_pMat; }
    const t_courbe* cintre() const { return f_cintre.get(); }

    void ReInitFromParams(bool p_recurse) override;
    void invalider3D() override;
    void Recalculer3D() override;
    void CalculerMaillage() override;
    t_vect3 AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                 const t_mat44& p_rotAncrage) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // ---- Structural model and mass ----
    // Adds the tube's structural entities (stations, nodes, links, sections,
    // beams, track, fluid wing, measurement points) to p_CurrentListeObj.
    bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                      t_SuiviModelFile* p_SuiviModel, t_elt3d_complexe* p_CurrentListeObj,
                                      bool p_forTrimmingPreProcess,
                                      t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport,
                                      bool p_recurse, t_liste_lignes* p_listeElemsAlreadyExported,
                                      t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
                                      t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) override;
    // Mass and centre of gravity of the beams the structural model makes of
    // the tube.
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, std::int32_t p_IncludeMode,
                                  t_elt3d_complexe* p_root, float& pv_MasseKG,
                                  t_vect3& pv_BaryCentre) override;
    // The polylines of the last structural build, in model coordinates
    // (null before any build).
    const t_polygone_3d* FSI_poly3dFaceAvantPourIQ() const { return f_FSI_poly3dFaceAvantPourIQ.get(); }
    const t_polygone_3d* FSI_poly3dFaceArrierePourIQ() const { return f_FSI_poly3dFaceArrierePourIQ.get(); }
    const t_polygone_3d* FSI_poly3dRefLinePourIQ() const { return f_FSI_poly3dRefLinePourIQ.get(); }
    const t_liste_polygone_3d& FSI_listePolysGeneratrices3DPourIQ() const {
        return f_FSI_listePolysGeneratrices3DPourIQ;
    }

    // ---- DES text, scaling, dependent reference ----
    void Ecrire_DansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                               const t_liste_lignes* p_ListeGenreNotSaved, bool p_SaveOnlyVisibleElements,
                               bool p_includeHiddenMeshes) override;
    void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
    // Scales lengths along the tube but keeps the cross-section sizes.
    void ScaleElemExceptSections(float p_facteur, t_element3D* p_elemPosFixe);
    void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                               const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                               const t_mat44& p_MatMiseEnPlaceCST,
                               std::int32_t p_modelTypeRigDeforme) override;
    void GetRefElementDependants(t_liste_lignes& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                                 t_liste_lignes* p_liste_nomElemsCorresp) override;
    void GetRefInterneElementDependants(t_liste_lignes& p_liste_refsInternes, bool p_recurse,
                                        bool p_onlyIfVisible) override;
    void SetNomRefElementDependant(std::int32_t p_index, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(std::int32_t p_index, const std::string& p_nouveauNom) override;
    // ---- Report ----
    void ExportToReport(t_liste_lignes& p_stringList, bool p_addHeader) override;

    // ---- Mapping between the straight and the bent tube ----
    // The curve parameter whose developed length from the start is p_L
    // (1/200 steps, linear inside a step); 0 for p_L <= 0, at most 1.
    float ParametreCintreDeLongueur(float p_L) const;
    // The bent image of a straight-tube point with its local rotation and
    // tangent; beyond the ends it follows the end tangents when
    // p_peutDepasserLimites, else it stays on the end points.
    t_vect3 GetImagePoint(const t_vect3& p_point, bool p_peutDepasserLimites, float p_LdevCintre,
                          float p_delta, t_mat44& p_rotationLocale, t_vect3& p_dir) const;
    // The straight-tube coordinates of an element point (bisection, at most
    // 64 steps).
    t_vect3 GetInverseImagePoint(const t_vect3& p_point3d) const;
    float GetLongueurDevCintre() const;
    t_vect3 GetLowerConCoord() const { return vect3_nul; }
    t_vect3 GetEndTubeCoord() const;

    // Points per section outline (at least 3; odd with half sections); also
    // the count of the structural sections. p_warnIfCapped: a build about to use
    // the count shows the tube's message when the points per half section
    // were capped.
    std::int32_t SectionPointCount(bool p_warnIfCapped = false) const;
    // One outline of p_Q points per station (closed, offset included),
    // appended to p_liste.
    void CalculerSectionsTube(t_liste_polygone_2d& p_liste, std::int32_t p_Q);

    const t_polygone_3d& poly3dFaceAvant();
    const t_polygone_3d& poly3dFaceArriere();
    const t_polygone_3d& poly3dRefLine();
    // The deformed rig attached to the tube (null when none), its solver
    // results, placement matrix and model type.
    t_elt3d_complexe* ListeObjRigDeforme() const { return f_ListeObjRigDeforme; }
    const t_liste_PointsAndQuats* ListePointsAndQuatsRigDeforme() const {
        return f_ListePointsAndQuatsRigDeforme;
    }
    const t_mat44& MatMiseEnPlaceCSTRigDeforme() const { return f_MatMiseEnPlaceCSTRigDeforme; }
    t_modelType ModelTypeRigDeforme() const { return f_modelTypeRigDeforme; }

    std::int32_t NbSecGlob() const { return f_NbSecGlob; }
    std::int32_t NptsPerSec() const { return f_NptsPerSec; }
    float Orientation() const { return f_Orientation; }

    t_vect3 TransformerVersRepereElement(const t_vect3& p) const;
    t_vect3 TransformerDepuisRepereElement(const t_vect3& p) const;

protected:
    t_Mat(const t_Mat& p_elt);  // copie

private:
    t_mat44 TournerRotationAncrage(const t_mat44& M) const;
    bool PositionnerSurReference();
    void RebuildBendCurve();
    void MettreAEchelleParamsTube(float p_facteur, t_element3D* p_elemPosFixe, bool p_exceptSections);
    // The connection of one end: finds or creates its anchorage.
    void SpecificConnection(bool p_bottom);
    // Cumulative developed length of the curve at the 201 steps of 1/200.
    const std::vector<double>& LengthTable() const;

    std::unique_ptr<t_pMat> f_pMat;
    std::unique_ptr<t_courbe> f_cintre;
    t_vect3 f_PLowerCon{};
    t_vect3 f_PUpperCon{};
    float f_Orientation = 0.0f;
    t_elt3d_complexe* f_ListeObjRigDeforme = nullptr;
    const t_liste_PointsAndQuats* f_ListePointsAndQuatsRigDeforme = nullptr;
    t_mat44 f_MatMiseEnPlaceCSTRigDeforme = mat44_identite;
    t_modelType f_modelTypeRigDeforme = MT_RUVURIDA;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvant;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceArriere;
    std::unique_ptr<t_polygone_3d> f_poly3dRefLine;
    std::unique_ptr<t_polygone_3d> f_FSI_poly3dFaceAvantPourIQ;
    std::unique_ptr<t_polygone_3d> f_FSI_poly3dFaceArrierePourIQ;
    std::unique_ptr<t_polygone_3d> f_FSI_poly3dRefLinePourIQ;
    t_liste_polygone_3d f_FSI_listePolysGeneratrices3DPourIQ;
    std::int32_t f_NbSecGlob = 0;
    std::int32_t f_NptsPerSec = 0;
    mutable std::vector<t_vect3> f_pointsCintre;    // C(k / 200)
    mutable std::vector<double> f_longueursCintre;  // developed length at each
};

// The geometric length law of n parts: nint(0.3 n) parts of weight 1, then
// weights 0.85, 0.85^2, ..., normalised to a sum of 1, shortest first.
t_liste_reels LoiRepartitionGeometrique(std::int32_t p_n);
