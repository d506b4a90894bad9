/*
 * Declares plain data records for groups that this program only carries through load and save.
 * Every struct has a defaulted operator==, so two groups are equal only when every member matches:
 * strings as exact text, vectors element by element, floats with plain == and no tolerance. Each
 * scalar starts at zero or false and each text and list starts empty. t_configFormRig is the one
 * group here that nests records of another type: a default column layout and a list of them, with
 * a selection number between them.
 */
#pragma once
// Groups of the configuration record kept for the family's production,
// exchange and integration tools: remote database, mail, batch wizard, rig
// window, material library, photo scenes, fluid-structure calculation and
// its results database, sun position, picture mapping, contact details,
// ordering services, partner modules. This program carries them through
// load and save and reads none of them. Login texts (passwords included) are
// kept exactly as stored: nothing here deciphers or shows them.

#include <cstdint>
#include <string>
#include <vector>

// A named column layout of the rig window's FSI sail data.
struct t_configColonnesFSISailDataRecord {
    // Name of the layout; ConfigColonnesFSISailDataId in t_configFormRig picks among the listed
    // layouts by number, not by this name.
    std::string nom;
    // Each column list is kept as a single text; nothing here splits it, so == compares it as one
    // whole string and any difference in spacing or order counts as a change.
    std::string listeColonnesId;
    std::string listeColonnesCouleur;
    std::string listeColonnes;
    // A text, not a number, so "1" and "1.0" differ under ==.
    std::string versionColonnes;
    friend bool operator==(const t_configColonnesFSISailDataRecord&,
                           const t_configColonnesFSISailDataRecord&) = default;
};

struct t_configTervaneRemoteDataBase {
    // Off by default, like every Boolean in this header.
    bool Active{};
    std::string DefaultAlias{};
    std::string Driver{};
    friend bool operator==(const t_configTervaneRemoteDataBase&,
                           const t_configTervaneRemoteDataBase&) = default;
};

struct t_configEmailSettings {
    std::int32_t EmailSendingMode{};
    std::string SMTPHost{};
    // The port is a text, not a number, so nothing here checks its range, and "25" and "025" count
    // as different values under ==.
    std::string SMTPPort{};
    std::string SMTPUsername{};
    std::string SMTPPassword{};  // as entered, in plain text
    std::string SenderName{};
    std::string SenderEmail{};
    friend bool operator==(const t_configEmailSettings&, const t_configEmailSettings&) = default;
};

struct t_configTWWizard {
    std::int32_t ViewStyle{};
    bool ShowIntro{};
    friend bool operator==(const t_configTWWizard&, const t_configTWWizard&) = default;
};

// Recent files and folders, most recent first.
struct t_configRecent {
    // Nothing in this header caps these lists or removes duplicates; == compares them in order, so
    // the same files reordered count as a change.
    std::vector<std::string> RecentPakFiles;
    std::vector<std::string> RecentDesFiles;
    std::vector<std::string> RecentProjectFolders;
    friend bool operator==(const t_configRecent&, const t_configRecent&) = default;
};

