#pragma once
// t_pMat, the parameter record of a mast, boom, spreader or any other tube of
// the rig: stations with their outlines and section properties, material,
// bend curve, end connections, offered induced anchorages and the options of
// the structural-model builder. It is filled from the parameter lines of a
// DES block of kind MAT (its own keywords) and from the element's
// description line (one long positional list).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/boolean_list.h"
#include "foundation/liste_vect2.h"
#include "foundation/liste_vect3.h"
#include "foundation/text_streams.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "rig/model_types.h"
#include "scene3d/des_vocabulary.h"
#include "scene3d/element_lists.h"

class t_pMat : public t_pElt {
public:
    t_pMat();
    t_pMat(const t_pMat& p_pElt);  // copie
    t_pMat& operator=(const t_pMat&) = delete;
    ~t_pMat() override;

    std::unique_ptr<t_pElt> get_copy() const override;
    void DES_InitFromLigneDescription(std::string& p_ligne) override;
    // The base codes first, then the tube's own keywords. For the keywords
    // with groups, p_suiteSaisie true on entry means the line continues the
    // previous line of the same keyword (its stations follow on); on return
    // it tells whether the line ends with "/".
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                           bool& p_suiteSaisie) override;
    void Set_ExcludedFromTrimmingPreProcess(bool p_value) override {
        f_ExcludedFromTrimmingPreProcess = p_value;
    }
    bool Get_ExcludedFromTrimmingPreProcess() const override { return f_ExcludedFromTrimmingPreProcess; }

    // Every station's custom outline becomes its closed rectangle and is no
    // longer resampled.
    void setSquareSections();
    // One section-property record per station at the station's height.
    void SynchroniserSectionsProperties();

    // Stations: x, y half-width and half-depth, z height along the tube.
    t_liste_vect3 f_sectionsTube;
    t_liste_polygone_2d f_listePolySections;
    t_liste_lignes f_listeRefSections;
    t_liste_liste_polygone_2d f_listePolySectionsInternes;
    t_liste_Boolean f_listeRediscretiseSections;
    t_liste_vect2 f_OffsetSectionsTube;
    float f_vaCintre = 0.0f;
    float f_poCintre = 0.5f;
    std::int32_t f_typeCourbeCintre = 0;
    t_polygone_3d f_polylineCintre3d;
    float diago = 0.01f;
    // Offered anchorages: points in tube coordinates, upper-case names,
    // colours, and whether each takes the element's colour instead.
    t_liste_vect3 listePoints;
    t_liste_lignes listeNoms;
    t_liste_coul4Byte listeCouleurs;
    t_liste_Boolean listeCouleursDefault;
    bool f_SpecificLowerConnection = false;
    bool f_SpecificUpperConnection = false;
    t_vect3 f_LowerConnection{};
    t_vect3 f_UpperConnection{};
    std::string f_SpecificLowerConnectionRef;
    std::string f_SpecificUpperConnectionRef;
    std::int32_t f_StructureTranslationMode = 0;
    std::int32_t f_StructureRotationMode = 0;
    float f_StructureAttachmentTranslationStiffnessCoeff = 0.0f;
    float f_StructureAttachmentRotationStiffnessCoeff = 0.0f;
    std::int32_t f_StructureDeformationMode = 0;
    std::int32_t f_StructureTrackMode = 0;
    std::int32_t f_StructureTrackCustomGenID = -1;
    std::int32_t f_StructureBendMeasurementCurve = 0;
    std::int32_t f_StructureBendMeasurementCurveCustomGenID = -1;
    std::int32_t f_StructureIntegratedMastJackSystem = 0;
    float f_StructureMastJackSystemLoadingN = 0.0f;
    float f_StructureYoungCoeff = 1.0f;
    bool f_ExcludedFromTrimmingPreProcess = false;
    t_vect3 f_pt1{};
    std::string f_RefPt1;
    std::string f_RefInternePt1;
    bool f_UseRefOrientation = false;
    t_listeSectionProperties f_sectionsProperties;
    std::int32_t f_typeInfoSectionProperties = 0;
    float f_StructureYoungModulusGPa = 70.0f;
    float f_StructureShearModulusGPa = 25.5f;
    float f_StructurePoissonRatio = 0.34f;
    float f_StructureMassDensity = 2700.0f;
    bool f_StructureShowInitialMesh = false;
    std::int32_t f_StructureSubElemsNumber = 50;
    std::int32_t f_StructureEFBeamModel = -1;
    std::int32_t f_StructureAeroMode = -1;
    float f_StructureFluidMeshWidthFactor = 1.0f;
    bool f_StructureMergeVOI = false;
    float f_StructureFluidMeshYoungModulus = 2.0f;
    float f_StructureCalculateDragCd0 = 0.0f;
    std::int32_t f_StructureCalculateDragNGauss = 5;
    float f_StructureSailLinkMeshStretchCoef = 1.5f;
    std::int32_t f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 2;
    std::int32_t f_StructureNbPtsToDescribeHalfSection = 19;
    std::int32_t f_SectionDiscretizationMethod = 0;
    bool f_StructureUseConstantSectionBeamElements = false;
    bool f_StructureForceBeamDivisionAtUserDefinedSections = false;
    float f_StructureFluidMeshChordRatio = 1.0f;
    std::int32_t f_StructureFluidMeshAftFaceWakeMode = 0;
    std::string f_Structure_MaterialRef;
    std::string f_Structure_Material_Description;
    float f_Structure_Material_E = 0.0f;
    float f_Structure_Material_G = 0.0f;
    float f_Structure_Material_nu = 0.0f;
    float f_Structure_Material_Density = 0.0f;
    bool f_ShowNeutralAxis = false;
    bool f_ShowSkin = true;
    std::string f_IQ_System;
    std::string f_IQ_BeamReleaseStart;
    std::string f_IQ_BeamReleaseEnd;

