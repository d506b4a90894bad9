// The tube's DES block written and read back by the parameter readers,
// scaling with and without the sections, the dependent reference and the
// HTML report.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "foundation/number_text.h"
#include "rig/mast_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Reads the lines of one written block back into a new parameter record.
std::unique_ptr<t_pMat> Reread(const t_liste_lignes& p_lines) {
    // Maps each DES key, taken as the text before '=', to the parameter code that
    // LireParamValueFromLigneFichierDES expects.
    static const std::map<std::string, t_parametre> k_codes{
        {"nom", pa_nom},
        {"visible", pa_visible},
        {"couleur", pa_couleur},
        {"position", pa_position},
        {"angles", pa_angles},
        {"code", pa_code},
        {"cintre", pa_cintre},
        {"tailleancragesinduits", pa_tailleancragesinduits},
        {"sections", pa_sections},
        {"sectionscustom", pa_sectionsCustom},
        {"propsectionscustom", pa_propSectionsCustom},
        {"sectionsref", pa_sectionsRef},
        {"sectionscustominternalpoly", pa_sectionsCustomInternalPoly},
        {"ancragesinduits", pa_ancragesinduits},
        {"dossier", pa_dossier},
        {"description", pa_description},
        {"listepts", pa_listePts},
    };
    auto p = std::make_unique<t_pMat>();
    for (const std::string& l : p_lines) {
        // Lines without '=' use the whole line as the key; keys not in the map, such as "[MAT",
        // "]" or "longueur", are skipped.
        const auto it = k_codes.find(l.substr(0, l.find('=')));
        if (it == k_codes.end()) continue;
        // The reader receives a mutable copy of the line together with its own continuation flag.
        std::string line = l;
        bool continued = false;
        p->LireParamValueFromLigneFichierDES(it->second, line, continued);
    }
    return p;
}

// Builds a tube record that fills sections, bend, two induced anchorages, points, an inner
// outline, references, section properties, material and folder data, with several texts holding
// parentheses, commas and '=' to exercise escaping.
std::unique_ptr<t_pMat> FullParameters() {
    auto p = std::make_unique<t_pMat>();
    p->nom = "MAST";
    bool continued = false;
    for (auto [code, text] : std::initializer_list<std::pair<t_parametre, std::string>>{
             {pa_sections, "sections=(0.1,0.08,0)(0.09,0.07,12,0.01,0.002)"},
             {pa_cintre, "cintre=(2,40)"},
             {pa_ancragesinduits, "ancragesinduits=(hound,0,0,9)(tip,0,0.1,11,0,255,0,0,255)"},
             {pa_listePts, "listepts=(0,0,0)(0.1,0,6)(0,0,12)"}}) {
        std::string line = text;
        p->LireParamValueFromLigneFichierDES(code, line, continued);
    }
    p->setSquareSections();
    // Marks section 0 for rediscretising, so the flag is written and read back too.
    p->f_listeRediscretiseSections.SET_valeur(0, true);
    auto innerOutline = std::make_unique<t_polygone_2d>();
    innerOutline->Ajouter({0.01f, 0});
    innerOutline->Ajouter({0, 0.01f});
    innerOutline->Ajouter({-0.01f, 0});
    // Adds one inner outline to section 1; the round trip checks that section 1 still has exactly
    // one.
    p->f_listePolySectionsInternes.get_element(1)->Ajouter(std::move(innerOutline));
    // Both references hold characters the writer escapes: they come back as "SEC _A_" and "B_2".
    p->f_listeRefSections = {"SEC (A)", "B,2"};
    t_sectionProperties r = k_sectionPropertiesDefaut;
    r.Sec_Area = 0.0012f;
    r.Sec_I1 = 3.4e-6f;
    r.Sec_ES = 8.4e7;
    r.Sec_ML = 3.2f;
    // Two property records are given: the first keeps the default thickness, and the second adds a
    // height of 12, a thickness of 0.002 and an offset barycentre.
    p->f_sectionsProperties.ajouter(r);
    r.Sec_Height = 12;
    r.Sec_Thickness = 0.002f;
    r.Sec_BarySection = {0.001f, 0};
    p->f_sectionsProperties.ajouter(r);
    p->f_Structure_MaterialRef = "Alu 6061 (T6), E=70";
    p->f_Structure_Material_Description = "extruded";
    p->f_StructureRotationMode = 3;
    p->f_RefPt1 = "HULL";
    p->f_RefInternePt1 = "STEP";
    p->infos_dossier.id = "J-1, a";
    p->infos_dossier.notes = "n";
    return p;
}

// Returns the comma-separated items after the first '(' with the last character dropped, so
// "description=(1,2)" gives {"1","2"}.
std::vector<std::string> Values(const std::string& p_ligne) {
    std::vector<std::string> v;
    std::string inner = p_ligne.substr(p_ligne.find('(') + 1);
    inner.pop_back();
    std::stringstream ss(inner);
    std::string item;
    while (std::getline(ss, item, ',')) v.push_back(item);
    return v;
}

