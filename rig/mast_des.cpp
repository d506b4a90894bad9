// The tube's DES block, its scaling, the hand-over of a deformed rig and its
// one dependent reference. The block is read back by the parameter readers
// of the tube (t_pMat): writer and readers stay in step.

#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "rig/mast_element.h"
#include "scene3d/des_vocabulary.h"

namespace {

// R and RealText both go through double_vers_texte, RealText after widening the float, so doubles
// and floats share one number form in the block.
std::string R(double x) {
    return double_vers_texte(x);
}
std::string RealText(float x) {
    return double_vers_texte(static_cast<double>(x));
}
// Booleans are written as 1 or 0.
std::string B(bool b) {
    return b ? "1" : "0";
}
std::string I(std::int32_t n) {
    return std::to_string(n);
}
// A free text made safe inside a positional value list.
std::string CleanedText(std::string p_texte) {
    // NettoyerTexteDES edits the copy taken by value, so the caller's text stays as it was.
    NettoyerTexteDES(p_texte);
    return p_texte;
}
// The values separated by commas and put in parentheses: one value group of
// a DES line.
std::string ValueGroup(const std::vector<std::string>& p_values) {
    // An empty list gives "()". Values are joined as given, so callers must clean any free text
    // first.
    std::string group = "(";
    for (std::size_t i = 0; i < p_values.size(); ++i) {
        if (i > 0) group += ",";
        group += p_values[i];
    }
    return group + ")";
}
// Appends ",x,y" for every point of the outline.
void AppendOutlinePoints(std::string& p_ligne, const t_polygone_2d& p_poly) {
    // The coordinates follow a count the caller has already written, with no parentheses of their
    // own: a four-point outline adds eight numbers.
    for (std::int32_t k = 0; k < p_poly.Count(); ++k) {
        const t_vect2 pt = p_poly.get_element(k);
        p_ligne += "," + RealText(pt[0]) + "," + RealText(pt[1]);
    }
}

}  // namespace

