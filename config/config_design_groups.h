/*
 * Declares the plain value records that the configuration record holds for its design and display
 * groups. Every field starts at zero, false, empty or TU_MM until a group table loads it. Each
 * struct has a defaulted operator==, which compares every member in declaration order, including
 * vectors element by element. t_vsig numbers the evolution-rule values that index
 * ArrayOfSignificantValues. The loop, scrim and batten settings types come from the string-sail
 * settings header.
 */
#pragma once
// The design and display groups of the configuration record: broadseam
// window, units, 3D view with its view points, presentation, thumbnails,
// screenshots, panel layout window, evolution rules, string-sail display and
// 2D export, meshing defaults and administration switches.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/config_string_sail_settings.h"
#include "foundation/value_types.h"

// Broadseam window (group key "BroadseamsWindow").
struct t_configBroadseamsWindow {
    // The broadseam table stores this under the section "SlicesNumber" with default 8.
    // EdgesDivisionCount takes its default from this field.
    std::int32_t BeforeBroadseamingPanelsNumber{};
    std::int32_t EdgesDivisionCount{};
    // The broadseam table gives each of the four edge panel sizes a default of 10.
    float LeechPanelSize{};
    float LuffPanelSize{};
    float FootPanelSize{};
    float HeadPanelSize{};
    // Also supplies two defaults. DetailsDisplayValuesInPercentage gets the same value and
    // DetailsDisplayValuesInMM gets the opposite.
    bool UnitIsPercentage{};
    bool ShowVerticalCurvesPercentage{};
    bool ShowVerticalCurvesMillimeter{};
    bool ShowSectionsDraftVerticalCurve{};
    bool BroadseamsValuesPercentageVsSeamsDevLength{};
    bool DisplayAllSails{};
    std::int32_t LeechBeforeBroadseamingSymSailCalcMode{};
    // DetailsPercentageMode takes its default from this mode.
    std::int32_t PercentageMode{};
    std::int32_t DetailsPercentageMode{};
    std::int32_t MiterCalculationMode{};
    float ScaleVisuBroadseams{};
    float ScaleVisuBroadseamsDetails{};
    float ScaleVisuVerticalCurves{};
    std::int32_t DisplayWindowMode{};
    std::int32_t MiterCalculationWithAverage{};
    bool ModeLuffLeft{};
    std::int32_t BroadseamsVerticalPlotsDisplayMode{};
    std::int32_t BroadseamsValuesDisplayMode{};
    // Stored under the section "AfterBroadseamingPanelWidthLimit" with default 0.33.
    float AfterBroadseamingLimiteLargeurPanneauRatioCorde{};
    bool DisplaySelectedBroadseamLengths{};
    bool UseSkeletonColorIfMultipleSailsDisplayed{};
    bool DetailsShowVerticals{};
    bool DisplayValuesInAllUnits{};
    bool DetailsDisplayValuesInPercentageOfMid{};
    bool DetailsDisplayValuesInPercentage{};
    bool DetailsDisplayValuesInMM{};
    bool DetailsDisplaySums{};
    bool ShowSmoothEdgeCurveVirtualLayout{};
    bool ShowSmoothEdgeCurveRealLayout{};
    bool UseSmoothEdgeCurveForMidMaxCalcVirtualLayout{};
    bool UseSmoothEdgeCurveForMidMaxCalcRealLayout{};
    bool BeforeBroadseamingReelEdgeDivisionAtEachSeam{};
    std::int32_t OneBroadseamDisplayMode{};
    // The defaulted comparison uses float ==. A NaN field therefore makes two otherwise identical
    // records unequal, and 0.0f equals -0.0f.
    friend bool operator==(const t_configBroadseamsWindow&, const t_configBroadseamsWindow&) = default;
};

// Display units and digits (group key "Units").
struct t_configUnits {
    // All five units start as TU_MM, including Angle and the two mass units, and every digit count
    // starts at 0.
    t_Unite Small = TU_MM;
    t_Unite Large = TU_MM;
    t_Unite Angle = TU_MM;
    t_Unite MassSmall = TU_MM;
    t_Unite MassLarge = TU_MM;
    std::int32_t DigitsSmall{};
    std::int32_t DigitsLarge{};
    std::int32_t DigitsAngle{};
    std::int32_t DigitsMassSmall{};
    std::int32_t DigitsMassLarge{};
    friend bool operator==(const t_configUnits&, const t_configUnits&) = default;
};

// A named 3D view point.
struct t_visuViewPoint {
    t_viewPoint viewPoint;
    std::string nom;
    // Two view points are equal only when both the point and the name nom match.
    friend bool operator==(const t_visuViewPoint&, const t_visuViewPoint&) = default;
};

