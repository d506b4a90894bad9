/*
 * Holds the tube's parameters, copies them, reads them from DES file lines and derives section
 * outlines and properties. Each line goes first to the base element's reader. Otherwise the
 * parameter's parenthesised groups are decoded with ExtractGroup, Pieces and ReadPoints. A block
 * ending with '/' continues on the next line, and counters in f_suiteLecture carry the station
 * index across those lines; each counter resets when its block starts anew. The sections block
 * creates one slot per station in every parallel list. The custom outline, internal polygon,
 * reference and flag blocks then fill those slots by station index.
 */
#include "rig/mast_params.h"

#include <algorithm>

#include "foundation/line_tokens.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"

// Only the tint differs from the member defaults.
t_pMat::t_pMat() {
    teinte = {50, 50, 50};
}

// Copies field by field. The exclusion flag is read through its getter.
t_pMat::t_pMat(const t_pMat& p_pElt)
    : t_pElt(p_pElt),
      f_sectionsTube(p_pElt.f_sectionsTube),
      f_listePolySections(p_pElt.f_listePolySections),
      f_listeRefSections(p_pElt.f_listeRefSections),
      f_listePolySectionsInternes(p_pElt.f_listePolySectionsInternes),
      f_listeRediscretiseSections(p_pElt.f_listeRediscretiseSections),
      f_OffsetSectionsTube(p_pElt.f_OffsetSectionsTube),
      f_vaCintre(p_pElt.f_vaCintre),
      f_poCintre(p_pElt.f_poCintre),
      f_typeCourbeCintre(p_pElt.f_typeCourbeCintre),
      f_polylineCintre3d(p_pElt.f_polylineCintre3d),
      diago(p_pElt.diago),
      listePoints(p_pElt.listePoints),
      listeNoms(p_pElt.listeNoms),
      listeCouleurs(p_pElt.listeCouleurs),
      listeCouleursDefault(p_pElt.listeCouleursDefault),
      f_SpecificLowerConnection(p_pElt.f_SpecificLowerConnection),
      f_SpecificUpperConnection(p_pElt.f_SpecificUpperConnection),
      f_LowerConnection(p_pElt.f_LowerConnection),
      f_UpperConnection(p_pElt.f_UpperConnection),
      f_SpecificLowerConnectionRef(p_pElt.f_SpecificLowerConnectionRef),
      f_SpecificUpperConnectionRef(p_pElt.f_SpecificUpperConnectionRef),
      f_StructureTranslationMode(p_pElt.f_StructureTranslationMode),
      f_StructureRotationMode(p_pElt.f_StructureRotationMode),
      f_StructureAttachmentTranslationStiffnessCoeff(p_pElt.f_StructureAttachmentTranslationStiffnessCoeff),
      f_StructureAttachmentRotationStiffnessCoeff(p_pElt.f_StructureAttachmentRotationStiffnessCoeff),
      f_StructureDeformationMode(p_pElt.f_StructureDeformationMode),
      f_StructureTrackMode(p_pElt.f_StructureTrackMode),
      f_StructureTrackCustomGenID(p_pElt.f_StructureTrackCustomGenID),
      f_StructureBendMeasurementCurve(p_pElt.f_StructureBendMeasurementCurve),
      f_StructureBendMeasurementCurveCustomGenID(p_pElt.f_StructureBendMeasurementCurveCustomGenID),
      f_StructureIntegratedMastJackSystem(p_pElt.f_StructureIntegratedMastJackSystem),
      f_StructureMastJackSystemLoadingN(p_pElt.f_StructureMastJackSystemLoadingN),
      f_StructureYoungCoeff(p_pElt.f_StructureYoungCoeff),
      f_ExcludedFromTrimmingPreProcess(p_pElt.Get_ExcludedFromTrimmingPreProcess()),
      f_pt1(p_pElt.f_pt1),
      f_RefPt1(p_pElt.f_RefPt1),
      f_RefInternePt1(p_pElt.f_RefInternePt1),
      f_UseRefOrientation(p_pElt.f_UseRefOrientation),
      f_sectionsProperties(p_pElt.f_sectionsProperties),
      f_typeInfoSectionProperties(p_pElt.f_typeInfoSectionProperties),
      f_StructureYoungModulusGPa(p_pElt.f_StructureYoungModulusGPa),
      f_StructureShearModulusGPa(p_pElt.f_StructureShearModulusGPa),
      f_StructurePoissonRatio(p_pElt.f_StructurePoissonRatio),
      f_StructureMassDensity(p_pElt.f_StructureMassDensity),
      f_StructureShowInitialMesh(p_pElt.f_StructureShowInitialMesh),
      f_StructureSubElemsNumber(p_pElt.f_StructureSubElemsNumber),
      f_StructureEFBeamModel(p_pElt.f_StructureEFBeamModel),
      f_StructureAeroMode(p_pElt.f_StructureAeroMode),
      f_StructureFluidMeshWidthFactor(p_pElt.f_StructureFluidMeshWidthFactor),
      f_StructureMergeVOI(p_pElt.f_StructureMergeVOI),
      f_StructureFluidMeshYoungModulus(p_pElt.f_StructureFluidMeshYoungModulus),
      f_StructureCalculateDragCd0(p_pElt.f_StructureCalculateDragCd0),
      f_StructureCalculateDragNGauss(p_pElt.f_StructureCalculateDragNGauss),
      f_StructureSailLinkMeshStretchCoef(p_pElt.f_StructureSailLinkMeshStretchCoef),
      f_StructurePlanarMeshForAeroLoadHorizontalDefinition(
          p_pElt.f_StructurePlanarMeshForAeroLoadHorizontalDefinition),
      f_StructureNbPtsToDescribeHalfSection(p_pElt.f_StructureNbPtsToDescribeHalfSection),
      f_SectionDiscretizationMethod(p_pElt.f_SectionDiscretizationMethod),
      f_StructureUseConstantSectionBeamElements(p_pElt.f_StructureUseConstantSectionBeamElements),
      f_StructureForceBeamDivisionAtUserDefinedSections(
          p_pElt.f_StructureForceBeamDivisionAtUserDefinedSections),
      f_StructureFluidMeshChordRatio(p_pElt.f_StructureFluidMeshChordRatio),
      f_StructureFluidMeshAftFaceWakeMode(p_pElt.f_StructureFluidMeshAftFaceWakeMode),
      f_Structure_MaterialRef(p_pElt.f_Structure_MaterialRef),
      f_Structure_Material_Description(p_pElt.f_Structure_Material_Description),
      f_Structure_Material_E(p_pElt.f_Structure_Material_E),
      f_Structure_Material_G(p_pElt.f_Structure_Material_G),
      f_Structure_Material_nu(p_pElt.f_Structure_Material_nu),
      f_Structure_Material_Density(p_pElt.f_Structure_Material_Density),
      f_ShowNeutralAxis(p_pElt.f_ShowNeutralAxis),
      f_ShowSkin(p_pElt.f_ShowSkin),
      f_IQ_System(p_pElt.f_IQ_System),
      f_IQ_BeamReleaseStart(p_pElt.f_IQ_BeamReleaseStart),
      f_IQ_BeamReleaseEnd(p_pElt.f_IQ_BeamReleaseEnd) {}