void t_Mat::Ecrire_DansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                                  const t_liste_lignes* p_ListeGenreNotSaved, bool p_SaveOnlyVisibleElements,
                                  bool p_includeHiddenMeshes) {
    // The block opens with "[MAT", then the base element's own lines, then the tube keys in a
    // fixed order, and finally "]".
    const t_pMat& p = *f_pMat;
    t_liste_lignes& L = p_StringList;
    L.push_back("[MAT");
    t_ElementRig::Ecrire_DansStringList(L, p_destPath, p_ListeGenreNotSaved, p_SaveOnlyVisibleElements,
                                        p_includeHiddenMeshes);
    L.push_back("couleur=" + ValueGroup({I(p.teinte.R), I(p.teinte.G), I(p.teinte.B), I(p.alpha)}));
    L.push_back("position=" + ValueGroup({RealText(p.posi[0]), RealText(p.posi[1]), RealText(p.posi[2])}));
    L.push_back(StrAnglesDES(p.angles));
    // Only the first flag that is set is written as a code, in the order intersections,
    // developpement, Ecrire3DP, Symetrique; with none set, no code line is written.
    if (p.intersections)
        L.push_back("code=intersections");
    else if (p.Developpement)
        L.push_back("code=developpement");
    else if (p.Ecrire3DP)
        L.push_back("code=Ecrire3DP");
    else if (p.Symetrique)
        L.push_back("code=Symetrique");
    // Both bend values are written multiplied by 100: a stored 0.025 is written as 2.5.
    L.push_back("cintre=" + ValueGroup({RealText(100.0f * p.f_vaCintre), RealText(100.0f * p.f_poCintre)}));
    L.push_back("tailleancragesinduits=" + RealText(p.diago));

    const std::int32_t sectionCount = p.f_sectionsTube.Count();
    // The section lines are written only when at least one station exists, and each then holds one
    // group per station unless noted.
    if (sectionCount > 0) {
        std::string line = "sections=";
        for (std::int32_t i = 0; i < sectionCount; ++i) {
            const t_vect3 s = p.f_sectionsTube.get_element(i);
            // A station beyond the offset list gets a zero offset, so each group has five values:
            // three station coordinates, then two offset coordinates.
            const t_vect2 o =
                i < p.f_OffsetSectionsTube.Count() ? p.f_OffsetSectionsTube.get_element(i) : vect2_nul;
            line +=
                ValueGroup({RealText(s[0]), RealText(s[1]), RealText(s[2]), RealText(o[0]), RealText(o[1])});
        }
        L.push_back(line);

        line = "sectionscustom=";
        for (std::int32_t i = 0; i < sectionCount; ++i) {
            const t_polygone_2d* c =
                i < p.f_listePolySections.Count() ? p.f_listePolySections.get_element(i) : nullptr;
            // A station without an outline is written as (0), the point count alone.
            if (c == nullptr) {
                line += "(0)";
                continue;
            }
            // Example: a three-point outline is written as (3,x1,y1,x2,y2,x3,y3).
            line += "(" + I(c->Count());
            AppendOutlinePoints(line, *c);
            line += ")";
        }
        L.push_back(line);

        line = "propsectionscustom=";
        // The groups stop at the shorter of the station count and the rediscretise flag list, and
        // each group is the flag followed by two zeros.
        for (std::int32_t i = 0; i < sectionCount && i < p.f_listeRediscretiseSections.Count(); ++i) {
            line += ValueGroup({B(p.f_listeRediscretiseSections.get_valeur(i)), "0", "0"});
        }
        L.push_back(line);

        line = "sectionsref=";
        // Names are limited by the outline list rather than the station count. Parentheses and
        // commas become underscores, so a name cannot break its group apart.
        for (std::size_t i = 0;
             i < p.f_listeRefSections.size() && std::int32_t(i) < p.f_listePolySections.Count(); ++i) {
            std::string sectionName = p.f_listeRefSections[i];
            for (char& c : sectionName)
                if (c == '(' || c == ')' || c == ',') c = '_';
            line += ValueGroup({sectionName});
        }
        L.push_back(line);

        // This line starts with a (0) group before the per-station groups, so it carries one more
        // group than there are stations.
        line = "sectionscustominternalpoly=(0)";
        for (std::int32_t i = 0; i < sectionCount; ++i) {
            const t_liste_polygone_2d* innerOutlines = i < p.f_listePolySectionsInternes.Count()
                                                           ? p.f_listePolySectionsInternes.get_element(i)
                                                           : nullptr;
            if (innerOutlines == nullptr) {
                line += "(0)";
                continue;
            }
            // Each group gives the number of inner outlines, then each outline's point count and
            // points. A null inner outline is written as count 0 with no points.
            line += "(" + I(innerOutlines->Count());
            for (std::int32_t j = 0; j < innerOutlines->Count(); ++j) {
                const t_polygone_2d* c = innerOutlines->get_element(j);
                line += "," + I(c ? c->Count() : 0);
                if (c != nullptr) AppendOutlinePoints(line, *c);
            }
            line += ")";
        }
        L.push_back(line);
    }
    // longueur is written even without sections, from the same diago as tailleancragesinduits.
    L.push_back("longueur=" + RealText(p.diago));

    if (p.listePoints.Count() > 0) {
        std::string line = "ancragesinduits=";
        for (std::int32_t i = 0; i < p.listePoints.Count(); ++i) {
            const t_vect3 pt = p.listePoints.get_element(i);
            const std::string anchorageName =
                i < std::int32_t(p.listeNoms.size()) ? p.listeNoms[std::size_t(i)] : "";
            std::vector<std::string> values{CleanedText(anchorageName), RealText(pt[0]), RealText(pt[1]),
                                            RealText(pt[2])};
            // Colour values follow only when the anchorage does not use the element colour, and a
            // missing flag counts as using it. Such a group has nine values instead of four: name,
            // three coordinates, a 0 and four colour bytes.
            const bool usesElementColour =
                i < p.listeCouleursDefault.Count() ? p.listeCouleursDefault.get_valeur(i) : true;
            if (!usesElementColour) {
                // A missing colour falls back to the element colour with its alpha.
                const t_coul4Byte c = i < p.listeCouleurs.Count() ? p.listeCouleurs.get_element(i)
                                                                  : t_coul4Byte{f_couleur.R, f_couleur.G,
                                                                                f_couleur.B, f_couleurAlpha};
                values.insert(values.end(), {"0", I(c[0]), I(c[1]), I(c[2]), I(c[3])});
            }
            line += ValueGroup(values);
        }
        L.push_back(line);
    }
    const t_infos_dossier& d = p.infos_dossier;
    // The folder details are six cleaned free texts in one group.
    L.push_back("dossier=" +
                ValueGroup({CleanedText(d.id), CleanedText(d.id_OF), CleanedText(d.id_client),
                            CleanedText(d.description_client), CleanedText(d.date), CleanedText(d.notes)}));

    // The description: positional values, the per-record groups inline.
    const std::vector<t_sectionProperties>& records = p.f_sectionsProperties.items();
    // Values in v are positional, so inserting or moving one shifts every value after it for the
    // reader. Each per-record loop writes as many entries as the record count given below.
    std::vector<std::string> v;
    v.push_back(B(p.f_SpecificLowerConnection));
    for (const float c : p.f_LowerConnection) v.push_back(RealText(c));
    v.push_back(B(p.f_SpecificUpperConnection));
    for (const float c : p.f_UpperConnection) v.push_back(RealText(c));
    v.push_back(I(p.f_StructureRotationMode));
    v.push_back(I(p.f_StructureDeformationMode));
    v.push_back(I(p.f_StructureTrackMode));
    v.push_back(RealText(p.f_StructureYoungCoeff));
    v.push_back(CleanedText(p.f_SpecificLowerConnectionRef));
    v.push_back(CleanedText(p.f_SpecificUpperConnectionRef));
    v.push_back(CleanedText(p.f_RefPt1));
    v.push_back(CleanedText(p.f_RefInternePt1));
    v.push_back(B(p.Get_ExcludedFromTrimmingPreProcess()));
    // The record count comes before the first per-record values, so the reader knows how many
    // entries each later per-record run holds.
    v.push_back(I(static_cast<std::int32_t>(records.size())));
    for (const t_sectionProperties& r : records) {
        v.push_back(RealText(r.Sec_Height));
        // Area and the four moments are multiplied by 1e6 and written as doubles: an area of
        // 0.0002 is written as 200.
        for (const float x : {r.Sec_Area, r.Sec_I1, r.Sec_I2, r.Sec_I12, r.Sec_J})
            v.push_back(R(double(x) * 1e6));
    }
    v.push_back(RealText(p.f_StructureYoungModulusGPa));
    v.push_back(RealText(p.f_StructureShearModulusGPa));
    v.push_back(RealText(p.f_StructurePoissonRatio));
    v.push_back(RealText(p.f_StructureMassDensity));
    v.push_back(I(p.f_typeInfoSectionProperties));
    for (const t_sectionProperties& r : records) {
        // Each record adds seven values here: four doubles written as they are, then three floats.
        for (const double x : {r.Sec_ES, r.Sec_EIy, r.Sec_EIz, r.Sec_GJ}) v.push_back(R(x));
        for (const float x : {r.Sec_ML, r.Sec_kCisy, r.Sec_kCisz}) v.push_back(RealText(x));
    }
    v.push_back(B(p.f_UseRefOrientation));
    v.push_back(I(p.f_typeCourbeCintre));
    v.push_back(I(p.f_StructureSubElemsNumber));
    v.push_back(I(p.f_StructureIntegratedMastJackSystem));
    v.push_back(RealText(p.f_StructureMastJackSystemLoadingN));
    v.push_back(I(p.f_StructureAeroMode));
    // Each record adds its two centroid coordinates.
    for (const t_sectionProperties& r : records) {
        v.push_back(RealText(r.Sec_BarySection[0]));
        v.push_back(RealText(r.Sec_BarySection[1]));
    }
    v.push_back(RealText(p.f_StructureFluidMeshWidthFactor));
    v.push_back(B(p.f_StructureMergeVOI));
    v.push_back(RealText(p.f_StructureFluidMeshYoungModulus));
    v.push_back(I(p.f_StructurePlanarMeshForAeroLoadHorizontalDefinition));
    v.push_back(I(p.f_StructureNbPtsToDescribeHalfSection));
    v.push_back(RealText(p.f_StructureAttachmentRotationStiffnessCoeff));
    v.push_back(I(p.f_SectionDiscretizationMethod));
    v.push_back(RealText(p.f_StructureFluidMeshChordRatio));
    v.push_back(CleanedText(p.f_IQ_System));
    v.push_back(CleanedText(p.f_IQ_BeamReleaseStart));
    v.push_back(CleanedText(p.f_IQ_BeamReleaseEnd));
    v.push_back(I(p.f_StructureTrackCustomGenID));
    v.push_back(RealText(p.f_StructureSailLinkMeshStretchCoef));
    v.push_back(RealText(p.f_StructureCalculateDragCd0));
    v.push_back(I(p.f_StructureTranslationMode));
    // One thickness per record; a negative value is written as it is.
    for (const t_sectionProperties& r : records) v.push_back(RealText(r.Sec_Thickness));
    v.push_back(CleanedText(p.f_Structure_MaterialRef));
    v.push_back(CleanedText(p.f_Structure_Material_Description));
    v.push_back(RealText(p.f_Structure_Material_E));
    v.push_back(RealText(p.f_Structure_Material_G));
    v.push_back(RealText(p.f_Structure_Material_nu));
    v.push_back(RealText(p.f_Structure_Material_Density));
    v.push_back(I(p.f_StructureCalculateDragNGauss));
    v.push_back(B(p.f_StructureUseConstantSectionBeamElements));
    v.push_back(B(p.f_StructureForceBeamDivisionAtUserDefinedSections));
    v.push_back(I(p.f_StructureEFBeamModel));
    v.push_back(I(p.f_StructureFluidMeshAftFaceWakeMode));
    v.push_back(RealText(p.f_StructureAttachmentTranslationStiffnessCoeff));
    v.push_back(I(p.f_StructureBendMeasurementCurve));
    v.push_back(I(p.f_StructureBendMeasurementCurveCustomGenID));
    // The whole description is one parenthesised group of comma-separated values.
    L.push_back("description=" + ValueGroup(v));

    std::string pointList = "listepts=";
    // Each point of the 3D bend polyline becomes one three-value group; an empty polyline leaves
    // the key alone.
    for (std::int32_t i = 0; i < p.f_polylineCintre3d.Count(); ++i) {
        const t_vect3 pt = p.f_polylineCintre3d.get_element(i);
        pointList += ValueGroup({RealText(pt[0]), RealText(pt[1]), RealText(pt[2])});
    }
    L.push_back(pointList);
    L.push_back("]");
}

