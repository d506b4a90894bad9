#pragma once
// The object that accompanies one structural-model build: the root of the
// entity tree, the sequential index counters of every entity kind, the
// options of the target solver and of the sail and fluid meshes, the work
// lists the scene elements fill, and the sail and wing records. Also the
// small text and number routines the entity classes share.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/text_streams.h"
#include "foundation/value_types.h"
#include "rig/model_types.h"
#include "rig/structural_entities.h"

// ---------------------------------------------------------------------------
// Sail and wing records

class t_SuiviModelSail {
public:
    std::string f_LuffTrack, f_ClewTrack, f_LeechTrack, f_HeadTrack, f_FootTrack;
    t_element3D* f_SailObject = nullptr;
    std::int32_t f_SailMode = 0;
    std::int32_t f_SailFluidMeshDensityMode = -1;
    float f_SailMeshSizeCoef = -1.0f;
    float f_SailEdgeCnxStiffness = -1.0f;
    t_vect8 f_SailEdgeCnxMargins{};
    std::vector<t_vect3> f_ListeSlidesGuindant, f_ListeSlidesTetiere, f_ListeSlidesBordure,
        f_ListeSlidesChute;
    // Nodes along the edges; the lists do not own them.
    t_CST_listeObject f_ListePTSPTDGuindant{Ownership::References};
    t_CST_listeObject f_ListePTSPTDChute{Ownership::References};
    t_CST_listeObject f_ListePTSPTDBordure{Ownership::References};
    t_CST_listeObject f_ListePTSPTDTetiere{Ownership::References};
    std::int32_t f_RigAndSailsIQIndex = 0;
    std::int32_t f_idRis = -1;
};

class t_SuiviModelWing {
public:
    std::string f_nomSuivi;
    std::int32_t f_WingMode = -1;
    std::int32_t f_WingFluidMeshDensityMode = -1;
};

// A list owning its records.
template <class T>
class t_SuiviModelRecordList {
public:
    int Count() const { return static_cast<int>(f_items.size()); }
    int ajouter(std::unique_ptr<T> p_element) {
        f_items.push_back(std::move(p_element));
        return Count() - 1;
    }
    T* get_element(int p_indice) const {
        return p_indice >= 0 && p_indice < Count() ? f_items[static_cast<std::size_t>(p_indice)].get()
                                                   : nullptr;
    }
    void supprimerElement(int p_indice) {
        if (p_indice >= 0 && p_indice < Count()) f_items.erase(f_items.begin() + p_indice);
    }
    void vider() {
        while (!f_items.empty()) f_items.pop_back();
    }

protected:
    std::vector<std::unique_ptr<T>> f_items;
};

class t_SuiviModelSailList : public t_SuiviModelRecordList<t_SuiviModelSail> {
public:
    int GetIndiceVoile(const t_element3D* p_sail) const;
    t_SuiviModelSail* GetSailInfoFromSailID(int p_SailID) const { return get_element(p_SailID); }
    t_SuiviModelSail* GetSailInfoFromStringIdent(std::string_view p_refSail) const;
    int GetIndiceVoileFromStringIdent(std::string_view p_refSail) const;
    std::string GetLuffTrack(const t_element3D* p_sail) const;
    std::string GetClewTrack(const t_element3D* p_sail) const;
    std::string GetHeadTrack(const t_element3D* p_sail) const;
    std::string GetFootTrack(const t_element3D* p_sail) const;
    std::string GetLeechTrack(const t_element3D* p_sail) const;
    t_vect8 GetSailEdgeCnxMargins(const t_element3D* p_sail) const;
    float GetSailMeshSizeCoef(const t_element3D* p_sail) const;
    float GetSailEdgeCnxStiffness(const t_element3D* p_sail) const;
    std::int32_t GetSailMode(const t_element3D* p_sail) const;
    // Luff, leech, head or foot track (not the clew's) equal to the name.
    bool IsSailAttachedToTrack(std::string_view p_elemTrackName) const;

private:
    const t_SuiviModelSail* Record(const t_element3D* p_sail) const;
};

class t_SuiviModelWingList : public t_SuiviModelRecordList<t_SuiviModelWing> {};

// ---------------------------------------------------------------------------
// The build tracker

class t_SuiviModelFile {
public:
    t_SuiviModelFile(t_modelType p_modelType, std::int32_t p_FSIVersion, bool p_invertTack);
    ~t_SuiviModelFile();
    t_SuiviModelFile(const t_SuiviModelFile&) = delete;
    t_SuiviModelFile& operator=(const t_SuiviModelFile&) = delete;

