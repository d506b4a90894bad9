// The window's global lists kept up to date with a study.

#include "picking/study_names.h"

#include <algorithm>

#include "foundation/text_helpers.h"
#include "picking/measurement_tool.h"
#include "picking/study_project.h"

namespace tv {

namespace {

bool Contains(const std::vector<std::string>& p_names, const std::string& p_name) {
    return std::find(p_names.begin(), p_names.end(), p_name) != p_names.end();
}

// Gathers the trimmed export names of every tool in f_liste_outils, then f_liste_profil, into
// pv_names, passing over blank names and names already in the list, including ones added earlier
// in the same call.
void AddExportNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names, bool p_sortEach) {
    for (const t_outilMesureList* list : {&p_study.f_liste_outils, &p_study.f_liste_profil}) {
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            for (const std::string& raw : (*list)[i]->f_listeNomExport) {
                const std::string name = TrimBlanks(raw);
                if (name.empty() || Contains(pv_names, name)) continue;
                pv_names.push_back(name);
                // Sorting after each addition keeps pv_names in order at every step, not only at
                // the end.
                if (p_sortEach) std::sort(pv_names.begin(), pv_names.end());
            }
        }
    }
    // Sorts the whole list once, including names that were there before the call.
    if (!p_sortEach) std::sort(pv_names.begin(), pv_names.end());
}

}  // namespace

void CollectExportNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names) {
    AddExportNames(p_study, pv_names, false);
}

void MergeProjectExportNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names) {
    AddExportNames(p_study, pv_names, true);
}

// Appends new trimmed parameter names in study order, unsorted; returns true only when at least
// one was added.
bool MergeParameterNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names) {
    bool added = false;
    for (const std::string& raw : p_study.f_GlobalParameters) {
        const std::string name = TrimBlanks(raw);
        if (name.empty() || Contains(pv_names, name)) continue;
        pv_names.push_back(name);
        added = true;
    }
    return added;
}

}  // namespace tv