TEST(MastDes, BlockRoundTrip) {
    t_Mat tube(FullParameters());
    t_liste_lignes first;
    // Writes the block, reads it into a new record and writes that record again; every line must
    // match, except the description, whose numeric values may differ by rounding.
    tube.Ecrire_DansStringList(first, "", nullptr, false, false);
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(first.front(), "[MAT");
    EXPECT_EQ(first.back(), "]");

    t_Mat reread(Reread(first));
    t_liste_lignes second;
    reread.Ecrire_DansStringList(second, "", nullptr, false, false);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i].rfind("description=", 0) != 0) {
            EXPECT_EQ(first[i], second[i]);
            continue;
        }
        // The x 1e6 values may differ in their last digit.
        const std::vector<std::string> a = Values(first[i]), b = Values(second[i]);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (a[k] == b[k]) continue;
            EXPECT_TRUE(tv::test::NearRel(std::atof(a[k].c_str()), std::atof(b[k].c_str()), 1e-6)) << k;
        }
        // In the written material reference, '(' and ')' become braces and ',' and '=' become
        // underscores.
        EXPECT_NE(first[i].find("Alu 6061 {T6}_ E_70"), std::string::npos);
        // The description holds 58 fixed values plus 16 for each section, so the two sections give
        // 90.
        EXPECT_EQ(a.size(), 58u + 16u * 2u);
    }
    const t_pMat& p = reread.pMat();
    EXPECT_EQ(p.f_listeRefSections, (t_liste_lignes{"SEC _A_", "B_2"}));
    // The comma in the folder id is escaped to an underscore and stays escaped after reading back.
    EXPECT_EQ(p.infos_dossier.id, "J-1_ a");
    EXPECT_EQ(p.f_listePolySectionsInternes.get_element(1)->Count(), 1);
    // The colour given on the tip anchorage line survives the write and read as entry 1 of the
    // colour list.
    EXPECT_EQ(p.listeCouleurs.get_element(1), (t_coul4Byte{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(p.f_sectionsProperties.get_element(1).Sec_Thickness, 0.002f);
}

TEST(MastDes, TubeWithoutSections) {
    t_Mat tube(std::make_unique<t_pMat>());
    t_liste_lignes lines;
    tube.Ecrire_DansStringList(lines, "", nullptr, false, false);
    int sections = 0;
    // A record with no sections writes no line starting with "section", but the length, folder and
    // point lines are still written.
    for (const std::string& l : lines) sections += l.rfind("section", 0) == 0;
    EXPECT_EQ(sections, 0);
    const auto startsWith = [&](const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(startsWith("longueur="));
    EXPECT_TRUE(startsWith("dossier=("));
    EXPECT_TRUE(startsWith("listepts="));
    for (const std::string& l : lines) {
        if (l.rfind("description=", 0) == 0) {
            // With no sections, the description keeps only its 58 fixed values.
            EXPECT_EQ(Values(l).size(), 58u);
        }
    }
    // Written and read back, the tube still builds (an empty skin).
    t_Mat reread(Reread(lines));
    // A tube read back without sections still rebuilds, and it reports 0 global sections.
    reread.Recalculer3DSiNecessaire();
    EXPECT_EQ(reread.NbSecGlob(), 0);
}

TEST(MastDes, Scaling) {
    t_Mat a(FullParameters());
    // Scaling everything except the sections doubles the positions along the tube (12 becomes 24,
    // 11 becomes 22, the bend end becomes 24) but keeps the section widths, offsets, transverse
    // coordinates and the given thickness.
    a.ScaleElemExceptSections(2, &a);
    const t_pMat& p = a.pMat();
    EXPECT_TRUE(ObjectNear(p.f_sectionsTube.get_element(1), t_vect3{0.09f, 0.07f, 24}));
    EXPECT_TRUE(ObjectNear(p.f_OffsetSectionsTube.get_element(1), t_vect2{0.01f, 0.002f}));
    EXPECT_TRUE(ObjectNear(p.listePoints.get_element(1), t_vect3{0, 0.1f, 22}));
    EXPECT_TRUE(ObjectNear(p.f_listePolySections.get_element(0)->get_element(1), t_vect2{0.1f, 0.08f}));
    // The first section's thickness stays at -1 under both kinds of scaling, while a given
    // thickness is doubled only by the full scaling.
    EXPECT_EQ(p.f_sectionsProperties.get_element(0).Sec_Thickness, -1.0f);
    EXPECT_FLOAT_EQ(p.f_sectionsProperties.get_element(1).Sec_Thickness, 0.002f);
    EXPECT_FLOAT_EQ(p.f_sectionsProperties.get_element(1).Sec_Height, 24.0f);
    EXPECT_FLOAT_EQ(p.diago, 0.02f);
    EXPECT_TRUE(ObjectNear(p.f_polylineCintre3d.get_element(2), t_vect3{0, 0, 24}));

    t_Mat b(FullParameters());
    // Full scaling also doubles the section widths, offsets, outline points, thickness and
    // barycentre, but leaves the section area unchanged.
    b.ScaleElem(2, nullptr);
    const t_pMat& q = b.pMat();
    EXPECT_TRUE(ObjectNear(q.f_sectionsTube.get_element(1), t_vect3{0.18f, 0.14f, 24}));
    EXPECT_TRUE(ObjectNear(q.f_OffsetSectionsTube.get_element(1), t_vect2{0.02f, 0.004f}));
    EXPECT_TRUE(ObjectNear(q.listePoints.get_element(1), t_vect3{0, 0.2f, 22}));
    EXPECT_TRUE(ObjectNear(q.f_listePolySections.get_element(0)->get_element(1), t_vect2{0.2f, 0.16f}));
    EXPECT_EQ(q.f_sectionsProperties.get_element(0).Sec_Thickness, -1.0f);
    EXPECT_FLOAT_EQ(q.f_sectionsProperties.get_element(1).Sec_Thickness, 0.004f);
    EXPECT_FLOAT_EQ(q.f_sectionsProperties.get_element(1).Sec_BarySection[0], 0.002f);
    EXPECT_FLOAT_EQ(q.f_sectionsProperties.get_element(0).Sec_Area, 0.0012f);  // not scaled
}

TEST(MastDes, DependentReference) {
    t_Mat tube(FullParameters());
    t_liste_lignes refs, names, innerOutlines;
    // The dependent reference comes from f_RefPt1 with the tube's own name beside it, and the
    // inner reference comes from f_RefInternePt1.
    tube.GetRefElementDependants(refs, false, false, &names);
    tube.GetRefInterneElementDependants(innerOutlines, false, false);
    EXPECT_EQ(refs, (t_liste_lignes{"HULL"}));
    EXPECT_EQ(names, (t_liste_lignes{"MAST"}));
    EXPECT_EQ(innerOutlines, (t_liste_lignes{"STEP"}));
    // Index 1 matches no reference and has no effect; index 0 renames the reference.
    tube.SetNomRefElementDependant(1, "X");
    tube.SetNomRefElementDependant(0, "DECK");
    tube.SetNomRefInterneElementDependant(0, "PLATE");
    EXPECT_EQ(tube.pMat().f_RefPt1, "DECK");
    EXPECT_EQ(tube.pMat().f_RefInternePt1, "PLATE");
    tube.set_aDessiner(false);
    t_liste_lignes empty;
    // With the third argument true, the hidden tube reports no references.
    tube.GetRefElementDependants(empty, false, true, nullptr);
    EXPECT_TRUE(empty.empty());
}

// Joins the report lines with newlines so the tests can search the whole text.
std::string Joined(const t_liste_lignes& l) {
    std::string s;
    for (const std::string& x : l) s += x + "\n";
    return s;
}

TEST(MastReport, ModesSectionsAndAnchorages) {
    t_Mat tube(FullParameters());
    tube.set_identificateur("MAST");
    t_liste_lignes html;
    tube.ExportToReport(html, true);
    const std::string text = Joined(html);
    // Rotation mode 3 and the bend "(2,40)" appear in the report as text, the bend with two
    // decimals as "2.00% @ 40.00%".
    EXPECT_NE(text.find("Free, only fore-aft (Rot. stiffness coeff.: Default)"), std::string::npos);
    EXPECT_NE(text.find("2.00% @ 40.00%"), std::string::npos);
    EXPECT_NE(text.find("Tube sections"), std::string::npos);
    EXPECT_NE(text.find("Internal points"), std::string::npos);
    // The anchorages are listed in the order they were given, so HOUND comes before TIP.
    EXPECT_LT(text.find("HOUND"), text.find("TIP"));
    EXPECT_NE(text.find("(Pos, Y and Z in local coordinate system)"), std::string::npos);

    t_Mat empty(std::make_unique<t_pMat>());
    t_liste_lignes html2;
    empty.ExportToReport(html2, false);
    const std::string text2 = Joined(html2);
    // An empty record is reported with rotation "Blocked" and has no internal points section.
    EXPECT_NE(text2.find("Blocked"), std::string::npos);
    EXPECT_EQ(text2.find("Internal points"), std::string::npos);
    // Parsed by Python's html.parser when it is on this machine.
    if (std::system("python3 -c 'import html.parser' > /dev/null 2>&1") == 0) {
        const std::string path = ::testing::TempDir() + "mast_report.html";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text2.c_str(), f);
        std::fclose(f);
        const std::string command =
            "python3 -c \"import html.parser,sys; p=html.parser.HTMLParser(); "
            "p.feed(open(sys.argv[1]).read()); p.close()\" " +
            path;
        // A zero exit status means the parser read and closed the whole report without raising an
        // exception.
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

}  // namespace