    void CleanListeVOI() { f_listeVOI.clear(); }
    // Every sail entity of the tree, in tree order.
    void FillListeVOI();
    // The highest rig point of the tree, stored in f_HauteurPtLePlusHautDuRig.
    void CalculerHauteurPtLePlusHautDuRig();
    // One line per cable too short for its radius or without a cable
    // property (CR LF between lines); empty when nothing is found. Runs for
    // RUVURIDA only with f_ExportTFLWithRealRadiusForRUDA.
    std::string CheckLongueurCables();
    // One line per cloth whose stiffness matrix is not symmetric or valid.
    std::string CheckSymetrieEtValiditeTissus();

    // Every entry equal to p_old in the work lists and the sail records'
    // node lists becomes p_new (a node merged away).
    void ReplaceNode(const t_element3D* p_old, t_element3D* p_new);

    // ---- Sail attachment for the solver IQ ----
    // The sail records whose sail element's identifier occurs in the merged
    // name of the node's reference or rotation node; true when any.
    bool IQ_IsPTDConnectedToSail(const t_CST_PTD* p_CST_PTD, t_liste_indice& p_listeIdVoiles) const;
    // The node's sail system, else the first sail record whose identifier
    // occurs in its merged name, else the first line of the list occurring
    // in it; -1 when none (or the name is empty).
    std::int32_t IQ_IsPtConnectedToSailOrInSailSystem(
        const t_element3D* p_node, const t_liste_lignes& p_SailsSectionsFichierCalculate) const;
    // The sail systems of a cable and of its nodes; when several and a line
    // of the list occurs in the cable's name, that line's index alone.
    bool IQ_IsSFTConnectedToSail(const t_CST_SFT* p_CST_SFT, t_liste_indice* p_listeIdVoiles,
                                 const t_liste_lignes& p_SailsSectionsFichierCalculate) const;
    // Empties the tree and the work lists and gives every option its
    // initial value (model type, solver version, placement, version text,
    // work folder and rig height are kept).
    void RAZSuiviCST();
    void RAZSuiviCST_IndicesElems();

    std::int32_t IncrementeEtRetourneIndexPTS(std::int32_t p_indexIni);
    std::int32_t IncrementeEtRetourneIndexPRL() { return ++f_PRLIndex; }
    std::int32_t IncrementeEtRetourneIndexPRLBattenIQ() { return ++f_PRLBattenIQIndex; }
    std::int32_t IncrementeEtRetourneIndexSCM() { return ++f_SCMIndex; }
    std::int32_t IncrementeEtRetourneIndexSensor() { return ++f_SensorIndex; }
    std::int32_t IncrementeEtRetourneIndexWindage() { return ++f_WindageIndex; }
    std::int32_t IncrementeEtRetourneIndexSFT() { return ++f_SFTIndex; }
    std::int32_t IncrementeEtRetourneIndexTFL() { return ++f_TFLIndex; }
    std::int32_t IncrementeEtRetourneIndexT3L() { return ++f_T3LIndex; }
    std::int32_t IncrementeEtRetourneIndexTIS() { return ++f_TISIndex; }
    std::int32_t IncrementeEtRetourneIndexRLS() { return ++f_RLSIndex; }
    std::int32_t IncrementeEtRetourneIndexGLD() { return ++f_GLDIndex; }
    std::int32_t IncrementeEtRetourneIndexLSN() { return ++f_LSNIndex; }
    std::int32_t IncrementeEtRetourneIndexFollowerNode() { return ++f_FollowerNodeIndex; }
    std::int32_t IncrementeEtRetourneIndexLSQ() { return ++f_LSQIndex; }
    std::int32_t IncrementeEtRetourneIndexBXZ() { return ++f_BXZIndex; }
    std::int32_t IncrementeEtRetourneIndexVOI() { return ++f_VOIIndex; }
    std::int32_t IncrementeEtRetourneIndexFFB() { return ++f_FFBIndex; }
    std::int32_t IncrementeEtRetourneIndexFFF() { return ++f_FFFIndex; }
    std::int32_t IncrementeEtRetourneIndexFRF() { return ++f_FRFIndex; }
    std::int32_t IncrementeEtRetourneEIDIndex() { return ++f_EIDIndex; }
    std::int32_t IncrementeEtRetourneElementIndex() { return ++f_elementIndex; }
    std::int32_t IncrementeEtRetourneGIDIndex() { return ++f_GIDIndex; }
    std::int32_t IncrementeEtRetourneMIDIndex() { return ++f_MIDIndex; }
    std::int32_t IncrementeEtRetournePhysicalIndex() { return ++f_physicalIndex; }
    std::int32_t IncrementeEtRetournePIDIndex() { return ++f_PIDIndex; }
    std::int32_t IncrementeEtRetourneIQRigidLinkIndex() { return ++f_IQRigidLinkIndex; }
    std::int32_t IncrementeEtRetourneIQRigidCraneIndex() { return ++f_IQRigidCraneIndex; }
    std::int32_t IncrementeEtRetourneIQContactLineToPolylineIndex() {
        return ++f_IQContactLineToPolylineIndex;
    }
    std::int32_t IncrementeEtRetourneIQContactSegmentIndex() { return ++f_IQContactSegmentIndex; }
    std::int32_t IncrementeEtRetourneIQRigidBodyIndex() { return ++f_IQRigidBodyIndex; }
    std::int32_t IncrementeEtRetourneBCONPIndex() { return ++f_BCONPIndex; }
    std::int32_t IncrementeEtRetourneBLSEGIndex() { return ++f_BLSEGIndex; }
    std::int32_t IncrementeEtRetourneSectionPropIndex() { return ++f_sectionPropIndex; }

