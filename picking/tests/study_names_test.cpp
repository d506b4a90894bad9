// The global lists of export names and parameter names kept up to date
// with a study.

#include <gtest/gtest.h>

#include <memory>

#include "picking/measurement_tool.h"
#include "picking/study_names.h"
#include "picking/study_project.h"

namespace tv {
namespace {

void AddTool(t_outilMesureList& p_list, std::vector<std::string> p_exports) {
    auto o = std::make_unique<t_outilMesure>();
    o->f_listeNomExport = std::move(p_exports);
    p_list.ajouter(std::move(o));
}

TEST(StudyNames, ExportNamesTrimmedOnceAndSorted) {
    t_TWVProject study;
    AddTool(study.f_liste_outils, {" zeta ", "", "alpha"});
    AddTool(study.f_liste_profil, {"mid", "alpha", "   "});
    std::vector<std::string> names = {"kept"};
    CollectExportNames(study, names);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "kept", "mid", "zeta"}));
    // Nothing new: nothing changes; an older name is never removed.
    study.f_liste_outils[0]->f_listeNomExport = {"alpha"};
    MergeProjectExportNames(study, names);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "kept", "mid", "zeta"}));

    std::vector<std::string> eachTime = {"z"};
    MergeProjectExportNames(study, eachTime);
    EXPECT_EQ(eachTime, (std::vector<std::string>{"alpha", "mid", "z"}));
}

TEST(StudyNames, ParameterNamesAppendedInStudyOrder) {
    t_TWVProject study;
    study.f_GlobalParameters = {" Wind ", "TWS", "", "Sea"};
    std::vector<std::string> names = {"TWS", "TWA", "BS"};
    EXPECT_TRUE(MergeParameterNames(study, names));
    EXPECT_EQ(names, (std::vector<std::string>{"TWS", "TWA", "BS", "Wind", "Sea"}));
    EXPECT_FALSE(MergeParameterNames(study, names));
}

// Every byte up to the space is a blank at the ends: a name of control
// characters only is no name.
TEST(StudyNames, ControlCharactersAtTheEndsAreBlanks) {
    t_TWVProject study;
    study.f_GlobalParameters = {"\vWind\x1F", "\x01\x02", "Sea\x7F"};
    std::vector<std::string> names = {"Wind"};
    EXPECT_TRUE(MergeParameterNames(study, names));
    EXPECT_EQ(names, (std::vector<std::string>{"Wind", "Sea\x7F"}));
}

}  // namespace
}  // namespace tv
