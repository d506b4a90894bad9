// The tube's parameter record: keyword lines, the positional description
// line with its per-record groups and tail defaults, square sections, the
// section-property synchronisation and the DES text cleaning.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rig/mast_params.h"
#include "testsupport/approx.h"
#include "testsupport/fuzz_replay.h"

// Declared so the replay test below can hand it to ReplayCorpus, which passes it each stored entry
// as raw bytes.
int tv_fuzz_mast_parameter_lines(const uint8_t* data, size_t size);

namespace {

using tv::test::ObjectNear;

// Returns the continuation flag, which the parser sets when a line ends with "/". p_suite tells it
// the line continues the previous one.
bool Read(t_pMat& m, t_parametre p_code, std::string p_ligne, bool p_suite = false) {
    bool continued = p_suite;
    m.LireParamValueFromLigneFichierDES(p_code, p_ligne, continued);
    return continued;
}

std::vector<t_vect2> Points(const t_polygone_2d& p) {
    std::vector<t_vect2> v;
    for (int i = 0; i < p.Count(); ++i) v.push_back(p.get_element(i));
    return v;
}

TEST(MastParams, Defaults) {
    t_pMat m;
    // These constructor defaults differ from the tail defaults of a description line; a cut line
    // leaves the Young modulus at 0 and the planar mesh definition at 21.
    EXPECT_EQ(m.teinte, (t_coulRGB{50, 50, 50}));
    EXPECT_EQ(m.f_poCintre, 0.5f);
    EXPECT_EQ(m.f_StructureYoungModulusGPa, 70.0f);
    EXPECT_EQ(m.f_StructurePlanarMeshForAeroLoadHorizontalDefinition, 2);
    EXPECT_EQ(m.f_StructureNbPtsToDescribeHalfSection, 19);
    EXPECT_TRUE(m.f_ShowSkin);
    EXPECT_EQ(m.f_StructureTrackCustomGenID, -1);
}

TEST(MastParams, BendAndSections) {
    t_pMat m;
    // Both bend values are percents: 2 becomes 0.02 and 40 becomes 0.4.
    Read(m, pa_cintre, "cintre=(2,40)");
    EXPECT_FLOAT_EQ(m.f_vaCintre, 0.02f);
    EXPECT_FLOAT_EQ(m.f_poCintre, 0.4f);

    // Each group is half-width, half-depth and height, then an optional x and y offset; missing
    // offsets are 0. Every station also gets an empty custom outline, an empty reference, an
    // internal-outline list and a resampling flag set to true.
    EXPECT_FALSE(Read(m, pa_sections, "sections=(0.1,0.08,0)(0.09,0.07,10,0.01)"));
    ASSERT_EQ(m.f_sectionsTube.Count(), 2);
    EXPECT_TRUE(ObjectNear(m.f_sectionsTube.get_element(1), t_vect3{0.09f, 0.07f, 10}));
    EXPECT_EQ(m.f_OffsetSectionsTube.get_element(0), (t_vect2{0, 0}));
    EXPECT_TRUE(ObjectNear(m.f_OffsetSectionsTube.get_element(1), t_vect2{0.01f, 0}));
    ASSERT_EQ(m.f_listePolySections.Count(), 2);
    EXPECT_EQ(m.f_listePolySections.get_element(1)->Count(), 0);
    EXPECT_EQ(m.f_listeRefSections, (t_liste_lignes{"", ""}));
    EXPECT_EQ(m.f_listePolySectionsInternes.Count(), 2);
    EXPECT_TRUE(m.f_listeRediscretiseSections.get_valeur(0) && m.f_listeRediscretiseSections.get_valeur(1));

    // A continued line ends with "/" and adds its stations after the others.
    EXPECT_TRUE(Read(m, pa_sections, "sections=(0.08,0.06,12,0.1,0.2)/"));
    EXPECT_TRUE(ObjectNear(m.f_OffsetSectionsTube.get_element(2), t_vect2{0.1f, 0.2f}));
    EXPECT_EQ(m.f_listeRefSections.size(), 3u);

    Read(m, pa_tailleancragesinduits, "tailleancragesinduits=0.05");
    EXPECT_FLOAT_EQ(m.diago, 0.05f);
    Read(m, pa_listePts, "listepts=(0,0,0)(0.1,0,5)(0,0,10)");
    ASSERT_EQ(m.f_polylineCintre3d.Count(), 3);
    EXPECT_TRUE(ObjectNear(m.f_polylineCintre3d.get_element(1), t_vect3{0.1f, 0, 5}));
}

TEST(MastParams, InducedAnchorages) {
    t_pMat m;
    // Names are stored upper case. A group with only coordinates keeps the default-colour flag and
    // an all-zero colour. The longer group clears the flag and takes its last four values as the
    // colour.
    Read(m, pa_ancragesinduits, "ancragesinduits=(hound,0,0,12)(tip,0,0.1,8,0,255,0,0,255)");
    ASSERT_EQ(m.listeNoms, (t_liste_lignes{"HOUND", "TIP"}));
    EXPECT_TRUE(ObjectNear(m.listePoints.get_element(1), t_vect3{0, 0.1f, 8}));
    EXPECT_TRUE(m.listeCouleursDefault.get_valeur(0));
    EXPECT_EQ(m.listeCouleurs.get_element(0), (t_coul4Byte{0, 0, 0, 0}));
    EXPECT_FALSE(m.listeCouleursDefault.get_valeur(1));
    EXPECT_EQ(m.listeCouleurs.get_element(1), (t_coul4Byte{255, 0, 0, 255}));
}

TEST(MastParams, CustomOutlinesFlagsAndReferences) {
    t_pMat m;
    Read(m, pa_sections, "sections=(0.1,0.08,0)(0.09,0.07,10)");
    // Each group is a point count followed by that many x, y pairs, one group per station in
    // order.
    Read(m, pa_sectionsCustom, "sectionscustom=(3,0.1,0,0,0.1,-0.1,0)(2,1,1,2,x)");
    EXPECT_EQ(Points(*m.f_listePolySections.get_element(0)),
              (std::vector<t_vect2>{{0.1f, 0}, {0, 0.1f}, {-0.1f, 0}}));
    // An unreadable coordinate becomes 0.
    EXPECT_EQ(Points(*m.f_listePolySections.get_element(1)), (std::vector<t_vect2>{{1, 1}, {2, 0}}));

    // More groups than outlines: one flag per outline remains.
    Read(m, pa_propSectionsCustom, "propsectionscustom=(0,1,2)(1,1,2)(0,0,0)(1,1,1)");
    ASSERT_EQ(m.f_listeRediscretiseSections.Count(), 2);
    EXPECT_FALSE(m.f_listeRediscretiseSections.get_valeur(0));
    EXPECT_TRUE(m.f_listeRediscretiseSections.get_valeur(1));
    // A shorter line does not shrink the list, which stays at two flags.
    Read(m, pa_propSectionsCustom, "propsectionscustom=(0,1,2)");
    EXPECT_EQ(m.f_listeRediscretiseSections.Count(), 2);

    // Case is kept, text after a comma in a group is dropped, and the third reference has no
    // station and is ignored.
    Read(m, pa_sectionsRef, "sectionsref=(Sec A)(SEC B,x)(SEC C)");
    EXPECT_EQ(m.f_listeRefSections, (t_liste_lignes{"Sec A", "SEC B"}));

    // The leading (0) names the first station. The next group is one polygon of 3 points: (0,0),
    // (1,0) and (0,1).
    Read(m, pa_sectionsCustomInternalPoly, "sectionscustominternalpoly=(0)(1,3,0,0,1,0,0,1)/");
    ASSERT_EQ(m.f_listePolySectionsInternes.get_element(0)->Count(), 1);
    EXPECT_EQ(m.f_listePolySectionsInternes.get_element(0)->get_element(0)->Count(), 3);
    // The continued line goes on with station 1 and has no leading group.
    Read(m, pa_sectionsCustomInternalPoly, "(2,2,0,0,1,1,1,0,0)", true);
    // The group (2,2,0,0,1,1,1,0,0) reads as two polygons: 2 points (0,0) and (1,1), then 1 point
    // (0,0).
    ASSERT_EQ(m.f_listePolySectionsInternes.get_element(1)->Count(), 2);
    EXPECT_EQ(m.f_listePolySectionsInternes.get_element(1)->get_element(1)->Count(), 1);
}

TEST(MastParams, MalformedStationGroupsAreDropped) {
    t_pMat m;
    Read(m, pa_sections, "sections=(0.1,0.08,0)");
    // A count beyond the coordinates given, a negative count, and a group
    // for a station that does not exist change nothing.
    Read(m, pa_sectionsCustom, "sectionscustom=(99999999,1,2)");
    EXPECT_EQ(m.f_listePolySections.get_element(0)->Count(), 0);
    Read(m, pa_sectionsCustom, "sectionscustom=(-3,1,2)(1,5,5)");
    EXPECT_EQ(m.f_listePolySections.get_element(0)->Count(), 0);
    // The polygon (1,5,0,0) asks for 5 points but gives one pair, so it is dropped. (1,1,0,0)
    // would belong to a second station, which this record lacks.
    Read(m, pa_sectionsCustomInternalPoly, "sectionscustominternalpoly=(0)(1,5,0,0)(1,1,0,0)");
    EXPECT_EQ(m.f_listePolySectionsInternes.get_element(0)->Count(), 0);
    EXPECT_EQ(m.f_listePolySectionsInternes.Count(), 1);
}

TEST(MastParams, DescriptionCutAfterValue17) {
    t_pMat m;
    // The values are read in order: the lower-connection flag and point, the upper-connection flag
    // and point, rotation mode 2, then 1, track mode 3, Young coefficient 1.5, four reference
    // texts and the trimming exclusion 1. The line ends there.
    std::string line = "description=(1,0.1,0.2,0.3,0,0,0,0,2,1,3,1.5,low ,up,ref,int,1)";
    m.DES_InitFromLigneDescription(line);
    EXPECT_TRUE(m.f_SpecificLowerConnection);
    EXPECT_TRUE(ObjectNear(m.f_LowerConnection, t_vect3{0.1f, 0.2f, 0.3f}));
    EXPECT_FALSE(m.f_SpecificUpperConnection);
    EXPECT_EQ(m.f_StructureRotationMode, 2);
    EXPECT_EQ(m.f_StructureTrackMode, 3);
    EXPECT_FLOAT_EQ(m.f_StructureYoungCoeff, 1.5f);
    // The reference text is trimmed and upper-cased, so "low " becomes LOW.
    EXPECT_EQ(m.f_SpecificLowerConnectionRef, "LOW");
    EXPECT_EQ(m.f_RefInternePt1, "INT");
    EXPECT_TRUE(m.Get_ExcludedFromTrimmingPreProcess());
    // The tail takes the line's defaults, not the constructor's.
    EXPECT_EQ(m.f_sectionsProperties.Count(), 0);
    EXPECT_EQ(m.f_StructureYoungModulusGPa, 0.0f);
    EXPECT_EQ(m.f_StructureShearModulusGPa, 0.0f);
    EXPECT_EQ(m.f_StructureSubElemsNumber, 50);
    EXPECT_EQ(m.f_StructurePlanarMeshForAeroLoadHorizontalDefinition, 21);
    EXPECT_EQ(m.f_StructureAeroMode, -1);
    EXPECT_FLOAT_EQ(m.f_StructureSailLinkMeshStretchCoef, 1.5f);
    EXPECT_EQ(m.f_StructureCalculateDragNGauss, 5);
    EXPECT_EQ(m.f_StructureBendMeasurementCurve, 3);  // the track mode
    EXPECT_EQ(m.f_StructureBendMeasurementCurveCustomGenID, -1);
}

TEST(MastParams, DescriptionWithSectionRecords) {
    t_pMat m;
    // After the 17 leading values, the record count 2 opens one group per kind of data. Each group
    // holds one entry per record, in the order marked on the lines below.
    std::string line =
        "description=(0,0,0,0,0,0,0,0,0,0,2,1,,,,,0,"
        "2,0,1200,3,4,5,6,10,1,2,3,4,5,"            // records: height, area, I1, I2, I12, J
        "70,25,0.3,2700,1,"                         // moduli, density, kind
        "1,2,3,4,0.5,0.6,0.7,5,6,7,8,0.9,0.4,0.3,"  // ES .. kCisz per record
        "1,1,40,1,100,2,"                           // ref orientation .. aero mode
        "0.01,0.02,0.03,0.04,"                      // centroids
        "1.2,1,3,30,15,0.5,2,0.8,IQSYS,RS,RE,7,1.7,0.02,1,"
        "0.002,0.003,"  // thicknesses
        "Alu 6061,Desc,69,26,0.33,2710,6,1,1,3,2,0.1,5,9)";
    m.DES_InitFromLigneDescription(line);
    ASSERT_EQ(m.f_sectionsProperties.Count(), 2);
    const t_sectionProperties a = m.f_sectionsProperties.get_element(0);
    const t_sectionProperties b = m.f_sectionsProperties.get_element(1);
    EXPECT_EQ(a.Sec_Height, 0.0f);
    // Area and J are scaled by 1e-6 while heights are not: 1200 becomes 0.0012, 6 becomes 6e-6 and
    // 5 becomes 5e-6.
    EXPECT_FLOAT_EQ(a.Sec_Area, 0.0012f);
    EXPECT_FLOAT_EQ(a.Sec_J, 6e-6f);
    EXPECT_EQ(b.Sec_Height, 10.0f);
    EXPECT_FLOAT_EQ(b.Sec_J, 5e-6f);
    EXPECT_EQ(m.f_StructureYoungModulusGPa, 70.0f);
    EXPECT_EQ(m.f_typeInfoSectionProperties, 1);
    // Each record takes seven values: ES first, GJ fourth, ML fifth and kCisz last. Record a reads
    // 1 … 0.7 and record b reads 5 … 0.3.
    EXPECT_EQ(a.Sec_ES, 1.0);
    EXPECT_EQ(a.Sec_GJ, 4.0);
    EXPECT_FLOAT_EQ(a.Sec_kCisz, 0.7f);
    EXPECT_EQ(b.Sec_ES, 5.0);
    EXPECT_FLOAT_EQ(b.Sec_ML, 0.9f);
    EXPECT_TRUE(m.f_UseRefOrientation);
    EXPECT_EQ(m.f_typeCourbeCintre, 1);
    EXPECT_EQ(m.f_StructureSubElemsNumber, 40);
    EXPECT_EQ(m.f_StructureAeroMode, 2);
    EXPECT_TRUE(ObjectNear(b.Sec_BarySection, t_vect2{0.03f, 0.04f}));
    EXPECT_FLOAT_EQ(m.f_StructureFluidMeshWidthFactor, 1.2f);
    EXPECT_TRUE(m.f_StructureMergeVOI);
    EXPECT_EQ(m.f_StructurePlanarMeshForAeroLoadHorizontalDefinition, 30);
    EXPECT_EQ(m.f_StructureNbPtsToDescribeHalfSection, 15);
    EXPECT_EQ(m.f_IQ_System, "IQSYS");
    EXPECT_EQ(m.f_IQ_BeamReleaseEnd, "RE");
    EXPECT_EQ(m.f_StructureTrackCustomGenID, 7);
    EXPECT_EQ(m.f_StructureTranslationMode, 1);
    EXPECT_FLOAT_EQ(b.Sec_Thickness, 0.003f);
    // The material name opens a second moduli group: 69, 26, 0.33, 2710. Only its density is
    // checked, and f_StructureYoungModulusGPa keeps the earlier 70.
    EXPECT_EQ(m.f_Structure_MaterialRef, "Alu 6061");
    EXPECT_FLOAT_EQ(m.f_Structure_Material_Density, 2710.0f);
    EXPECT_EQ(m.f_StructureCalculateDragNGauss, 6);
    EXPECT_TRUE(m.f_StructureForceBeamDivisionAtUserDefinedSections);
    EXPECT_EQ(m.f_StructureEFBeamModel, 3);
    EXPECT_FLOAT_EQ(m.f_StructureAttachmentTranslationStiffnessCoeff, 0.1f);
    EXPECT_EQ(m.f_StructureBendMeasurementCurve, 5);
    EXPECT_EQ(m.f_StructureBendMeasurementCurveCustomGenID, 9);
}

TEST(MastParams, DescriptionRecordsCutShortTakeGroupDefaults) {
    t_pMat m;
    // The one record is cut after its area. Height 5 and area 1200 are read, and every later field
    // takes its group default.
    std::string line = "description=(0,0,0,0,0,0,0,0,0,0,0,1,,,,,0,1,5,1200)";
    m.DES_InitFromLigneDescription(line);
    ASSERT_EQ(m.f_sectionsProperties.Count(), 1);
    const t_sectionProperties p = m.f_sectionsProperties.get_element(0);
    EXPECT_EQ(p.Sec_Height, 5.0f);
    EXPECT_FLOAT_EQ(p.Sec_Area, 0.0012f);
    EXPECT_EQ(p.Sec_kCisy, 0.5f);
    EXPECT_EQ(p.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
    EXPECT_EQ(p.Sec_Thickness, -1.0f);
}

TEST(MastParams, SquareSectionsAndSynchronisation) {
    t_pMat m;
    Read(m, pa_sections, "sections=(0.05,0.03,4)(0.04,0.02,9)");
    // Each outline becomes a 7-point rectangle from its station's half-width and half-depth,
    // starting and ending at (a, 0), and its resampling flag is cleared.
    m.setSquareSections();
    EXPECT_EQ(Points(*m.f_listePolySections.get_element(0)), (std::vector<t_vect2>{{0.05f, 0},
                                                                                   {0.05f, 0.03f},
                                                                                   {-0.05f, 0.03f},
                                                                                   {-0.05f, 0},
                                                                                   {-0.05f, -0.03f},
                                                                                   {0.05f, -0.03f},
                                                                                   {0.05f, 0}}));
    EXPECT_FALSE(m.f_listeRediscretiseSections.get_valeur(0));
    EXPECT_FALSE(m.f_listeRediscretiseSections.get_valeur(1));
    m.setSquareSections();  // again: replaced, not appended
    EXPECT_EQ(m.f_listePolySections.get_element(1)->Count(), 7);

    t_sectionProperties first = k_sectionPropertiesDefaut;
    first.Sec_Area = 3;
    m.f_sectionsProperties.ajouter(first);
    // Synchronisation gives one record per station. The existing record keeps its area 3 and takes
    // its station's height 4; the missing second record is a default one at height 9.
    m.SynchroniserSectionsProperties();
    ASSERT_EQ(m.f_sectionsProperties.Count(), 2);
    EXPECT_EQ(m.f_sectionsProperties.get_element(0).Sec_Height, 4.0f);
    EXPECT_EQ(m.f_sectionsProperties.get_element(0).Sec_Area, 3.0f);
    EXPECT_EQ(m.f_sectionsProperties.get_element(1).Sec_Height, 9.0f);
    EXPECT_EQ(m.f_sectionsProperties.get_element(1).Sec_kCisy, 0.5f);
}

TEST(MastParams, CopyAndBaseCodes) {
    t_pMat m;
    Read(m, pa_sections, "sections=(0.05,0.03,4)");
    Read(m, pa_nom, "nom=MAST");
    m.Set_ExcludedFromTrimmingPreProcess(true);
    m.f_sectionsProperties.ajouter(k_sectionPropertiesDefaut);
    const std::unique_ptr<t_pElt> copy = m.get_copy();
    auto* c = dynamic_cast<t_pMat*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->nom, "MAST");
    EXPECT_TRUE(c->Get_ExcludedFromTrimmingPreProcess());
    EXPECT_EQ(c->f_listePolySections.Count(), 1);
    // The copy's outlines are separate objects, not shared pointers.
    EXPECT_NE(c->f_listePolySections.get_element(0), m.f_listePolySections.get_element(0));
    EXPECT_EQ(c->f_sectionsProperties.Count(), 1);
    std::string other = "xyz";
    bool continued = false;
    // A code this record does not handle returns false.
    EXPECT_FALSE(m.LireParamValueFromLigneFichierDES(pa_escalier, other, continued));
}

TEST(MastParams, NettoyerTexteDES) {
    std::string t = "Alu 6061 (T6), E=70; [x]";
    // Parentheses and square brackets become braces, and commas, "=" and ";" become "_". Spaces
    // and other characters stay.
    NettoyerTexteDES(t);
    EXPECT_EQ(t, "Alu 6061 {T6}_ E_70_ {x}");
}

TEST(MastParamsFuzz, SeedCorpusReplays) {
    // Passes only if at least 10 corpus entries are replayed.
    EXPECT_GE(tv::test::ReplayCorpus("mast_parameter_lines", tv_fuzz_mast_parameter_lines), 10);
}

}  // namespace