    std::int32_t f_PTSIndex = 0, f_SCMIndex = 0, f_PRLIndex = 0, f_PRLBattenIQIndex = 0, f_WindageIndex = 0,
                 f_SensorIndex = 0, f_SFTIndex = 0, f_TFLIndex = 0, f_T3LIndex = 0, f_TISIndex = 0,
                 f_RLSIndex = 0, f_GLDIndex = 0, f_VOIIndex = 0, f_FFBIndex = 0, f_FFFIndex = 0,
                 f_FRFIndex = 0, f_LSNIndex = 0, f_LSQIndex = 0, f_BXZIndex = 0, f_FollowerNodeIndex = 0,
                 f_GIDIndex = 0, f_EIDIndex = 0, f_MIDIndex = 0, f_PIDIndex = 0, f_BLSEGIndex = 0,
                 f_BCONPIndex = 0, f_sectionPropIndex = 0, f_elementIndex = 0, f_physicalIndex = 0,
                 f_IQRigidLinkIndex = 0, f_IQRigidCraneIndex = 0, f_IQRigidBodyIndex = 0,
                 f_IQContactSegmentIndex = 0, f_IQContactLineToPolylineIndex = 0;
    bool f_IsStringSailUsed = false;
    t_modelType f_modelType;
    std::int32_t f_FSIVersion;
    std::string f_FSIRelease;
    bool f_debug_IQ = false;
    t_mat44 f_MatMiseEnPlaceCST;
    t_CST_listeObject f_listeObjRoot;
    std::vector<t_CST_VOI*> f_listeVOI;
    std::vector<std::int32_t> f_listeIndicePTS;
    t_liste_lignes f_listeNomPTS;
    std::string f_SuiviModelTitle;
    std::string f_SuiviModelVersion = "V7.1";
    t_liste_lignes f_SuiviModelComments;
    std::string f_TempFolder;
    float f_SailMeshSizeCoef = 1.0f;
    float f_SailEdgeCnxStiffness = -1.0f;
    double f_MaxLSNStiffness = 1e11;
    std::int32_t f_FlowCalculationAccuracyMode = 1;
    bool f_AeroUseMirrorEffect = true;
    bool f_AeroSwapLuffLeechWakeCond = false;
    std::int32_t f_FLowModelAccuracyMode = 1;
    bool f_UtilisePTDPourSectionsMatTresRaides = false;
    bool f_ExportTFLWithRealRadiusForRUDA = false;
    bool f_ConnectLeechNodesToBattenTracksForIQ = false, f_SimulateSeamWidthWithCablesForIQ = false,
         f_IncludeLeechNodeForBattenBeamsForIQ = false, f_DoubleSkinMainForIQ = false,
         f_ExportFibersInsteadOfFiberPassesForIQ = false, f_TWDesignInStbdTack = false;
    bool f_UseRMFile = false;
    float f_HauteurPtLePlusHautDuRig = 0.0f;
    std::int32_t f_SailMeshMethod = 0;
    bool f_SailMeshAdjustDensity = false, f_SailMeshIncreasedDensityNearBattensExt = false,
         f_SailMeshIncreasedDensityNearTelltales = false;
    std::int32_t f_MinNbPtPerBatten = 3;
    bool f_UseAlternativeBattenModel = false;
    bool f_UseQuadElems = false;
    bool f_NonLinearFabric = true;
    bool f_SplitMeshOnPatchOutline = false;
    bool f_SameDensityForInternalNodesAndEdgeNodes = false;
    t_SuiviModelSailList f_SailsInfos;
    t_SuiviModelWingList f_WingsInfos;
    float f_BoatLengthFeet = 28.0f;
    float f_CLRHeight = 0, f_BoatHeelRotationCenterHeight = 0, f_BoatHeelRotationCenterLateralPos = 0;
    std::string f_FilenameRootSuiviModel;
    std::int32_t f_indexDebutObjetsVoileDansListe = 0, f_indexDebutObjetsExclusTrimmingPreProcess = 0;
    t_CST_listeObject f_ListeObjAEcrireALaFin{Ownership::References};
    t_liste_lignes f_listeIdentTubesDeformables, f_stringlistMechPropertiesTrimmingProcess,
        f_listeElemsAlreadyExported, f_listeFichiersAssociesCST, f_stringListFluidWindagePart;
    std::vector<t_element3D*> f_listePTSPTD_BattenStartPos;
    t_liste_lignes f_listePTSPTD_BattenStartPosIdent;
    // Per sail, the batten records (owned).
    std::vector<std::vector<std::unique_ptr<t_element3D>>> f_listePTSPTD_Battens_ParVoile;
    std::vector<t_element3D*> f_listePTSPTD_FullBattenStartOffset_Luff,
        f_listePTSPTD_FullBattenStartOffset_Head, f_listePTSPTD_FullBattenStartOffset_Leech,
        f_listePTSPTD_FullBattenStartOffset_Foot;
    t_CST_listeObject f_IQ_listePTSPTD_LuffSpline1Points{Ownership::References};
    t_CST_listeObject f_IQ_listePTSPTD_LuffSpline2Points{Ownership::References};
    t_CST_listeObject f_IQ_listePTSPTD_InTheMastPoints{Ownership::References};
    float f_IQ_HalfWidthMast = 0.0f;
    bool f_IQ_saveBeamSectionsInCalculate = false;
    bool f_EF_Autowake = true;
    bool f_EF_RobustWake = false, f_EF_LEAnalysis = false;
};