t_pMat::~t_pMat() = default;

// A polymorphic copy built with the copy constructor.
std::unique_ptr<t_pElt> t_pMat::get_copy() const {
    return std::make_unique<t_pMat>(*this);
}

namespace {

// Removes the next parenthesised group from the line and answers its inside
// (without the parentheses). A group without its ")" runs to the end of the
// line. False when no "(" is left.
bool ExtractGroup(std::string& p_ligne, std::string& pv_group) {
    const std::size_t start = p_ligne.find('(');
    if (start == std::string::npos) return false;
    const std::size_t end = p_ligne.find(')', start + 1);
    if (end == std::string::npos) {
        pv_group = p_ligne.substr(start + 1);
        p_ligne.clear();
    } else {
        pv_group = p_ligne.substr(start + 1, end - start - 1);
        // Text before the "(" is discarded with the group. "(1,2) (3" gives "1,2" and leaves "
        // (3"; a second call gives "3" and empties the line.
        p_ligne.erase(0, end + 1);
    }
    return true;
}

// The values of a group split at ",": pieces of raw text, not trimmed.
std::vector<std::string_view> Pieces(std::string_view p_group) {
    // "a,,b" gives "a", "", "b", and an empty group gives one empty piece. Pieces therefore always
    // answers at least one piece, which the readers' pieces[0] relies on.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = p_group.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(p_group.substr(start));
            return pieces;
        }
        pieces.push_back(p_group.substr(start, comma - start));
        start = comma + 1;
    }
}

