// The structural-model build tracker, the sail and wing records, and the
// shared name and number routines.

#include "rig/structural_tracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "foundation/line_tokens.h"
#include "foundation/list_text_output.h"
#include "foundation/text_helpers.h"

namespace {

// Parses one token from the line as a number of type T; the '+' is skipped because from_chars does
// not accept a leading plus. Fixed and exponent forms both pass ("+2.5" and "1e3"). Trailing
// characters ("2.5x"), overflow or a non-finite result answer false and leave pv_value unchanged.
template <class T>
bool ReadNumber(std::string& p_ligne, T& pv_value) {
    const std::string token = extraire_jeton_alphanumerique(p_ligne);
    if (token.empty()) return false;
    T v{};
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Only decimal numbers: "nan" and "inf" are not values of a property.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    pv_value = v;
    return true;
}

}  // namespace

// ---- Records ----

const t_SuiviModelSail* t_SuiviModelSailList::Record(const t_element3D* p_sail) const {
    // Null when no record tracks this sail object.
    const int i = GetIndiceVoile(p_sail);
    return i < 0 ? nullptr : f_items[static_cast<std::size_t>(i)].get();
}

// Linear search comparing sail object pointers; the first matching record wins.
int t_SuiviModelSailList::GetIndiceVoile(const t_element3D* p_sail) const {
    for (int i = 0; i < Count(); ++i)
        if (f_items[static_cast<std::size_t>(i)]->f_SailObject == p_sail) return i;
    return -1;
}

// Compares identifiers ignoring case and skips records whose sail object is null; answers the
// first match or -1.
int t_SuiviModelSailList::GetIndiceVoileFromStringIdent(std::string_view p_refSail) const {
    for (int i = 0; i < Count(); ++i) {
        const t_element3D* s = f_items[static_cast<std::size_t>(i)]->f_SailObject;
        if (s != nullptr && tv::SameTextIgnoringCase(s->identificateur(), p_refSail)) return i;
    }
    return -1;
}

// The index from the case-insensitive search goes straight to get_element, and is -1 when no sail
// matches.
t_SuiviModelSail* t_SuiviModelSailList::GetSailInfoFromStringIdent(std::string_view p_refSail) const {
    return get_element(GetIndiceVoileFromStringIdent(p_refSail));
}

// The getters below answer fixed defaults for an untracked sail: an empty track name, a zero
// t_vect8, -1 for the mesh coefficient and the stiffness, and 0 for the mode.
std::string t_SuiviModelSailList::GetLuffTrack(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_LuffTrack : std::string();
}
std::string t_SuiviModelSailList::GetClewTrack(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_ClewTrack : std::string();
}
std::string t_SuiviModelSailList::GetHeadTrack(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_HeadTrack : std::string();
}
std::string t_SuiviModelSailList::GetFootTrack(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_FootTrack : std::string();
}
std::string t_SuiviModelSailList::GetLeechTrack(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_LeechTrack : std::string();
}
t_vect8 t_SuiviModelSailList::GetSailEdgeCnxMargins(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_SailEdgeCnxMargins : t_vect8{};
}
float t_SuiviModelSailList::GetSailMeshSizeCoef(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_SailMeshSizeCoef : -1.0f;
}
float t_SuiviModelSailList::GetSailEdgeCnxStiffness(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_SailEdgeCnxStiffness : -1.0f;
}
std::int32_t t_SuiviModelSailList::GetSailMode(const t_element3D* p_sail) const {
    const auto* r = Record(p_sail);
    return r ? r->f_SailMode : 0;
}

// True as soon as any record names the track, ignoring case, as its luff, leech, head or foot
// track.
bool t_SuiviModelSailList::IsSailAttachedToTrack(std::string_view p_elemTrackName) const {
    return std::any_of(f_items.begin(), f_items.end(), [&](const auto& r) {
        return tv::SameTextIgnoringCase(r->f_LuffTrack, p_elemTrackName) ||
               tv::SameTextIgnoringCase(r->f_LeechTrack, p_elemTrackName) ||
               tv::SameTextIgnoringCase(r->f_HeadTrack, p_elemTrackName) ||
               tv::SameTextIgnoringCase(r->f_FootTrack, p_elemTrackName);
    });
}

