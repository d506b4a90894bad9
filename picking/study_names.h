#pragma once
// The window's global lists kept up to date with a study: the export names
// given to the values of its tools and profiles, and the names of its
// global parameters.

#include <string>
#include <vector>

class t_TWVProject;

namespace tv {

// Adds every trimmed, non-empty export name of the study's measurer tools,
// then of its profiles, that the list lacks. The list is sorted after each
// addition (p_sortEach) or once at the end; nothing is removed.
void MergeExportNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names, bool p_sortEach);

// Appends every trimmed, non-empty parameter name of the study that the
// list lacks, in the study's order; true when one was added.
bool MergeParameterNames(const t_TWVProject& p_study, std::vector<std::string>& pv_names);

}  // namespace tv