// A coordinate of an outline point; 0 when it does not parse.
float Coordinate(std::string_view p_texte) {
    int code = 0;
    return texte_vers_single(tv::TrimBlanks(p_texte), code, true, 0.0f);
}

// Reads n points from the pieces starting at p_debut; false (nothing added)
// when fewer than 2n pieces remain.
bool ReadPoints(const std::vector<std::string_view>& p_pieces, std::size_t& p_debut, std::int64_t p_n,
                t_polygone_2d& pv_poly) {
    // A start past the end counts as nothing left. With 5 pieces and p_debut 1, n = 2 needs 4 and
    // passes, while n = 3 fails. A negative n, such as PieceInteger's −1, also fails.
    if (p_n < 0 || static_cast<std::uint64_t>(p_n) * 2 > p_pieces.size() - std::min(p_debut, p_pieces.size()))
        return false;
    for (std::int64_t k = 0; k < p_n; ++k) {
        pv_poly.Ajouter({Coordinate(p_pieces[p_debut]), Coordinate(p_pieces[p_debut + 1])});
        p_debut += 2;
    }
    return true;
}

std::int64_t PieceInteger(std::string_view p_texte) {
    // Text that is not an integer gives −1, which every count check rejects.
    return texte_vers_entier_def(tv::TrimBlanks(p_texte), -1);
}

}  // namespace

