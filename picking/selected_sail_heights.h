#pragma once
// The heights the 3D panel's selected sail gives the study's profiles: the
// sail named in the sail-ID box, its stripes from the sails file, and for a
// head-anchor stripe the anchors of the category named in the category box.

#include <string>
#include <vector>

class t_SailConfigLibrary;
class t_TWPicking3DSettings;
class t_outilMesureList;

namespace tv {

// Nothing when the sails file has no sail of that ID. Otherwise every
// profile named like one of the sail's stripes (ignoring case) takes that
// stripe's luff height, stripes in file order. Returns the IDs of the
// stripes whose height could not be computed (a head-anchor stripe whose
// margins leave no luff, or with no category known): their profiles keep
// their heights.
std::vector<std::string> ApplySelectedSailStripeHeights(const t_SailConfigLibrary& p_library,
                                                        const t_TWPicking3DSettings& p_settings,
                                                        const std::string& p_sailID,
                                                        const std::string& p_sailCategory,
                                                        t_outilMesureList& pv_profiles);

}  // namespace tv