struct t_configFormRig {
    // Sizes of parts of the rig window, as int32; 0 until loaded.
    std::int32_t RightPanelWidth{};
    std::int32_t PanelVedaVavmentsHeight{};
    // The eleven default-settings texts are separate fields, not a list, so == compares each on
    // its own.
    std::string DefaultSettingsGeometryGenoa3{};
    std::string DefaultSettingsGeometryGenoa4{};
    std::string DefaultSettingsGeometryGenoa5{};
    std::string DefaultSettingsGeometryGenoa6{};
    std::string DefaultSettingsGeometryMain3{};
    std::string DefaultSettingsGeometryMain4{};
    std::string DefaultSettingsGeometryAncrage{};
    std::string DefaultSettingsGeometryCorde{};
    std::string DefaultSettingsGeometryCordeAsy{};
    std::string DefaultSettingsGeometryAsy2{};
    std::string DefaultSettingsGeometryWindsurf{};
    bool ApplyModifToAllRuvuridaResults{};
    bool ApplyModifToAllIQResults{};
    // The column layouts of the FSI sail data (a load and save step of their own).
    t_configColonnesFSISailDataRecord DefaultConfigColonnesFSISailData{};
    std::int32_t ConfigColonnesFSISailDataId{};  // -1: none selected
    // The named layouts that ConfigColonnesFSISailDataId chooses among;
    // DefaultConfigColonnesFSISailData above is a separate record and not one of these entries.
    std::vector<t_configColonnesFSISailDataRecord> ListeConfigColonnesFSISailDataRecord{};
    bool DisplayRawCurve{};
    bool DisplaySmoothedCurve{};
    bool GroupBoxGlobalForcesExpanded{};
    bool GroupBoxAeroForcesExpanded{};
    bool GroupBoxRigWindageForcesExpanded{};
    bool GroupBoxAeroForcesAppPointExpanded{};
    bool GroupBoxClCdHMExpanded{};
    std::int32_t AdjustProfilesFromMeshNbPtsPerProfile{};
    std::int32_t CSVPressureExportNbSlices{};
    std::int32_t CSVPressureExportNbPtsPerSlice{};
    // A float scale, 0.0 rather than 1.0 until loaded.
    float CSVPressureExportDXFVectorsScale{};
    friend bool operator==(const t_configFormRig&, const t_configFormRig&) = default;
};

// Column widths of the material library window.
struct t_configFormMaterialLibrary {
    // Each width is an int32 starting at 0, one field per column.
    std::int32_t ColSize_Fullname{};
    std::int32_t ColSize_Company{};
    std::int32_t ColSize_Material{};
    std::int32_t ColSize_Category{};
    std::int32_t ColSize_Width{};
    std::int32_t ColSize_Color{};
    std::int32_t ColSize_Desc{};
    std::int32_t ColSize_SurfaceWeight{};
    std::int32_t ColSize_Thickness{};
    std::int32_t ColSize_Stiffness{};
    std::int32_t ColSize_Archive{};
    friend bool operator==(const t_configFormMaterialLibrary&, const t_configFormMaterialLibrary&) = default;
};

struct t_configGPSScene {
    std::string BoatFile{};
    std::string BoatReferential{};
    // Day and time offsets are texts; this struct does no parsing, so "+1" and "1" compare as
    // different values.
    std::string BoatDayOffset{};
    std::string BoatTimeOffset{};
    std::string CameraFile{};
    std::string CameraReferential{};
    std::string CameraDayOffset{};
    std::string CameraTimeOffset{};
    std::string PicturesFolder{};
    bool RecomputeBoatHeading{};
    friend bool operator==(const t_configGPSScene&, const t_configGPSScene&) = default;
};