// Answers true once a parameter is consumed and sets p_suiteSaisie when the block continues on the
// next line. An unknown parameter answers false.
bool t_pMat::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                               bool& p_suiteSaisie) {
    // The base reader works on a copy, so p_suiteSaisie changes only when the base handles the
    // line.
    bool baseContinues = p_suiteSaisie;
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, baseContinues)) {
        p_suiteSaisie = baseContinues;
        return true;
    }
    // Captured before the cases overwrite p_suiteSaisie. It tells a first line from a
    // continuation.
    const bool continuation = p_suiteSaisie;
    std::string group;
    switch (p_param) {
        case pa_cintre: {
            // Stored as a fraction but read as a percentage, so "25" becomes 0.25. The current
            // value is passed back in percent.
            f_vaCintre = lire_single_ligne(p_ligne, true, true, f_vaCintre * 100.0f) / 100.0f;
            f_poCintre = lire_single_ligne(p_ligne, true, true, f_poCintre * 100.0f) / 100.0f;
            return true;
        }
        case pa_tailleancragesinduits:
            diago = lire_single_ligne(p_ligne, true, true, diago);
            return true;
        // Each group holds three section values and two offset values. It appends one slot to each
        // of the six parallel lists, keeping them the same length.
        case pa_sections:
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            while (ExtractGroup(p_ligne, group)) {
                t_vect3 s;
                for (float& c : s) c = lire_single_ligne(group, true, true, 0.0f);
                t_vect2 offset;
                for (float& c : offset) c = lire_single_ligne(group, true, true, 0.0f);
                f_sectionsTube.ajouter(s);
                f_OffsetSectionsTube.Ajouter(offset);
                f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());
                f_listeRefSections.emplace_back();
                f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
                f_listeRediscretiseSections.ajouter(true);
            }
            return true;
        case pa_ancragesinduits:
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            while (ExtractGroup(p_ligne, group)) {
                // A name and three coordinates take four pieces. More pieces mean a default-colour
                // flag and the colour bytes follow.
                const bool withColour = Pieces(group).size() > 4;
                // Cleaned where it is created, so the name other elements
                // refer to is the one the block writes.
                std::string anchorageName =
                    tv::TrimBlanks(tv::UpperAscii(lire_valeur_parenthesee_ligne(group)));
                NettoyerTexteDES(anchorageName);
                t_vect3 p;
                for (float& c : p) c = lire_single_ligne(group, true, true, 0.0f);
                bool defaultColour = true;
                t_coul4Byte colour{0, 0, 0, 0};
                if (withColour) {
                    defaultColour = lire_booleen_ligne(group, false, true);
                    for (std::uint8_t& c : colour) c = lire_octet_ligne(group, 0);
                }
                listePoints.ajouter(p);
                listeNoms.push_back(anchorageName);
                listeCouleurs.ajouter(colour);
                listeCouleursDefault.ajouter(defaultColour);
            }
            return true;
        case pa_sectionsCustom: {
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            // The station counter restarts only at a block's first line.
            if (!continuation) f_suiteLecture.sectionsCustom = 0;
            while (ExtractGroup(p_ligne, group)) {
                const std::int32_t station = f_suiteLecture.sectionsCustom++;
                // A group naming a station the block has not declared, or
                // short of coordinates, is dropped whole.
                if (station >= f_listePolySections.Count()) continue;
                const std::vector<std::string_view> pieces = Pieces(group);
                std::size_t i = 1;
                t_polygone_2d points;
                // Format: a point count, then that many x, y pairs. "2, 0,1, 1,0" gives two
                // points. Points are appended to the station's outline, so one outline may span
                // several groups.
                if (!ReadPoints(pieces, i, PieceInteger(pieces[0]), points)) continue;
                t_polygone_2d* poly = f_listePolySections.get_element(station);
                if (!poly) {
                    f_listePolySections.set_element(station, std::make_unique<t_polygone_2d>());
                    poly = f_listePolySections.get_element(station);
                }
                for (std::int32_t k = 0; k < points.Count(); ++k) poly->Ajouter(points.get_element(k));
            }
            return true;
        }
        case pa_propSectionsCustom: {
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            if (!continuation) f_suiteLecture.propSectionsCustom = 0;
            while (ExtractGroup(p_ligne, group)) {
                // Flags are stored in group order at the running index. The remaining values of
                // the group are read and dropped.
                const bool flag = lire_booleen_ligne(group, true, true);
                (void)lire_single_ligne(group, true, true, 0.0f);  // a, not used
                (void)lire_single_ligne(group, true, true, 0.0f);  // b, not used
                f_listeRediscretiseSections.SET_valeur(f_suiteLecture.propSectionsCustom++, flag);
            }
            // Exactly one flag per custom outline.
            const int outlineCount = f_listePolySections.Count();
            while (f_listeRediscretiseSections.Count() > outlineCount)
                f_listeRediscretiseSections.supprimer_element(f_listeRediscretiseSections.Count() - 1);
            while (f_listeRediscretiseSections.Count() < outlineCount)
                f_listeRediscretiseSections.ajouter(true);
            return true;
        }
        case pa_listePts:
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            while (ExtractGroup(p_ligne, group)) {
                t_vect3 p;
                for (float& c : p) c = lire_single_ligne(group, true, true, 0.0f);
                // Points are appended to the 3D bend polyline in order.
                f_polylineCintre3d.ajouter(p);
            }
            return true;
        case pa_sectionsCustomInternalPoly: {
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            if (!continuation) {
                f_suiteLecture.internalPoly = 0;
                // Only a block's first line carries the leading group.
                ExtractGroup(p_ligne, group);  // the leading (h) group, not used
            }
            while (ExtractGroup(p_ligne, group)) {
                const std::int32_t station = f_suiteLecture.internalPoly++;
                if (station >= f_listePolySectionsInternes.Count()) continue;
                const std::vector<std::string_view> pieces = Pieces(group);
                // Format: k, then for each polygon a point count m followed by m pairs. Since each
                // polygon takes at least one piece, a k larger than the piece count is rejected
                // before any reading.
                const std::int64_t k = PieceInteger(pieces[0]);
                if (k < 0 || static_cast<std::uint64_t>(k) > pieces.size()) continue;
                std::size_t i = 1;
                auto polys = std::make_unique<t_liste_polygone_2d>();
                bool ok = true;
                for (std::int64_t j = 0; j < k && ok; ++j) {
                    ok = i < pieces.size();
                    if (!ok) break;
                    const std::int64_t m = PieceInteger(pieces[i++]);
                    auto poly = std::make_unique<t_polygone_2d>();
                    ok = ReadPoints(pieces, i, m, *poly);
                    if (ok) polys->Ajouter(std::move(poly));
                }
                // One bad polygon drops the whole group, so a station never receives a partial
                // set.
                if (!ok) continue;
                t_liste_polygone_2d* outlines = f_listePolySectionsInternes.get_element(station);
                if (!outlines) {
                    f_listePolySectionsInternes.set_element(station, std::make_unique<t_liste_polygone_2d>());
                    outlines = f_listePolySectionsInternes.get_element(station);
                }
                // Polygons are appended to whatever the station already holds.
                for (auto& p : polys->viderSansDetruire()) outlines->Ajouter(std::move(p));
            }
            return true;
        }
        case pa_sectionsRef: {
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            if (!continuation) f_suiteLecture.sectionsRef = 0;
            while (ExtractGroup(p_ligne, group)) {
                const std::int32_t station = f_suiteLecture.sectionsRef++;
                // The name runs to the first "," (a blank inside it is kept).
                const std::string sectionName = tv::TrimBlanks(group.substr(0, group.find(',')));
                if (station < static_cast<std::int32_t>(f_listeRefSections.size()))
                    f_listeRefSections[static_cast<std::size_t>(station)] = sectionName;
            }
            return true;
        }
        default:
            return false;
    }
}