// 3D view settings (group key "View3D") and the named view points.
struct t_configView3D {
    bool AutoScaleOnSailInDesign{};
    bool AutoScaleOnRig{};
    std::int32_t BackGroundColor{};
    bool BackGroundShadingOff{};
    std::int32_t BackGroundColorShadingOff{};
    float ReferencePlanHeight{};
    std::int32_t ReferencePlanColor{};
    bool ReferencePlanShowGrid{};
    bool ReferencePlanShowSubGrid{};
    float ReferencePlanGridSize{};
    bool ShowQuickBar{};
    bool ShortcutUseTransp{};
    bool ShortcutVisible{};
    bool ShortcutLocked{};
    bool SoftViewpointMovement{};
    std::int32_t SoftViewpointMovementSpeed{};
    float LineWidth{};
    float PointSize{};
    bool DrawMrulesPointsTwice{};
    bool UseLargeMouseCursor{};
    bool Selection3DActive{};
    bool Selection3DOpenGL{};
    std::string BackgroundPicture;
    bool BackgroundPictureFlipVertAxis{};
    bool Hint3DActive{};
    std::int32_t PredefinedViewMode{};
    float FactMouvement{};
    float FactRotation{};
    bool ReferencePlanShowHorizonCircles{};
    std::int32_t DepthTestMode{};
    float SectionsAngle{};
    std::int32_t SectionsNumber{};
    float SectionsScale{};
    float VerticalsStart{};
    float VerticalsEnd{};
    float VerticalsScale{};
    std::int32_t VerticalsNumber{};
    // The defaulted == compares this list element by element. The same points in a different order
    // make two records unequal.
    std::vector<t_visuViewPoint> viewPointsArray;
    std::int32_t SleepingModeSpeed{};
    float NearClipPlanDist{};
    float FarClipPlanDist{};
    bool DisplayCamberMaxPosOnProfiles{};
    bool DisplayCamberMaxPosCurve{};
    bool DisplayFrontBackPosCurve{};
    bool DisplayProfilsInduits{};
    bool HideMouseOn3DViewRotation{};
    std::string RefScaleModelFilename;
    float RefScalePosX{};
    float RefScalePosY{};
    float RefScalePosZ{};
    float RefScaleRotX{};
    float RefScaleRotY{};
    float RefScaleRotZ{};
    float RefScaleMultX{};
    float RefScaleMultY{};
    float RefScaleMultZ{};
    bool Use3DConnexionDevice{};
    bool TdxInputDLLRegistered{};
    std::int32_t Device3DConnexionMode{};
    bool HideSailsAssociatedToHiddenGeometries{};
    std::int32_t ModeCouleurAffichageCourburesGauss{};
    std::int32_t MRulesPanelFontSize{};
    friend bool operator==(const t_configView3D&, const t_configView3D&) = default;
};

// Presentation mode options (group key "PresentationProperties").
struct t_configPresentationProperties {
    bool ShowMeasurementRules{};
    bool ShowMeasurementTools{};
    bool AllowRigEdition{};
    bool DisplayLogo{};
    std::string LogoFilename;
    bool DisplayBackground{};
    std::string BackgroundFilename;
    friend bool operator==(const t_configPresentationProperties&,
                           const t_configPresentationProperties&) = default;
};

// Thumbnail view (group key "ThumbNail").
struct t_configThumbNail {
    std::int32_t View3DBackGroundColor{};
    float View3DLineWidth{};
    friend bool operator==(const t_configThumbNail&, const t_configThumbNail&) = default;
};

// 3D screenshots and web export (group key "Param3DScreenShotOptions").
struct t_configParam3DScreenShotOptions {
    std::int32_t ScreenShotMode{};
    std::int32_t AnimationDuration{};
    float RotationStepDegree{};
    std::int32_t NbFramesPerViewPointSwitch{};
    bool ExportJPG{};
    bool ExportGIF{};
    bool ExportAnimatedGIF{};
    bool ExportWeb{};
    std::string ScreenshotsPath;
    // Each channel holds 0 to 255, so the three fields give a 24-bit colour.
    std::uint8_t BackgroundColorR{};
    std::uint8_t BackgroundColorG{};
    std::uint8_t BackgroundColorB{};
    bool SetScreenshotSize{};
    std::int32_t ImageWidth{};
    std::int32_t ImageHeight{};
    std::string WebProjectName;
    std::string WebConfigName;
    std::string WebLogoFilename;
    std::string WebNotes;
    std::int32_t JpegQuality{};
    friend bool operator==(const t_configParam3DScreenShotOptions&,
                           const t_configParam3DScreenShotOptions&) = default;
};

// Panel layout window and pre-nesting defaults (group key "FormCoupe").
struct t_configFormCoupe {
    bool DisplayOnlyNonEmptyLayers{};
    bool DisplayOldMeshingMethodWarnings{};
    bool UseGlobalIDsForPanels{};
    bool UseGlobalIDsForPatches{};
    float PreNestDefaultMaterialWidth{};
    float PreNestDefaultMaterialMargin{};
    float PreNestDefaultPanelsMargin{};
    bool PreNestAutoCompact{};
    bool OutlineModifUnitIsPercent{};
    bool CoupeDialogKeepOpened{};
    float PreNestDefaultSlidingThresholdAngle{};
    bool PreNestCompactOnlySelectedPanel{};
    bool PreNestOptimisationActiveForNewNestedPanels{};
    friend bool operator==(const t_configFormCoupe&, const t_configFormCoupe&) = default;
};