// ---- Scaling ----

void t_Mat::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
    // The element is scaled first, then the tube parameters, whose scaling ends by rebuilding the
    // element from them.
    t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
    MettreAEchelleParamsTube(p_facteur, p_elemPosFixe, false);
}

// Scales like ScaleElem, except that outlines, offsets, centroids and thicknesses keep their size,
// and stations and anchorages scale only in height.
void t_Mat::ScaleElemExceptSections(float p_facteur, t_element3D* p_elemPosFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
    MettreAEchelleParamsTube(p_facteur, p_elemPosFixe, true);
}

void t_Mat::MettreAEchelleParamsTube(float k, t_element3D* p_elemPosFixe, bool p_exceptSections) {
    t_pMat& p = *f_pMat;
    // Sections and induced anchorages: only their height along the tube
    // when the sections keep their size.
    const auto scale3 = [k, p_exceptSections](auto& points) {
        // With k = 2, a station (0.1, 0.08, 10) becomes (0.1, 0.08, 20) when sections keep their
        // size, and (0.2, 0.16, 20) otherwise.
        for (std::int32_t i = 0; i < points.Count(); ++i) {
            t_vect3 v = points.get_element(i);
            if (p_exceptSections)
                v[2] *= k;
            else
                for (float& c : v) c *= k;
            points.set_element(i, v);
        }
    };
    scale3(p.f_sectionsTube);
    if (!p_exceptSections)
        for (std::int32_t i = 0; i < p.f_OffsetSectionsTube.Count(); ++i) {
            const t_vect2 o = p.f_OffsetSectionsTube.get_element(i);
            p.f_OffsetSectionsTube.set_element(i, {o[0] * k, o[1] * k});
        }
    // diago, the two connection points, f_pt1 and the bend polyline scale fully in both modes.
    p.diago *= k;
    scale3(p.listePoints);
    for (t_vect3* v : {&p.f_LowerConnection, &p.f_UpperConnection, &p.f_pt1})
        for (float& c : *v) c *= k;
    p.f_polylineCintre3d.Scale(k);
    if (!p_exceptSections) {
        // Null outlines are skipped; points scale about the section origin, for outer and inner
        // outlines alike.
        const auto scaleSection = [k](t_polygone_2d* poly) {
            if (poly == nullptr) return;
            for (std::int32_t j = 0; j < poly->Count(); ++j) {
                const t_vect2 v = poly->get_element(j);
                poly->set_element(j, {v[0] * k, v[1] * k});
            }
        };
        for (std::int32_t i = 0; i < p.f_listePolySections.Count(); ++i)
            scaleSection(p.f_listePolySections.get_element(i));
        for (std::int32_t i = 0; i < p.f_listePolySectionsInternes.Count(); ++i)
            if (t_liste_polygone_2d* l = p.f_listePolySectionsInternes.get_element(i))
                for (std::int32_t j = 0; j < l->Count(); ++j) scaleSection(l->get_element(j));
    }
    for (std::int32_t i = 0; i < p.f_sectionsProperties.Count(); ++i) {
        t_sectionProperties r = p.f_sectionsProperties.get_element(i);
        // Section height scales in both modes, like the station heights.
        r.Sec_Height *= k;
        if (!p_exceptSections) {
            r.Sec_BarySection = {r.Sec_BarySection[0] * k, r.Sec_BarySection[1] * k};
            if (r.Sec_Thickness >= 0.0f) r.Sec_Thickness *= k;  // a negative one means none given
        }
        p.f_sectionsProperties.set_element(i, r);
    }
    // When p_elemPosFixe is this element, posi is left as it is; any other value, null included,
    // scales it.
    if (p_elemPosFixe != this)
        for (float& c : p.posi) c *= k;
    // The rebuild reads the scaled parameters, so every parameter must be updated before this
    // call.
    ReInitFromParams(true);
}

