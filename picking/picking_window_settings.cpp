// Loading and saving the main window's registry preferences.

#include "picking/picking_window_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/quendal_ini_file.h"

namespace tv {

namespace {

// Both directions walk the same table so the order and the names cannot
// drift apart between reading and writing.
template <typename Store, typename Settings>
void VisitSettings(Store&& visit, Settings& s) {
    // Each line gives the section, the value name, the field and its default; the Reader takes all
    // four, while the Writer ignores the default, so the defaults here must match the struct's
    // initializers for a missing key to read the same as a fresh struct.
    visit.Bool("AutoscaleOnMouseRelease", "value", s.autoscaleOnMouseRelease, false);
    visit.Bool("SwapResultsFromStarboardToPort", "value", s.swapResultsFromStarboardToPort, false);
    visit.Bool("UpdateTwist", "value", s.updateTwist, false);
    visit.Int("Controls", "PointSize", s.pointSize, 3);
    // Kept as an integer of thousandths: the default 1500 reads as a width of 1.5, and a width of
    // 1.5 is written back as 1500.
    visit.Thousandths("Controls", "StripeWidth", s.stripeWidth, 1500);
    // For a pair, only the first section's "value" is read; saving also writes the negation under
    // the second section, so deckView false writes DeckView=false and TopView=true.
    visit.Pair("DeckView", "TopView", s.deckView, true);
    visit.Pair("StarboardTackPicture", "PortTackPicture", s.starboardTackPicture, true);
    visit.Bool("WhiteAboveBlackUnder", "value", s.whiteAboveBlackUnder, true);
    visit.Bool("BlackAboveWhiteUnder", "value", s.blackAboveWhiteUnder, false);
    visit.Int("WindowSize", "PanelToolsWidth", s.panelToolsWidth, 260);
    visit.Int("WindowSize", "CommentsHeight", s.commentsHeight, 84);
    visit.Int("WindowSize", "CommentsAndParametersHeight", s.commentsAndParametersHeight, 250);
    // The index used on each array must stay below its size in TWPickingSettings (2 and 4).
    visit.Int("ValueListEditorParameters", "Col_0_width", s.parametersColumnWidths[0], 100);
    visit.Int("ValueListEditorParameters", "Col_1_width", s.parametersColumnWidths[1], 100);
    visit.Int("ListViewProperties", "Col_0_width", s.propertiesColumnWidths[0], 80);
    visit.Int("ListViewProperties", "Col_1_width", s.propertiesColumnWidths[1], 60);
    visit.Int("ListViewProperties", "Col_2_width", s.propertiesColumnWidths[2], 56);
    visit.Int("ListViewProperties", "Col_3_width", s.propertiesColumnWidths[3], 60);
    // Text entries have no default argument; the Reader falls back to an empty string.
    visit.Text("3D", "BoatFile", s.boatFile);
    visit.Text("3D", "SailsFile", s.sailsFile);
    visit.Int("SplineMode", "Value", s.splineMode, 0);
    visit.Bool("RemoveTackMarginForLuffSagCalculation", "Value", s.removeTackMarginForLuffSagCalculation,
               true);
    visit.Bool("ImportDXFInTervane", "value", s.importDXFInTervane, false);
    visit.Int("DefaultColors", "Tool", s.colorTool, 0);
    // These colour defaults are the header's hexadecimal initializers written in decimal, e.g.
    // 16711680 is 0xFF0000.
    visit.Int("DefaultColors", "Profile", s.colorProfile, 16711680);
    visit.Int("DefaultColors", "ProfileWithError", s.colorProfileWithError, 2366701);
    visit.Int("DefaultColors", "SelectedProfile", s.colorSelectedProfile, 15778304);
    visit.Int("DefaultColors", "SelectedProfileWithError", s.colorSelectedProfileWithError, 2588671);
    visit.Int("DefaultColors", "UnassignedProfile", s.colorUnassignedProfile, 3507475);
    visit.Int("ToolWindowVerticalEvolution", "Top", s.verticalEvolutionTop, 50);
    visit.Int("ToolWindowVerticalEvolution", "Left", s.verticalEvolutionLeft, 50);
    visit.Int("ToolWindowVerticalEvolution", "Width", s.verticalEvolutionWidth, 100);
    visit.Int("ToolWindowVerticalEvolution", "Height", s.verticalEvolutionHeight, 200);
    visit.Bool("ToolWindowVerticalEvolution", "RealignLuffCurves", s.realignLuffCurves, false);
    visit.Int("ToolWindowVerticalEvolution", "ScaleTilt", s.scaleTilt, 0);
}

// Overwrites every visited field with the stored value, or with the default given in VisitSettings
// when the entry is missing.
struct Reader {
    t_QuendalIniFile& store;
    void Bool(const char* section, const char* name, bool& v, bool def) {
        v = store.ReadBool(section, name, def);
    }
    void Int(const char* section, const char* name, int& v, int def) {
        v = store.ReadInteger(section, name, def);
    }
    // The stored integer is divided by 1000, so 1234 becomes 1.234.
    void Thousandths(const char* section, const char* name, float& v, int def) {
        v = static_cast<float>(store.ReadInteger(section, name, def)) / 1000.0f;
    }
    // Only the first value of a pair is read; the second is its negation, kept
    // for readers of the store.
    void Pair(const char* section, const char*, bool& v, bool def) {
        // The name argument is unused: the first section's "value" decides the flag.
        v = store.ReadBool(section, "value", def);
    }
    void Text(const char* section, const char* name, std::string& v) {
        v = store.ReadString(section, name, "");
    }
};

// Writes every visited field, including those still equal to their defaults.
struct Writer {
    t_QuendalIniFile& store;
    void Bool(const char* section, const char* name, const bool& v, bool) {
        store.WriteBool(section, name, v);
    }
    void Int(const char* section, const char* name, const int& v, int) {
        store.WriteInteger(section, name, v);
    }
    void Thousandths(const char* section, const char* name, const float& v, int) {
        // Nearest, exact halves to the even neighbour (the default rounding mode).
        store.WriteInteger(section, name, static_cast<int>(std::nearbyint(static_cast<double>(v) * 1000.0)));
    }
    // Both sections are written so that a reader of either one sees a consistent answer.
    void Pair(const char* section, const char* other, const bool& v, bool) {
        store.WriteBool(section, "value", v);
        store.WriteBool(other, "value", !v);
    }
    void Text(const char* section, const char* name, const std::string& v) {
        store.WriteString(section, name, v);
    }
};

}  // namespace

// Starts from the struct's defaults, which are returned untouched when the key cannot be opened or
// created. An exception from OpenKey counts as that failure.
TWPickingSettings LoadTWPickingSettings(t_QuendalIniFile& store, const std::string& key) {
    TWPickingSettings settings;
    bool opened = false;
    try {
        opened = store.OpenKey(key, true);
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened) return settings;
    VisitSettings(Reader{store}, settings);
    store.CloseKey();
    // Applied after reading, so a stored width of 4 loads as 10.
    settings.panelToolsWidth = std::max(settings.panelToolsWidth, 10);
    return settings;
}

// Save mirrors Load: a failed or throwing OpenKey writes nothing and reports nothing to the
// caller.
void SaveTWPickingSettings(t_QuendalIniFile& store, const std::string& key,
                           const TWPickingSettings& settings) {
    bool opened = false;
    try {
        opened = store.OpenKey(key, true);
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened) return;
    VisitSettings(Writer{store}, settings);
    store.CloseKey();
}

// The four placement fields are passed by reference in the order top, left, height, width, which
// differs from their order in the struct.
void KeepToolWindowOnScreen(TWPickingSettings& settings, const WorkArea& mainWindowMonitor) {
    garder_fenetre_dans_ecran(mainWindowMonitor, settings.verticalEvolutionTop,
                              settings.verticalEvolutionLeft, settings.verticalEvolutionHeight,
                              settings.verticalEvolutionWidth);
}

}  // namespace tv