struct t_configFSI {
    std::string Sail1LuffTrack{};
    std::string Sail1ClewTrack{};
    std::string Sail2LuffTrack{};
    std::string Sail2ClewTrack{};
    std::string Sail3LuffTrack{};  // Sail3 to Sail7: not stored
    std::string Sail3ClewTrack{};
    std::string Sail4LuffTrack{};
    std::string Sail4ClewTrack{};
    std::string Sail5LuffTrack{};
    std::string Sail5ClewTrack{};
    std::string Sail6LuffTrack{};
    std::string Sail6ClewTrack{};
    std::string Sail7LuffTrack{};
    std::string Sail7ClewTrack{};
    // Left, top, width and height of the window, each 0 until loaded; the IQ window has its own
    // four fields further down.
    std::int32_t FSIWindowPosLeft{};
    std::int32_t FSIWindowPosTop{};
    std::int32_t FSIWindowPosWidth{};
    std::int32_t FSIWindowPosHeight{};
    std::int32_t BatchMaxCalculationTime{};
    bool SaveCalculationLogToClipboard{};
    bool RequestRigTuningResultFilename{};
    bool SaveOnlySailsSkeletonWithResult{};
    bool ProjectBattensOnPanelMeshForIQ{};
    bool AddNaturalLengthsForIQ{};
    bool IncludeLeechNodeForBattenBeamsForIQ{};
    bool DoubleSkinMainForIQ{};
    bool ExportFibersInsteadOfFiberPassesForIQ{};
    bool ProjectPanelsNodesOnMould{};
    bool ConnectCloseLuffNodes{};
    bool ConnectCloseLeechNodes{};
    bool TakePanelsTakeupIntoAccount{};
    bool RemoveBattenRotationConstraints{};
    bool OptimizeBattensBeamDefinition{};
    bool SlidesWithoutCompressionStiffness{};
    bool AddFullBattensCarsTrimmingCables{};
    bool UseAlternativeBattenModel{};
    bool UseQuadElems{};
    bool NonLinearFabric{};
    bool SplitMeshOnPatchOutline{};
    bool SameDensityForInternalNodesAndEdgeNodes{};
    std::string ShapeStripesPos{};
    // Int32 choices of method and versions; this header gives the values no names.
    std::int32_t FSIMethod{};
    std::int32_t FSIVersionRUDA{};
    std::int32_t FSIVersionEF{};
    std::int32_t FSIVersionIQ{};
    // The release is a text, unlike the int32 versions above.
    std::string FSIRelease{};
    std::string IQModelFolder{};
    std::string IQProjectFolder{};
    std::string IQExeFolder{};
    bool SetFocusOnNewFSIResultReady{};
    bool SaveAndRestoreFSIWindowPos{};
    bool useSmallUnitForTrimmingLength{};
    bool useSmallUnitForTrimmingDelta{};
    std::int32_t IQWindowPosLeft{};
    std::int32_t IQWindowPosTop{};
    std::int32_t IQWindowPosWidth{};
    std::int32_t IQWindowPosHeight{};
    // 0.0 until loaded; compared exactly under ==.
    float AirDensity{};
    std::int32_t StringSondeTailleMax{};
    friend bool operator==(const t_configFSI&, const t_configFSI&) = default;
};

// Connection of the FSI results database.
struct t_configOFSI {
    std::string DBODBC{};
    std::string DBUserID{};
    std::string DBCatalog{};
    std::string TCPHost{};
    // Port kept as text, as in t_configEmailSettings.
    std::string TCPPort{};
    friend bool operator==(const t_configOFSI&, const t_configOFSI&) = default;
};

struct t_configSunPosParams {
    // Latitude, longitude and date-time kept as texts; nothing here parses or checks them.
    std::string ObsLatitude{};
    std::string ObsLongitude{};
    std::string ObsDateTime{};
    // The only numeric field of the group.
    std::int32_t ObsUTCOffsetIndex{};
    friend bool operator==(const t_configSunPosParams&, const t_configSunPosParams&) = default;
};

struct t_configImageMappingCalc {
    std::string HDPictureFilename{};
    std::int32_t ImageRes{};
    bool UseHDPicture{};
    std::int32_t PlotColor{};
    // Floats of this group start at 0.0 and compare exactly.
    float OutlineMargin{};
    bool IncludeTracings{};
    bool IncludeOutlines{};
    bool IncludeTargets{};
    bool IncludePanelsIDs{};
    bool AntiAliasing{};
    float TracingsThickness{};
    std::int32_t PNGMaxWidth{};
    float TargetSize{};
    float TargetSpacing{};
    float TargetEdgeMargin{};
    bool AlternatedTargets{};
    friend bool operator==(const t_configImageMappingCalc&, const t_configImageMappingCalc&) = default;
};

struct t_configPersonalInformation {
    std::string AgentName{};
    std::string AgentEmail{};
    std::string Company{};
    std::string SailLoftEmail{};
    friend bool operator==(const t_configPersonalInformation&, const t_configPersonalInformation&) = default;
};

struct t_configVorlaqConnection {
    std::string ServerURL{};
    bool DefaultModeIsOnline{};
    friend bool operator==(const t_configVorlaqConnection&, const t_configVorlaqConnection&) = default;
};

struct t_configVorlaqDefaultValues {
    std::int32_t GenoaTackRef{};
    friend bool operator==(const t_configVorlaqDefaultValues&, const t_configVorlaqDefaultValues&) = default;
};