// ---- Deformed rig and dependent reference ----

void t_Mat::setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                  const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                  const t_mat44& p_MatMiseEnPlaceCST, std::int32_t p_modelTypeRigDeforme) {
    // The base call gets the arguments first; the pointers are then stored here as they are, and
    // the model type is converted from the integer.
    t_ElementRig::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                        p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
    f_ListeObjRigDeforme = p_ListeObjRigDeforme;
    f_ListePointsAndQuatsRigDeforme = p_FSIPointsAndQuats_DockTuneResult;
    f_MatMiseEnPlaceCSTRigDeforme = p_MatMiseEnPlaceCST;
    f_modelTypeRigDeforme = ModelTypeFromInteger(p_modelTypeRigDeforme);
}

void t_Mat::GetRefElementDependants(t_liste_lignes& p_liste_refs, bool /*p_recurse*/, bool p_onlyIfVisible,
                                    t_liste_lignes* p_liste_nomElemsCorresp) {
    // A hidden element reports nothing when only visible ones are asked for. Otherwise it reports
    // exactly one reference, with the element's name added when a name list is given.
    if (p_onlyIfVisible && !aDessiner()) return;
    p_liste_refs.push_back(f_pMat->f_RefPt1);
    if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->push_back(f_pMat->nom);
}

void t_Mat::GetRefInterneElementDependants(t_liste_lignes& p_liste_refsInternes, bool /*p_recurse*/,
                                           bool p_onlyIfVisible) {
    if (p_onlyIfVisible && !aDessiner()) return;
    // The single internal reference, which SetNomRefInterneElementDependant renames at index 0.
    p_liste_refsInternes.push_back(f_pMat->f_RefInternePt1);
}

void t_Mat::SetNomRefElementDependant(std::int32_t p_index, const std::string& p_nouveauNom) {
    // Only index 0 exists, matching the single reference reported above; other indices are
    // ignored.
    if (p_index == 0) f_pMat->f_RefPt1 = p_nouveauNom;
}

void t_Mat::SetNomRefInterneElementDependant(std::int32_t p_index, const std::string& p_nouveauNom) {
    // As above, only index 0 names the single internal reference.
    if (p_index == 0) f_pMat->f_RefInternePt1 = p_nouveauNom;
}
