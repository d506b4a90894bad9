// Settings of the family's tools: the batch wizard (group key "TWBatch3"),
// photo scenes with GPS tracks, the sun position tool, picture mapping,
// action steps and the camera positioning tool.

#include "config/config_production_tables.h"

namespace tv {

// The group key TWBatch3 is what the store sees, not the type's name, so the stored values are
// found by that string alone.
const GroupTable<t_configTWWizard>& TWWizardTable() {
    using G = t_configTWWizard;
    // Built once on first call; ShowIntro defaults to true, and ViewStyle is given no explicit
    // default.
    static const GroupTable<G> table{"TWBatch3",
                                     {
                                         IntValue(TV_FIELD_SECTION(ViewStyle)),
                                         BoolValue(TV_FIELD_SECTION(ShowIntro), true),
                                     }};
    return table;
}

// Boat and camera have matching rows: a track file, a referential, and day and time offsets. The
// offsets are held as text with the same defaults, 0 and 00:00:00, for both.
const GroupTable<t_configGPSScene>& GPSSceneTable() {
    using G = t_configGPSScene;
    static const GroupTable<G> table{"GPSScene",
                                     {
                                         StringValue(TV_FIELD_SECTION(BoatFile)),
                                         StringValue(TV_FIELD_SECTION(BoatReferential)),
                                         StringValue(TV_FIELD_SECTION(BoatDayOffset), "0"),
                                         StringValue(TV_FIELD_SECTION(BoatTimeOffset), "00:00:00"),
                                         StringValue(TV_FIELD_SECTION(CameraFile)),
                                         StringValue(TV_FIELD_SECTION(CameraReferential)),
                                         StringValue(TV_FIELD_SECTION(CameraDayOffset), "0"),
                                         StringValue(TV_FIELD_SECTION(CameraTimeOffset), "00:00:00"),
                                         StringValue(TV_FIELD_SECTION(PicturesFolder)),
                                         BoolValue(TV_FIELD_SECTION(RecomputeBoatHeading)),
                                     }};
    return table;
}

// Latitude, longitude and date-time are held as text, while the UTC offset is stored as an int
// index with default -1.
const GroupTable<t_configSunPosParams>& SunPosParamsTable() {
    using G = t_configSunPosParams;
    static const GroupTable<G> table{"SunPosParams",
                                     {
                                         StringValue(TV_FIELD_SECTION(ObsLatitude)),
                                         StringValue(TV_FIELD_SECTION(ObsLongitude)),
                                         StringValue(TV_FIELD_SECTION(ObsDateTime)),
                                         IntValue(TV_FIELD_SECTION(ObsUTCOffsetIndex), -1),
                                     }};
    return table;
}

// The include flags and anti-aliasing default to true. OutlineMargin and PNGMaxWidth default to
// -1, and ImageRes defaults to 1000.
const GroupTable<t_configImageMappingCalc>& ImageMappingCalcTable() {
    using G = t_configImageMappingCalc;
    static const GroupTable<G> table{"ImageMappingCalc",
                                     {
                                         StringValue(TV_FIELD_SECTION(HDPictureFilename)),
                                         IntValue(TV_FIELD_SECTION(ImageRes), 1000),
                                         BoolValue(TV_FIELD_SECTION(UseHDPicture)),
                                         IntValue(TV_FIELD_SECTION(PlotColor)),
                                         RealValue(TV_FIELD_SECTION(OutlineMargin), -1.0f),
                                         BoolValue(TV_FIELD_SECTION(IncludeTracings), true),
                                         BoolValue(TV_FIELD_SECTION(IncludeOutlines), true),
                                         BoolValue(TV_FIELD_SECTION(IncludeTargets), true),
                                         BoolValue(TV_FIELD_SECTION(IncludePanelsIDs), true),
                                         BoolValue(TV_FIELD_SECTION(AntiAliasing), true),
                                         RealValue(TV_FIELD_SECTION(TracingsThickness)),
                                         IntValue(TV_FIELD_SECTION(PNGMaxWidth), -1),
                                         RealValue(TV_FIELD_SECTION(TargetSize), 0.01f),
                                         RealValue(TV_FIELD_SECTION(TargetSpacing), 0.5f),
                                         RealValue(TV_FIELD_SECTION(TargetEdgeMargin), 0.001f),
                                         BoolValue(TV_FIELD_SECTION(AlternatedTargets)),
                                     }};
    return table;
}

// ActiveSteps is kept as one string, with the RestoreActiveSteps flag stored beside it in the same
// group.
const GroupTable<t_configTWActions>& TWActionsTable() {
    using G = t_configTWActions;
    static const GroupTable<G> table{"TWActions",
                                     {
                                         BoolValue(TV_FIELD_SECTION(RestoreActiveSteps)),
                                         StringValue(TV_FIELD_SECTION(ActiveSteps)),
                                     }};
    return table;
}

// The only table here that names its sections outright: ExcelToolFilename is stored as Filename in
// section ExcelTool, and ViewScaleFactor in section Params with default 0.5.
const GroupTable<t_configPositionnementCamAdvanced>& PositionnementCamAdvancedTable() {
    using G = t_configPositionnementCamAdvanced;
    static const GroupTable<G> table{"PositionnementCamAdvanced",
                                     {
                                         StringValue(&G::ExcelToolFilename, "ExcelTool", "Filename"),
                                         RealValue(&G::ViewScaleFactor, "Params", "ViewScaleFactor", 0.5f),
                                     }};
    return table;
}

// One binding per table above. Each macro argument is the table function's name without its Table
// suffix, for example GPSScene for GPSSceneTable.
TV_BIND_TABLE_GROUP(TWWizard)
TV_BIND_TABLE_GROUP(GPSScene)
TV_BIND_TABLE_GROUP(SunPosParams)
TV_BIND_TABLE_GROUP(ImageMappingCalc)
TV_BIND_TABLE_GROUP(TWActions)
TV_BIND_TABLE_GROUP(PositionnementCamAdvanced)

}  // namespace tv
