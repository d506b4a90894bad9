// Files, sails and rig element names of a wing-sail project (group key "ZOBRN").

#include "config/config_production_tables.h"

namespace tv {

// Each of the three slots has a file, a sail index, and head and foot names in T, CB and DR forms.
// FileJSON stands apart from the three numbered files, and the remaining rows name rig elements,
// traveler positions and angles.
const GroupTable<t_configZOBRN>& ZOBRNTable() {
    using G = t_configZOBRN;
    // Built once on first call. Most rows take their section and value name from TV_FIELD_SECTION,
    // while the Cb and Dr rows name them outright; field HeadCb1, for example, is stored in
    // section HeadCB1 under Value, with CB and DR in capitals. Renaming such a field leaves its
    // stored section unchanged. Sail1 to Sail3 and Tack default to -1, and the angle and traveler
    // position rows are strings, so they are stored and read as text.
    static const GroupTable<G> table{"ZOBRN",
                                     {
                                         StringValue(TV_FIELD_SECTION(File1)),
                                         StringValue(TV_FIELD_SECTION(File2)),
                                         StringValue(TV_FIELD_SECTION(File3)),
                                         StringValue(TV_FIELD_SECTION(FileJSON)),
                                         IntValue(TV_FIELD_SECTION(Sail1), -1),
                                         IntValue(TV_FIELD_SECTION(Sail2), -1),
                                         IntValue(TV_FIELD_SECTION(Sail3), -1),
                                         StringValue(TV_FIELD_SECTION(HeadT1)),
                                         StringValue(TV_FIELD_SECTION(HeadT2)),
                                         StringValue(TV_FIELD_SECTION(HeadT3)),
                                         StringValue(&G::HeadCb1, "HeadCB1", "Value"),
                                         StringValue(&G::HeadCb2, "HeadCB2", "Value"),
                                         StringValue(&G::HeadCb3, "HeadCB3", "Value"),
                                         StringValue(&G::HeadDr1, "HeadDR1", "Value"),
                                         StringValue(&G::HeadDr2, "HeadDR2", "Value"),
                                         StringValue(&G::HeadDr3, "HeadDR3", "Value"),
                                         StringValue(TV_FIELD_SECTION(FootT1)),
                                         StringValue(TV_FIELD_SECTION(FootT2)),
                                         StringValue(TV_FIELD_SECTION(FootT3)),
                                         StringValue(&G::FootCb1, "FootCB1", "Value"),
                                         StringValue(&G::FootCb2, "FootCB2", "Value"),
                                         StringValue(&G::FootCb3, "FootCB3", "Value"),
                                         StringValue(&G::FootDr1, "FootDR1", "Value"),
                                         StringValue(&G::FootDr2, "FootDR2", "Value"),
                                         StringValue(&G::FootDr3, "FootDR3", "Value"),
                                         IntValue(TV_FIELD_SECTION(Tack), -1),
                                         StringValue(TV_FIELD_SECTION(BoatRefElem)),
                                         StringValue(TV_FIELD_SECTION(JibTrackElem)),
                                         StringValue(TV_FIELD_SECTION(JibTrackTravelerPos)),
                                         StringValue(TV_FIELD_SECTION(MainTrackElem)),
                                         StringValue(TV_FIELD_SECTION(MainTrackTravelerPos)),
                                         StringValue(TV_FIELD_SECTION(BoomElem)),
                                         StringValue(TV_FIELD_SECTION(BoomLateralAngle)),
                                         StringValue(TV_FIELD_SECTION(BoomVerticalAngle)),
                                         StringValue(TV_FIELD_SECTION(MastElem)),
                                         StringValue(TV_FIELD_SECTION(TopControlArmElem)),
                                         StringValue(TV_FIELD_SECTION(MastBallElem)),
                                         StringValue(TV_FIELD_SECTION(MastRotationAngle)),
                                         StringValue(TV_FIELD_SECTION(TopControlArmRotationAngle)),
                                         StringValue(TV_FIELD_SECTION(MastTipFallOffElem)),
                                         StringValue(TV_FIELD_SECTION(MastTipFallOffAngle)),
                                         StringValue(TV_FIELD_SECTION(MastRakeElem)),
                                         StringValue(TV_FIELD_SECTION(MastRakeAngle)),
                                     }};
    return table;
}

// Binds ZOBRNTable under the group name ZOBRN.
TV_BIND_TABLE_GROUP(ZOBRN)

}  // namespace tv