private:
    // Next station index of each station-indexed keyword, carried across
    // continued ("/") lines.
    struct ContinuedGroups {
        std::int32_t sectionsCustom = 0;
        std::int32_t propSectionsCustom = 0;
        std::int32_t internalPoly = 0;
        std::int32_t sectionsRef = 0;
    };
    ContinuedGroups f_suiteLecture;
};

// Two counts of the description line, bounded where the mesh and the
// structure use them: a damaged line must not ask for millions of points
// per station (the field keeps the value read, and is written back as read).
inline constexpr std::int32_t k_maxHalfSectionPoints = 1000;
inline constexpr std::int32_t k_maxWingPointsPerStation = 1000;
inline constexpr char k_halfSectionPointsCappedMessage[] =
    "Warning: the tube asks for too many points per half section; only 1000 are used.";
inline constexpr char k_wingPointsCappedMessage[] =
    "Warning: the tube asks for too many planar aero-load mesh points per station; only 1000 are used.";
// Points of the tube's mesh at most (rings along the tube times outline
// points): long outlines get fewer rings, so that a line asking for many
// beam elements and many points per section still meshes quickly. Real
// tubes stay far below (500 rings of 37 points).
inline constexpr std::int32_t k_maxTubeMeshPoints = 200000;
// f_StructureNbPtsToDescribeHalfSection, at most k_maxHalfSectionPoints
// (pv_plafonne tells whether it was more).
std::int32_t HalfSectionPointsUsed(const t_pMat& p_mat, bool& pv_plafonne);
// f_StructurePlanarMeshForAeroLoadHorizontalDefinition with its magnitude at
// most k_maxWingPointsPerStation, its sign kept (a negative value asks for
// points along the section contour).
std::int32_t WingDefinitionUsed(const t_pMat& p_mat, bool& pv_plafonne);

// Makes a free text safe inside a DES value list: "=", "," and ";" become
// "_", "(" and "[" become "{", ")" and "]" become "}".
void NettoyerTexteDES(std::string& p_texte);