// The sail-system index of a node, cable or rail; -1 for anything else.
std::int32_t GetISailSystem(const t_element3D* p_element);
// Sets it on a node, cable or rail; false (nothing set) for anything else.
bool SetISailSystem(t_element3D* p_element, std::int32_t p_value);
// The node a tube's reference point is attached to: by the reference name
// and the internal reference name (for the solver IQ a node at the origin
// gives its reference node); null without a reference name.
t_CST_PT* RecherchePointAttacheTube(t_SuiviModelFile& p_tracker, t_element3D* p_element,
                                    const std::string& p_refName, const std::string& p_internalRefName);

// Fluid-mesh density of an accuracy mode.
void GetNxNyMaillageFluide(std::int32_t p_mode, std::int32_t& pv_Nx, std::int32_t& pv_Ny);
// Structural name of an entity for a solver.
std::string ConstruireNomCST(std::string_view p_ident, std::string_view p_suffix, t_modelType p_modelType);
std::string ConcatenerAvecCommentaire(std::string_view p_a, std::string_view p_b);
// The non-empty lines: one stays bare, several are each quoted and joined by a space.
std::string ConcatenerNomsCSTEntreGuillemets(const t_liste_lignes& p_liste);
int IndicePremiereLigneContenueDansTexte(std::string_view p_texte, const t_liste_lignes& p_liste);
void FillListePrefixesVoilesIQ(t_liste_lignes& p_liste, bool p_doubleSkin);
// One token of the line (consumed); the value is stored only when the whole
// token reads as a decimal number with "." as separator.
void LireSingleDepuisLigne(std::string& p_ligne, float& pv_value);
void LireDoubleDepuisLigne(std::string& p_ligne, double& pv_value);
// A value as fixed decimals, with more digits only when the fixed text
// would not read back the same value.
std::string FormatCSTValue(double p_value, int p_decimals, bool p_simple);
