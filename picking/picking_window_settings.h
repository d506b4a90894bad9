#pragma once
// The main window's own preferences, kept in the current user's registry
// under "Software\qzm\Tervane2K\TWPicking": menu switches, point and line
// sizes, viewpoint and tack, stripe order, panel sizes, column widths, the
// last boat and sails files, the spline mode, the six display colours and
// the placement of the "Vertical evolution" tool window. Every value is
// stored as a text; a missing or malformed one reads as its default.

#include <array>
#include <string>

#include "foundation/window_placement.h"

class t_QuendalIniFile;

namespace tv {

// The key of the settings below the product root.
inline constexpr const char* kTWPickingSettingsKey = "Software\\qzm\\Tervane2K\\TWPicking";

struct TWPickingSettings {
    bool autoscaleOnMouseRelease = false;
    bool swapResultsFromStarboardToPort = false;
    bool updateTwist = false;
    int pointSize = 3;
    // Line width in pixels; stored as thousandths.
    float stripeWidth = 1.5f;
    bool deckView = true;              // viewpoint combo index 0 (false: from top, index 1)
    bool starboardTackPicture = true;  // tack combo index 0 (false: port, index 1)
    bool whiteAboveBlackUnder = true;
    bool blackAboveWhiteUnder = false;
    int panelToolsWidth = 260;
    int commentsHeight = 84;
    int commentsAndParametersHeight = 250;
    std::array<int, 2> parametersColumnWidths{100, 100};
    std::array<int, 4> propertiesColumnWidths{80, 60, 56, 60};
    std::string boatFile;
    std::string sailsFile;
    int splineMode = 0;  // 0 polar spline, 1 natural spline
    bool removeTackMarginForLuffSagCalculation = true;
    bool importDXFInTervane = false;
    // TColor values ($00BBGGRR).
    int colorTool = 0x000000;
    int colorProfile = 0xFF0000;
    int colorProfileWithError = 0x241CED;
    int colorSelectedProfile = 0xF0C200;
    int colorSelectedProfileWithError = 0x277FFF;
    int colorUnassignedProfile = 0x358513;
    // Floating placement of the "Vertical evolution" tool window.
    int verticalEvolutionTop = 50;
    int verticalEvolutionLeft = 50;
    int verticalEvolutionWidth = 100;
    int verticalEvolutionHeight = 200;
    bool realignLuffCurves = false;
    int scaleTilt = 0;

    friend bool operator==(const TWPickingSettings&, const TWPickingSettings&) = default;
};

// Reads every setting below `key` of the store (opened, created when
// missing). A key that cannot be opened leaves every setting at its default.
// The tools panel is at least 10 pixels wide.
TWPickingSettings LoadTWPickingSettings(t_QuendalIniFile& store, const std::string& key);

// Writes every setting below `key`, in the order they are read; nothing when
// the key cannot be opened or created.
void SaveTWPickingSettings(t_QuendalIniFile& store, const std::string& key,
                           const TWPickingSettings& settings);

// The tool window's floating position kept on the work area of the monitor
// that shows the main window.
void KeepToolWindowOnScreen(TWPickingSettings& settings, const WorkArea& mainWindowMonitor);

}  // namespace tv