// Replaces each station's outline with a closed rectangle of half-width s[0] and half-height s[1],
// starting and ending at (x, 0). For s = (2, 1): (2,0), (2,1), (−2,1), (−2,0), (−2,−1), (2,−1),
// (2,0). The lists are grown to the station count and null slots are filled. Internal polygons are
// cleared, and re-discretisation is turned off for the station.
void t_pMat::setSquareSections() {
    for (std::int32_t i = 0; i < f_sectionsTube.Count(); ++i) {
        const t_vect3 s = f_sectionsTube.get_element(i);
        while (f_listePolySections.Count() <= i)
            f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());
        while (f_listePolySectionsInternes.Count() <= i)
            f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
        if (!f_listePolySections.get_element(i))
            f_listePolySections.set_element(i, std::make_unique<t_polygone_2d>());
        if (!f_listePolySectionsInternes.get_element(i))
            f_listePolySectionsInternes.set_element(i, std::make_unique<t_liste_polygone_2d>());
        t_polygone_2d& poly = *f_listePolySections.get_element(i);
        poly.vider();
        f_listePolySectionsInternes.get_element(i)->vider();
        const float x = s[0], y = s[1];
        for (const t_vect2& p : {t_vect2{x, 0}, t_vect2{x, y}, t_vect2{-x, y}, t_vect2{-x, 0},
                                 t_vect2{-x, -y}, t_vect2{x, -y}, t_vect2{x, 0}})
            poly.Ajouter(p);
        f_listeRediscretiseSections.SET_valeur(i, false);
    }
}

// Copies each station's height, component 2, into Sec_Height. Missing records are appended from
// the default, and records beyond the station count are left as they are.
void t_pMat::SynchroniserSectionsProperties() {
    for (std::int32_t i = 0; i < f_sectionsTube.Count(); ++i) {
        const float h = f_sectionsTube.get_element(i)[2];
        if (i < f_sectionsProperties.Count()) {
            t_sectionProperties p = f_sectionsProperties.get_element(i);
            p.Sec_Height = h;
            f_sectionsProperties.set_element(i, p);
        } else {
            t_sectionProperties p = k_sectionPropertiesDefaut;
            p.Sec_Height = h;
            f_sectionsProperties.ajouter(p);
        }
    }
}

// Values above k_maxHalfSectionPoints are capped and flagged. Zero and negative values pass
// unchanged.
std::int32_t HalfSectionPointsUsed(const t_pMat& p_mat, bool& pv_plafonne) {
    const std::int32_t n = p_mat.f_StructureNbPtsToDescribeHalfSection;
    pv_plafonne = n > k_maxHalfSectionPoints;
    return pv_plafonne ? k_maxHalfSectionPoints : n;
}

// Clamped symmetrically to ±k_maxWingPointsPerStation, with the flag set when clamping happened.
std::int32_t WingDefinitionUsed(const t_pMat& p_mat, bool& pv_plafonne) {
    const std::int32_t v = p_mat.f_StructurePlanarMeshForAeroLoadHorizontalDefinition;
    pv_plafonne = v > k_maxWingPointsPerStation || v < -k_maxWingPointsPerStation;
    return std::clamp(v, -k_maxWingPointsPerStation, k_maxWingPointsPerStation);
}

// Replaces =, "," and ; with _ and turns brackets into braces, so "A=B(1)" becomes "A_B{1}" and a
// name no longer contains the characters the group reader splits on.
void NettoyerTexteDES(std::string& p_texte) {
    for (char& c : p_texte) {
        switch (c) {
            case '=':
            case ',':
            case ';':
                c = '_';
                break;
            case '(':
            case '[':
                c = '{';
                break;
            case ')':
            case ']':
                c = '}';
                break;
            default:
                break;
        }
    }
}