// ---- Tracker ----

t_SuiviModelFile::t_SuiviModelFile(t_modelType p_modelType, std::int32_t p_FSIVersion, bool p_invertTack)
    : f_modelType(p_modelType),
      f_FSIVersion(p_FSIVersion),
      f_MatMiseEnPlaceCST(MatriceMiseEnPlaceCST(p_modelType, p_invertTack)) {
    // The root is its own top list, so walking up topliste from the root ends on the root.
    f_listeObjRoot.nomCST = "***ROOT***";
    f_listeObjRoot.topliste = &f_listeObjRoot;
    // Running the full reset here makes a new tracker start in the same state as one reset by
    // RAZSuiviCST later; f_modelType is already set, which the index reset needs.
    RAZSuiviCST();
}

t_SuiviModelFile::~t_SuiviModelFile() {
    // The lists that only refer to entities forget them before the tree goes.
    f_ListeObjAEcrireALaFin.viderSansDetruire();
    f_IQ_listePTSPTD_LuffSpline1Points.viderSansDetruire();
    f_IQ_listePTSPTD_LuffSpline2Points.viderSansDetruire();
    f_IQ_listePTSPTD_InTheMastPoints.viderSansDetruire();
    f_SailsInfos.vider();
}

// Most counters start at -1, so a pre-increment such as IncrementeEtRetourneIndexPTS makes the
// first index 0. The six in the second loop start at 0 instead.
void t_SuiviModelFile::RAZSuiviCST_IndicesElems() {
    for (std::int32_t* c : {&f_PTSIndex,
                            &f_SCMIndex,
                            &f_PRLIndex,
                            &f_PRLBattenIQIndex,
                            &f_WindageIndex,
                            &f_SensorIndex,
                            &f_SFTIndex,
                            &f_TFLIndex,
                            &f_T3LIndex,
                            &f_TISIndex,
                            &f_GLDIndex,
                            &f_FFBIndex,
                            &f_FFFIndex,
                            &f_FRFIndex,
                            &f_LSNIndex,
                            &f_LSQIndex,
                            &f_BXZIndex,
                            &f_sectionPropIndex,
                            &f_elementIndex,
                            &f_physicalIndex,
                            &f_IQRigidLinkIndex,
                            &f_IQRigidCraneIndex,
                            &f_IQRigidBodyIndex,
                            &f_IQContactSegmentIndex,
                            &f_IQContactLineToPolylineIndex})
        *c = -1;
    for (std::int32_t* c :
         {&f_FollowerNodeIndex, &f_EIDIndex, &f_MIDIndex, &f_PIDIndex, &f_BLSEGIndex, &f_BCONPIndex})
        *c = 0;
    // The RLS and VOI counters swap start values with the model type: for IQ, RLS starts at 0 and
    // VOI at -1; for every other type it is the reverse.
    f_RLSIndex = f_modelType == MT_IQ ? 0 : -1;
    f_VOIIndex = f_modelType == MT_IQ ? -1 : 0;
}