struct t_configVorlaqMobile {
    std::string LastLoginUsed{};
    friend bool operator==(const t_configVorlaqMobile&, const t_configVorlaqMobile&) = default;
};

struct t_configTWActions {
    bool RestoreActiveSteps{};
    // ActiveSteps is one text and RestoreActiveSteps a separate flag; nothing here clears the text
    // when the flag is false.
    std::string ActiveSteps{};
    friend bool operator==(const t_configTWActions&, const t_configTWActions&) = default;
};

// Login of a partner's order server, in the form the order-system code
// stores it (`cypData`: whether that form is enciphered).
struct t_configHV {
    std::string uns{};
    std::string pss{};
    bool useStage{};
    // A plain flag stored beside uns and pss; nothing in this struct enciphers or deciphers them
    // when it changes.
    bool cypData{};
    friend bool operator==(const t_configHV&, const t_configHV&) = default;
};

// Files, sails and rig element names of a wing-sail project.
struct t_configZOBRN {
    std::string File1{};
    std::string File2{};
    std::string File3{};
    std::string FileJSON{};
    // Int32 per sail, unlike the texts around them; 0 until loaded.
    std::int32_t Sail1{};
    std::int32_t Sail2{};
    std::int32_t Sail3{};
    // Head and foot texts come in sets of three, numbered 1 to 3 like the files and sails above.
    std::string HeadT1{};
    std::string HeadT2{};
    std::string HeadT3{};
    std::string HeadCb1{};
    std::string HeadCb2{};
    std::string HeadCb3{};
    std::string HeadDr1{};
    std::string HeadDr2{};
    std::string HeadDr3{};
    std::string FootT1{};
    std::string FootT2{};
    std::string FootT3{};
    std::string FootCb1{};
    std::string FootCb2{};
    std::string FootCb3{};
    std::string FootDr1{};
    std::string FootDr2{};
    std::string FootDr3{};
    // Int32, the only number among the rig element texts that follow.
    std::int32_t Tack{};
    std::string BoatRefElem{};
    std::string JibTrackElem{};
    // Angles and traveller positions are kept as texts; the struct stores them without parsing.
    std::string JibTrackTravelerPos{};
    std::string MainTrackElem{};
    std::string MainTrackTravelerPos{};
    std::string BoomElem{};
    std::string BoomLateralAngle{};
    std::string BoomVerticalAngle{};
    std::string MastElem{};
    std::string TopControlArmElem{};
    std::string MastBallElem{};
    std::string MastRotationAngle{};
    std::string TopControlArmRotationAngle{};
    std::string MastTipFallOffAngle{};
    std::string MastTipFallOffElem{};
    std::string MastRakeAngle{};
    std::string MastRakeElem{};
    friend bool operator==(const t_configZOBRN&, const t_configZOBRN&) = default;
};

struct t_configFSIResultReportSettings {
    std::int32_t Col0width{};
    std::int32_t CoordinateSystem{};
    // IDs and estimated moduli are single texts; nothing here splits or parses them.
    std::string BeamIDs{};
    std::string BeamEstimatedYoungModulus{};
    bool OpenFileAfterCreation{};
    friend bool operator==(const t_configFSIResultReportSettings&,
                           const t_configFSIResultReportSettings&) = default;
};

struct t_configPositionnementCamAdvanced {
    std::string ExcelToolFilename{};
    // 0.0 rather than 1.0 until loaded.
    float ViewScaleFactor{};
    friend bool operator==(const t_configPositionnementCamAdvanced&,
                           const t_configPositionnementCamAdvanced&) = default;
};

// File choices of an online order system.
struct t_configVDN {
    // Four independent switches, all off by default.
    bool SavePakFile{};
    bool SaveDesFile{};
    bool SaveSppFile{};
    bool SavePdfFile{};
    friend bool operator==(const t_configVDN&, const t_configVDN&) = default;
};

struct t_configThirdPartiesModules {
    bool HalvornActive{};
    // VDNActive lives in this group, apart from t_configVDN; nothing here links the two.
    bool VDNActive{};
    friend bool operator==(const t_configThirdPartiesModules&, const t_configThirdPartiesModules&) = default;
};
