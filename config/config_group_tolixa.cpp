// Import of measured sail shapes (group key "Tolixa").

#include "config/config_production_tables.h"

namespace tv {

// Mainsail and genoa settings run in parallel rows. Only the mainsail has the sheeting-angle flag,
// head and boom rows, while the genoa has a sheeting-angle choice with a defined value defaulting
// to 13 and two clew rows.
const GroupTable<t_TolixaImportParameters>& TolixaTable() {
    using G = t_TolixaImportParameters;
    // Built once on first call. TV_FIELD_SECTION supplies each field together with its section and
    // value name, and a second argument, where given, is the row's default, such as 1 for
    // MainsailId.
    static const GroupTable<G> table{
        "Tolixa",
        {
            BoolValue(TV_FIELD_SECTION(ShowDialogForEachImportedTolixaSituation), true),
            BoolValue(TV_FIELD_SECTION(FlipStarboardToPort), true),
            IntValue(TV_FIELD_SECTION(HeelValueUse)),
            StringValue(TV_FIELD_SECTION(HullReferential)),
            BoolValue(TV_FIELD_SECTION(MainsailAdjustLuffShape)),
            BoolValue(TV_FIELD_SECTION(MainsailAdjustLeechRoach)),
            BoolValue(TV_FIELD_SECTION(MainsailAdjustProfilesNumbersAndHeight), true),
            BoolValue(TV_FIELD_SECTION(MainsailAdjustSheetingAngle)),
            StringValue(TV_FIELD_SECTION(MainsailBoomReferential)),
            IntValue(TV_FIELD_SECTION(MainsailAdjustHeadTwist)),
            RealValue(TV_FIELD_SECTION(MainsailHeadTwistValue), 0.1f),
            BoolValue(TV_FIELD_SECTION(MainsailAdjustHeadLength)),
            RealValue(TV_FIELD_SECTION(MainsailHeadLengthValue), 1.0f),
            BoolValue(TV_FIELD_SECTION(GenoaAdjustLuffShape)),
            BoolValue(TV_FIELD_SECTION(GenoaAdjustLeechRoach)),
            BoolValue(TV_FIELD_SECTION(GenoaAdjustProfilesNumbersAndHeight), true),
            IntValue(TV_FIELD_SECTION(GenoaSheetingAngleUse)),
            RealValue(TV_FIELD_SECTION(GenoaSheetingAngleDefinedValue), 13.0f),
            StringValue(TV_FIELD_SECTION(GenoaClewElement)),
            StringValue(TV_FIELD_SECTION(GenoaClewInternalPoint)),
            IntValue(TV_FIELD_SECTION(GenoaId)),
            IntValue(TV_FIELD_SECTION(MainsailId), 1),
        }};
    return table;
}

// Binds the table above under the name Tolixa, with the same macro the tool groups use.
TV_BIND_TABLE_GROUP(Tolixa)

}  // namespace tv
