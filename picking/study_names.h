#pragma once
// The window's global lists kept up to date with a study: the export names
// given to the values of its tools and profiles, and the names of its
// global parameters.

#include <string>
#include <vector>

class t_TWVProject;

namespace tv {

// Both add every trimmed, non-empty export name of the study's measurer
// tools, then of its profiles, that the list lacks; nothing is removed.
// CollectExportNames sorts the list once at the end (the names of the
// study in the window), MergeProjectExportNames after each addition (a
// study copied into the controls).
void CollectExportNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names);
void MergeProjectExportNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names);

// Appends every trimmed, non-empty parameter name of the study that the
// list lacks, in the study's order; true when one was added.
bool MergeParameterNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names);

}  // namespace tv