void t_SuiviModelFile::RAZSuiviCST() {
    // As in the destructor, the lists that only refer to entities are emptied without destroying
    // before the root tree is emptied.
    f_ListeObjAEcrireALaFin.viderSansDetruire();
    f_IQ_listePTSPTD_LuffSpline1Points.viderSansDetruire();
    f_IQ_listePTSPTD_LuffSpline2Points.viderSansDetruire();
    f_IQ_listePTSPTD_InTheMastPoints.viderSansDetruire();
    f_SailsInfos.vider();
    f_WingsInfos.vider();
    f_listePTSPTD_BattenStartPos.clear();
    f_listePTSPTD_FullBattenStartOffset_Luff.clear();
    f_listePTSPTD_FullBattenStartOffset_Head.clear();
    f_listePTSPTD_FullBattenStartOffset_Leech.clear();
    f_listePTSPTD_FullBattenStartOffset_Foot.clear();
    f_listeVOI.clear();
    f_listeObjRoot.vider();
    RAZSuiviCST_IndicesElems();
    f_IsStringSailUsed = false;
    f_debug_IQ = false;
    f_listeIndicePTS.clear();
    f_listeNomPTS.clear();
    f_SuiviModelTitle.clear();
    f_SuiviModelComments.clear();
    f_SailMeshSizeCoef = 1.0f;
    f_SailEdgeCnxStiffness = -1.0f;
    f_MaxLSNStiffness = 1e11;
    f_FlowCalculationAccuracyMode = 1;
    f_AeroUseMirrorEffect = true;
    f_AeroSwapLuffLeechWakeCond = false;
    f_FLowModelAccuracyMode = 1;
    f_UtilisePTDPourSectionsMatTresRaides = false;
    f_ExportTFLWithRealRadiusForRUDA = false;
    f_ConnectLeechNodesToBattenTracksForIQ = f_SimulateSeamWidthWithCablesForIQ = false;
    f_IncludeLeechNodeForBattenBeamsForIQ = f_DoubleSkinMainForIQ = false;
    f_ExportFibersInsteadOfFiberPassesForIQ = f_TWDesignInStbdTack = false;
    f_UseRMFile = false;
    f_SailMeshMethod = 0;
    f_SailMeshAdjustDensity = f_SailMeshIncreasedDensityNearBattensExt = false;
    f_SailMeshIncreasedDensityNearTelltales = false;
    f_MinNbPtPerBatten = 3;
    f_UseAlternativeBattenModel = false;
    f_UseQuadElems = false;
    f_NonLinearFabric = true;
    f_SplitMeshOnPatchOutline = false;
    f_SameDensityForInternalNodesAndEdgeNodes = false;
    f_BoatLengthFeet = 28.0f;
    f_CLRHeight = f_BoatHeelRotationCenterHeight = f_BoatHeelRotationCenterLateralPos = 0.0f;
    f_FilenameRootSuiviModel.clear();
    f_indexDebutObjetsVoileDansListe = f_indexDebutObjetsExclusTrimmingPreProcess = 0;
    f_listeIdentTubesDeformables.clear();
    f_stringlistMechPropertiesTrimmingProcess.clear();
    f_listeElemsAlreadyExported.clear();
    f_listeFichiersAssociesCST.clear();
    f_stringListFluidWindagePart.clear();
    f_listePTSPTD_BattenStartPosIdent.clear();
    f_listePTSPTD_Battens_ParVoile.clear();
    f_IQ_HalfWidthMast = 0.0f;
    f_IQ_saveBeamSectionsInCalculate = false;
    f_EF_Autowake = true;
    f_EF_RobustWake = f_EF_LEAnalysis = false;
}

// Increments first, then jumps up to p_indexIni when below it; a negative p_indexIni is ignored.
// For example, index 4 with p_indexIni 10 gives 10, with 3 gives 5, and right after a reset gives
// 0.
std::int32_t t_SuiviModelFile::IncrementeEtRetourneIndexPTS(std::int32_t p_indexIni) {
    ++f_PTSIndex;
    if (f_PTSIndex < p_indexIni && p_indexIni >= 0) f_PTSIndex = p_indexIni;
    return f_PTSIndex;
}

// ---- Routines ----

void GetNxNyMaillageFluide(std::int32_t p_mode, std::int32_t& pv_Nx, std::int32_t& pv_Ny) {
    // Fluid mesh size per mode: 0 gives 12 x 18, 2 gives 10 x 16, 3 gives 15 x 25, and 1 or any
    // other value gives 11 x 17.
    switch (p_mode) {
        case 0:
            pv_Nx = 12;
            pv_Ny = 18;
            break;
        case 2:
            pv_Nx = 10;
            pv_Ny = 16;
            break;
        case 3:
            pv_Nx = 15;
            pv_Ny = 25;
            break;
        default:
            pv_Nx = 11;
            pv_Ny = 17;
            break;
    }
}

