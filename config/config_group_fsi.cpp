// The fluid-structure calculation (group key "FSI"), its results database
// (group key "OFSI") and its result reports (group key
// "FSIResultReportSettings").

#include "config/config_production_tables.h"

namespace tv {

// Most rows name their own section and use "Value" as the value name. The Sail3 to Sail7 tracks
// have empty names and are NeverStored, so they keep whatever the record holds. The Sail1 and
// Sail2 tracks live under "Genoa"/"Main" sections, with luff defaults "CABLE_FORESTAY" and "MAST"
// and main clew default "BOOM".
const GroupTable<t_configFSI>& FSITable() {
    using G = t_configFSI;
    // Worked case for the window rows: a store holding only RuvuridaWindowPosWidth = 800 loads
    // 800. The FSIWindowPosWidth row then finds nothing and keeps 800, and a save writes only the
    // new name; with neither name present the width is 600. For the versions, a store holding only
    // FSIVersion = 3 gives FSIVersionRUDA 3, and a save writes 3 under both FSIVersion and
    // FSIVersionK.
    static const GroupTable<G> table{
        "FSI",
        {
            StringValue(&G::Sail1LuffTrack, "GenoaLuffTrack", "Value", "CABLE_FORESTAY"),
            StringValue(&G::Sail1ClewTrack, "GenoaClewTrack", "Value"),
            StringValue(&G::Sail2LuffTrack, "MainLuffTrack", "Value", "MAST"),
            StringValue(&G::Sail2ClewTrack, "MainClewTrack", "Value", "BOOM"),
            StringValue(&G::Sail3LuffTrack, "", "").NeverStored(),
            StringValue(&G::Sail3ClewTrack, "", "").NeverStored(),
            StringValue(&G::Sail4LuffTrack, "", "").NeverStored(),
            StringValue(&G::Sail4ClewTrack, "", "").NeverStored(),
            StringValue(&G::Sail5LuffTrack, "", "").NeverStored(),
            StringValue(&G::Sail5ClewTrack, "", "").NeverStored(),
            StringValue(&G::Sail6LuffTrack, "", "").NeverStored(),
            StringValue(&G::Sail6ClewTrack, "", "").NeverStored(),
            StringValue(&G::Sail7LuffTrack, "", "").NeverStored(),
            StringValue(&G::Sail7ClewTrack, "", "").NeverStored(),
            // The window position was once stored under "Ruvurida..." names:
            // each older value, read into the field, is the default of the new one.
            IntValue(&G::FSIWindowPosLeft, "RuvuridaWindowPosLeft", "Value", 0).LoadOnly(),
            IntValue(TV_FIELD_SECTION(FSIWindowPosLeft)).DefaultFrom(&G::FSIWindowPosLeft),
            IntValue(&G::FSIWindowPosTop, "RuvuridaWindowPosTop", "Value", 0).LoadOnly(),
            IntValue(TV_FIELD_SECTION(FSIWindowPosTop)).DefaultFrom(&G::FSIWindowPosTop),
            IntValue(&G::FSIWindowPosWidth, "RuvuridaWindowPosWidth", "Value", 600).LoadOnly(),
            IntValue(TV_FIELD_SECTION(FSIWindowPosWidth)).DefaultFrom(&G::FSIWindowPosWidth),
            IntValue(&G::FSIWindowPosHeight, "RuvuridaWindowPosHeight", "Value", 500).LoadOnly(),
            IntValue(TV_FIELD_SECTION(FSIWindowPosHeight)).DefaultFrom(&G::FSIWindowPosHeight),
            IntValue(TV_FIELD_SECTION(BatchMaxCalculationTime), -1),
            BoolValue(TV_FIELD_SECTION(SaveCalculationLogToClipboard), true),
            BoolValue(TV_FIELD_SECTION(RequestRigTuningResultFilename), true),
            BoolValue(TV_FIELD_SECTION(SaveOnlySailsSkeletonWithResult)),
            BoolValue(&G::ProjectBattensOnPanelMeshForIQ, "ProjectBattensOnPanelMesh", "Value"),
            BoolValue(&G::AddNaturalLengthsForIQ, "AddNaturalLengths", "Value"),
            BoolValue(&G::IncludeLeechNodeForBattenBeamsForIQ, "IncludeLeechNodeForBattenBeams", "Value"),
            BoolValue(&G::DoubleSkinMainForIQ, "DbSM", "Value"),
            BoolValue(&G::ExportFibersInsteadOfFiberPassesForIQ, "ExpFibNotPass", "Value"),
            BoolValue(TV_FIELD_SECTION(ProjectPanelsNodesOnMould)),
            BoolValue(TV_FIELD_SECTION(ConnectCloseLuffNodes)),
            BoolValue(TV_FIELD_SECTION(ConnectCloseLeechNodes)),
            BoolValue(TV_FIELD_SECTION(TakePanelsTakeupIntoAccount)),
            BoolValue(TV_FIELD_SECTION(RemoveBattenRotationConstraints)),
            BoolValue(TV_FIELD_SECTION(OptimizeBattensBeamDefinition)),
            BoolValue(TV_FIELD_SECTION(SlidesWithoutCompressionStiffness)),
            BoolValue(TV_FIELD_SECTION(AddFullBattensCarsTrimmingCables)),
            BoolValue(TV_FIELD_SECTION(UseAlternativeBattenModel)),
            BoolValue(TV_FIELD_SECTION(UseQuadElems)),
            BoolValue(TV_FIELD_SECTION(NonLinearFabric), true),
            BoolValue(TV_FIELD_SECTION(SplitMeshOnPatchOutline)),
            BoolValue(TV_FIELD_SECTION(SameDensityForInternalNodesAndEdgeNodes)),
            StringValue(TV_FIELD_SECTION(ShapeStripesPos), "0.000 0.125 0.250 0.500 0.750"),
            // The solver version was once one value "FSIVersion": it is still
            // written, with the first solver's version, and is the default
            // of "FSIVersionK".
            IntValue(&G::FSIVersionRUDA, "FSIVersion", "Value", 1),
            IntValue(&G::FSIVersionRUDA, "FSIVersionK", "Value").DefaultFrom(&G::FSIVersionRUDA),
            IntValue(&G::FSIVersionEF, "FSIVersionE", "Value", 1),
            IntValue(&G::FSIVersionIQ, "FSIVersionI", "Value", 1),
            IntValue(TV_FIELD_SECTION(FSIMethod)),
            StringValue(TV_FIELD_SECTION(FSIRelease)),
            BoolValue(TV_FIELD_SECTION(SetFocusOnNewFSIResultReady), true),
            BoolValue(TV_FIELD_SECTION(SaveAndRestoreFSIWindowPos), true),
            StringValue(&G::IQModelFolder, "FSIQMF", "Value"),
            StringValue(&G::IQProjectFolder, "FSIQPF", "Value"),
            StringValue(&G::IQExeFolder, "FSIQEF", "Value"),
            BoolValue(TV_FIELD_SECTION(useSmallUnitForTrimmingLength)),
            BoolValue(TV_FIELD_SECTION(useSmallUnitForTrimmingDelta)),
            IntValue(&G::IQWindowPosLeft, "QWindowPosLeft", "Value"),
            IntValue(&G::IQWindowPosTop, "QWindowPosTop", "Value"),
            IntValue(&G::IQWindowPosWidth, "QWindowPosWidth", "Value", 600),
            IntValue(&G::IQWindowPosHeight, "QWindowPosHeight", "Value", 150),
            RealValue(&G::AirDensity, "DefaultParams", "AirDensity", 1.205f),
            IntValue(&G::StringSondeTailleMax, "DefaultParams", "StringSondeTailleMax", -1),
        }};
    // The table is a function-local static built on the first call, and every later call returns
    // the same object.
    return table;
}

// Connection settings of the results database, bound like the other table groups.
const GroupTable<t_configOFSI>& OFSITable() {
    using G = t_configOFSI;
    // Defaults for the database source, user, catalog and service endpoint. The TCP port is kept
    // as a string, not an integer.
    static const GroupTable<G> table{
        "OFSI",
        {
            StringValue(TV_FIELD_SECTION(DBODBC), "ofsiserver"),
            StringValue(TV_FIELD_SECTION(DBUserID), "ofsi"),
            StringValue(TV_FIELD_SECTION(DBCatalog), "ofsidb"),
            StringValue(TV_FIELD_SECTION(TCPHost), "127.0.0.1"),  // the local machine
            StringValue(TV_FIELD_SECTION(TCPPort), "61291"),
        }};
    return table;
}

const GroupTable<t_configFSIResultReportSettings>& FSIResultReportSettingsTable() {
    using G = t_configFSIResultReportSettings;
    // Result report settings: the first column is 300 wide by default, and OpenFileAfterCreation
    // starts true.
    static const GroupTable<G> table{"FSIResultReportSettings",
                                     {
                                         IntValue(TV_FIELD_SECTION(Col0width), 300),
                                         IntValue(TV_FIELD_SECTION(CoordinateSystem)),
                                         StringValue(TV_FIELD_SECTION(BeamIDs)),
                                         StringValue(TV_FIELD_SECTION(BeamEstimatedYoungModulus)),
                                         BoolValue(TV_FIELD_SECTION(OpenFileAfterCreation), true),
                                     }};
    return table;
}

TV_BIND_TABLE_GROUP(FSI)
TV_BIND_TABLE_GROUP(OFSI)
TV_BIND_TABLE_GROUP(FSIResultReportSettings)

}  // namespace tv