// The thirty significant values of the evolution rules.
enum t_vsig : std::uint8_t {
    // The enumerators take 0 to 29 in declaration order and index ArrayOfSignificantValues.
    // Inserting or reordering one shifts every later index.
    VS_FOOTCHORD,
    VS_LEECHCHORD,
    VS_LUFFCHORD,
    VS_HEADCHORD,
    VS_HEADANGLE,
    VS_HEADTWIST,
    VS_OUTLINEROACHCAMBER,
    VS_OUTLINEROACHDRAFT,
    VS_OUTLINEROACHFRONT,
    VS_OUTLINEROACHBACK,
    VS_OUTLINEROACHENTRY,
    VS_OUTLINEROACHEXIT,
    VS_OUTLINETWISTCAMBER,
    VS_OUTLINETWISTDRAFT,
    VS_OUTLINETWISTFRONT,
    VS_OUTLINETWISTBACK,
    VS_OUTLINETWISTENTRY,
    VS_OUTLINETWISTEXIT,
    VS_PROFILESCAMBER,
    VS_PROFILESDRAFT,
    VS_PROFILESFRONT,
    VS_PROFILESBACK,
    VS_PROFILESENTRY,
    VS_PROFILESEXIT,
    VS_PROFILESENTRYPOS,
    VS_PROFILESEXITPOS,
    VS_OUTLINEROACHENTRYPOS,
    VS_OUTLINEROACHEXITPOS,
    VS_OUTLINETWISTENTRYPOS,
    VS_OUTLINETWISTEXITPOS,
};
// The last enumerator is 29, so the count is 29 + 1 = 30. This holds only while it stays the last
// and the values stay contiguous from 0.
inline constexpr int kSignificantValueCount = VS_OUTLINETWISTEXITPOS + 1;

// Evolution-rules creator (group key "EvolutionRulesCreator").
struct t_configEvolutionRulesCreator {
    // The empty braces set all 30 entries to 0.0f.
    std::array<float, kSignificantValueCount> ArrayOfSignificantValues{};  // indexed by t_vsig
    friend bool operator==(const t_configEvolutionRulesCreator&,
                           const t_configEvolutionRulesCreator&) = default;
};

// Fibre-path display and measurer defaults (group key "StringSails").
struct t_configStringSails {
    std::int32_t RatioDisplayedFibersToTracedFibers{};
    std::int32_t MaxDisplayedPasses{};
    float DPIMeasurerDefaultAngle{};
    float DPIMeasurerDefaultRadiusFactor{};
    float DPIMeasurerDefaultStraightToolLengthRatioFoot{};
    bool FibreFileWithResinRatio{};
    float FibreFileMinimumDenierValue{};
    std::string ListViewColWidth;
    std::string DPIAdjustmentAutoRefTool;
    float DPIAdjustmentAutoSecuCoeff{};
    friend bool operator==(const t_configStringSails&, const t_configStringSails&) = default;
};

// 2D string-sail export (group key "StringSails2D").
struct t_configStringSail2D {
    float PanelMargin{};
    float OutlineMargin{};
    float FrameMargin{};
    float PanelHemming{};
    float PanelSeamWidth{};
    float ScrimSpace{};
    float ScrimMargin{};
    float ScrimXPlyAngle{};
    float ScrimAngle{};
    float OriginX{};
    float OriginY{};
    float MargeCnxSavedPaths{};
    // Holds three fixed loop settings, plus a list of further ones in LoopSettingsArray.
    t_loopSettings DefaultSettings;
    t_loopSettings LoopModePanelByPanelSettings;
    t_loopSettings LoopModeOnePieceSettings;
    std::vector<t_loopSettings> LoopSettingsArray;
    std::vector<t_AddScrimGroupSettings> AddScrimGroupSettingsArray;
    std::vector<t_AddBattenGroupSettings> AddBattenGroupSettingsArray;
    // The name of the selected entry in AddScrimGroupSettingsArray. The batten field below does
    // the same for its own list.
    std::string AddScrimGroupSettingsSelected;
    std::string AddBattenGroupSettingsSelected;
    std::int32_t ActiveTheme{};
    std::int32_t Center2DView{};
    friend bool operator==(const t_configStringSail2D&, const t_configStringSail2D&) = default;
};

// Administration switches (group key "Admin").
struct t_configAdmin {
    // The admin table writes both fields on save but never reads them back on load.
    std::int32_t MouldSurfaceMode{};
    bool ReportMemoryLeaks{};
    friend bool operator==(const t_configAdmin&, const t_configAdmin&) = default;
};

// Meshing defaults (group key "PanelLayout").
struct t_configPanelLayout {
    std::int32_t DefaultMeshingMethodSeamLayout{};
    std::int32_t DefaultMeshingMethodPatchLayout{};
    // Minimum and maximum mesh density are independent floats here; nothing in this struct keeps
    // the minimum below the maximum.
    float MinimumMeshDensity{};
    float MaximumMeshDensity{};
    bool DisplayBroadseamsOnZoneSeams{};
    float StraightEdgeAccuracy{};
    friend bool operator==(const t_configPanelLayout&, const t_configPanelLayout&) = default;
};