// Ident "mast" with suffix "top" gives "MAST - TOP" for RUVURIDA and EF, "" for NASTRAN, and
// "mast|top" for IQ. For IQ an empty suffix gives "mast" alone. The final line covers values
// outside the switch and keeps the original case.
std::string ConstruireNomCST(std::string_view p_ident, std::string_view p_suffix, t_modelType p_modelType) {
    switch (p_modelType) {
        case MT_RUVURIDA:
        case MT_EF:
            return tv::UpperAscii(p_ident) + " - " + tv::UpperAscii(p_suffix);
        case MT_NASTRAN:
            return std::string();
        case MT_IQ:
            return p_suffix.empty() ? std::string(p_ident)
                                    : std::string(p_ident) + "|" + std::string(p_suffix);
    }
    return std::string(p_ident) + " - " + std::string(p_suffix);
}

std::string ConcatenerAvecCommentaire(std::string_view p_a, std::string_view p_b) {
    return std::string(p_a) + " // " + std::string(p_b);
}

// Empty lines are dropped. A single remaining line comes back bare; otherwise each line is quoted
// and the lines are joined by spaces, so {"a", "", "b c"} gives "a" and "b c" each in quotes with
// one space between. No lines give "".
std::string ConcatenerNomsCSTEntreGuillemets(const t_liste_lignes& p_liste) {
    std::vector<const std::string*> lines;
    for (const auto& l : p_liste)
        if (!l.empty()) lines.push_back(&l);
    if (lines.size() == 1) return *lines[0];
    std::string r;
    for (const std::string* l : lines) {
        if (!r.empty()) r += ' ';
        r += '"' + *l + '"';
    }
    return r;
}

// Index of the first list entry found anywhere in the text, ignoring ASCII case, or -1. An empty
// entry matches any text, since find of an empty string answers 0.
int IndicePremiereLigneContenueDansTexte(std::string_view p_texte, const t_liste_lignes& p_liste) {
    const std::string text = tv::LowerAscii(p_texte);
    for (std::size_t i = 0; i < p_liste.size(); ++i)
        if (text.find(tv::LowerAscii(p_liste[i])) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// Appends to the list without clearing it; the "1bis" prefix sits between the two others only for
// a double skin.
void FillListePrefixesVoilesIQ(t_liste_lignes& p_liste, bool p_doubleSkin) {
    p_liste.push_back("Sail_1_");
    if (p_doubleSkin) p_liste.push_back("Sail_1bis_");
    p_liste.push_back("Sail_2_");
}

// The success flag is dropped: when the token is not a number, pv_value keeps whatever it held.
void LireSingleDepuisLigne(std::string& p_ligne, float& pv_value) {
    ReadNumber(p_ligne, pv_value);
}
void LireDoubleDepuisLigne(std::string& p_ligne, double& pv_value) {
    ReadNumber(p_ligne, pv_value);
}

std::string FormatCSTValue(double p_value, int p_decimals, bool p_simple) {
    std::string t = tv::FormatFixed(p_value, p_decimals);
    auto readsBack = [&](const std::string& s) {
        double v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return p_simple ? static_cast<double>(static_cast<float>(v)) == p_value : v == p_value;
    };
    if (!std::isfinite(p_value) || readsBack(t)) return t;
    // A few more decimals when they are enough to read the value back.
    for (int d = p_decimals + 1; d <= p_decimals + 12; ++d) {
        t = tv::FormatFixed(p_value, d);
        if (readsBack(t)) return t;
    }
    // Otherwise the shortest text that reads back (exponent form).
    char buf[64];
    // With p_simple, the float is written, so the shortest text reads back as that float rather
    // than as the double.
    const auto r = p_simple ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(p_value))
                            : std::to_chars(buf, buf + sizeof buf, p_value);
    return std::string(buf, r.ptr);
}
