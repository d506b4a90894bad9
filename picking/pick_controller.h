#pragma once
// The main window's picking machine without its window: the pick mode and
// pick step with which a new stripe profile is digitised (start, middle,
// end, then "Find stripe"), the keys, the mouse wheel, clicks and drags on
// the picture view (moving control points and image layers, inserting and
// deleting control points, panning), the status text, and the element
// commands that act on the current selection (deleting, moving in the
// lists, layer placement). The window turns its events into calls here,
// gives its state through SetInputs and its callbacks through SetHooks, and
// reads the controller's state through its accessors.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "foundation/liste_vect2.h"
#include "foundation/value_types.h"
#include "picking/display_elements.h"
#include "picking/find_stripe.h"
#include "picking/study_project.h"
#include "view/graphic_element.h"

namespace tv {

class GraphicEditorModel;

enum class PickButton { None, Left, Right, Middle };

struct PickModifiers {
    bool shift = false;
    bool ctrl = false;
};

// The mouse buttons held at a press or a release, as the event tells them
// (a press's own button included, a release's own button not).
struct PickButtonsHeld {
    bool left = false;
    bool right = false;
    bool middle = false;

    bool Holds(PickButton p_button) const {
        return (p_button == PickButton::Left && left) || (p_button == PickButton::Right && right) ||
               (p_button == PickButton::Middle && middle);
    }
    bool Any() const { return left || right || middle; }
};

// The keys the window handles; everything else is Other.
enum class PickKey { Space, Escape, N, Delete, CtrlV, Other };

// Checked state of the pick items and visibility of the new-profile toolbar.
struct PickItemsState {
    bool select = true;
    bool newProfile = false;
    bool pickStart = false;
    bool pickMid = false;
    bool pickEnd = false;
    bool newProfileToolbar = false;
};

// What the controller asks of its window. Unset hooks do nothing.
struct PickHooks {
    std::function<void(bool autoscale)> RefreshDisplay;
    std::function<void()> UpdateSelectionPanels;
    std::function<void(int x, int y)> PopupContextMenu;
    std::function<void()> PasteClipboardImage;
    // The pick items' state or the status text changed.
    std::function<void()> PickStateChanged;
    // The displayed picture "Find stripe" tracks on (null, or unset: none).
    std::function<const TBitmap32*()> Picture;
};

// The window's state the controller follows, given before each event.
struct PickInputs {
    bool autoscaleOnMouseRelease = false;
    bool whiteAboveBlackUnder = true;
    std::int32_t splineMode = 0;
    // While false the window fills its own controls: moves and pick items
    // do nothing.
    bool interfaceConnected = true;
};

// The general hint of the status bar.
inline constexpr const char* kGeneralHint =
    "Right-clic on the profiles, tools or bitmaps for more options...";
// The key help shown while picking.
inline constexpr const char* kPickKeyHelp = "Press \"space bar\" key to switch to next mode.";

// "X:" x "  Y:" y "   " and the hint for the pick mode, the step and the
// number of positioning points.
std::string PickStatusText(const t_vect2& p_point, int p_pickMode, int p_pickStep, int p_positioningPoints);

// The point size and the line thickness as used and stored: a point size
// from 1 to 100, a thickness above 0 (at least 0.01, at most 100). A value
// that is not finite gives the fallback.
int ClampPointSize(int p_size);
float ClampStripeWidth(float p_width, float p_fallback);

class PickController {
public:
    // The study is reached through p_study at each use: the window may
    // replace its study object (loading a study).
    PickController(std::function<t_TWVProject&()> p_study, GraphicEditorModel& p_view);

    void SetInputs(const PickInputs& p_inputs) { inputs_ = p_inputs; }
    void SetHooks(PickHooks p_hooks) { hooks_ = std::move(p_hooks); }
    void SetInvertMouseWheelZoom(bool p_invert) { invertMouseWheelZoom_ = p_invert; }
    // The point size and the line thickness, kept within their bounds
    // (ClampPointSize; ClampStripeWidth, 1.5 for a width that is not finite).
    void SetPointSize(int p_size) { f_PointSize = ClampPointSize(p_size); }
    void SetStripeWidth(float p_width) { f_StripeWidth = ClampStripeWidth(p_width, 1.5f); }
    int PointSize() const { return f_PointSize; }
    float StripeWidth() const { return f_StripeWidth; }

    int PickMode() const { return f_PickMode; }  // 0 picking, 1 positioning a layer by four points
    int PickStep() const { return f_PickStep; }  // 0 select, 1 start, 2 mid, 3 end, 4 find stripe
    // The profile the profile commands act on (-1: none).
    std::int32_t SelectedProfileIndex() const { return f_indiceSelectedProfile; }
    // The element the view shows as selected (its tags), kept between clicks.
    const t_selectionGraphicEditor& PermanentSelection() const { return f_selectionPermanente; }
    // The element under the press being dragged (none between drags).
    const t_selectionGraphicEditor& Selection() const { return f_selection; }
    // The points clicked so far while a layer is placed by four points.
    const t_liste_vect2& PositioningPoints() const { return f_listePointsPourPositionnementBitmap; }
    // The same for the display while they are being clicked (null in pick
    // mode 0); the element drawn over them is not editable.
    const t_liste_vect2* PositioningPointsShown() const {
        return f_PickMode == 1 ? &f_listePointsPourPositionnementBitmap : nullptr;
    }
    const PickItemsState& Items() const { return items_; }
    const std::string& StatusText() const { return statusText_; }

    // The study the controller acts on; its changes go through the commands here.
    const t_TWVProject& Study() const { return study_(); }
    GraphicEditorModel& View() { return view_; }

    // Makes profile p_index the one the profile commands act on, as a right
    // click on it does; the element selection stays.
    void SelectProfile(std::int32_t p_index) { f_indiceSelectedProfile = p_index; }
    // Selects the element of tags p_tag / p_index (a profile, a tool or a
    // layer, as the display tags them); a profile's tag also makes it the
    // selected profile, any other tag leaves no profile selected.
    void SelectElement(std::int32_t p_tag, std::int32_t p_index);
    // No element and no profile selected.
    void Deselect();
    // Moves the selected layer to place p_to in the layer list; the
    // selection follows it.
    void MoveSelectedLayer(std::int32_t p_to);

    void SetPickMode(int p_mode);
    void SetPickStep(int p_step);
    std::int32_t AddNewProfile();
    void UpdatePickModeStatus(bool p_updateItems, bool p_updateStatus, const t_vect2& p_point);
    // A pick item was clicked: its tag and whether it is checked after the click.
    void PickItemClick(int p_tag, bool p_checked);
    // "Find stripe" on the selected profile.
    void FindStripe();
    // Escape and the new-profile toolbar's "Cancel": back to picking, step 0.
    void CancelPicking();

    // A key seen before the window's controls; true when consumed. A key
    // the focused control uses itself (text typed, Space on a button) is
    // left to it.
    bool KeyDown(PickKey p_key, bool p_controlUsesKey);
    // A wheel step at a position in view pixels; true when handled (the
    // position lies on the view).
    bool MouseWheel(bool p_wheelDown, int p_x, int p_y);
    // A press belongs to one button from its mouse-down to that button's
    // release. A press of another button meanwhile starts nothing (no hit
    // test, no new selection) and its release does nothing: the drag goes
    // on and ends with its own button, and no menu pops while a button is
    // held. p_held, when the window knows it, tells whether the press's
    // button is still held: a press whose release never came (a dialog took
    // it) gives way to the next one. Without it the press's button counts as
    // held until its release.
    void MouseDown(PickButton p_button, PickModifiers p_mods, int p_x, int p_y,
                   std::optional<PickButtonsHeld> p_held = std::nullopt);
    // During a press the moves follow the press's own button, whatever
    // other button is held with it; a button pressed during another's press
    // moves nothing until it is released, and the next press starts fresh.
    void MouseMove(bool p_left, bool p_right, PickModifiers p_mods, int p_x, int p_y);
    void MouseUp(PickButton p_button, PickModifiers p_mods, int p_x, int p_y,
                 std::optional<PickButtonsHeld> p_held = std::nullopt);

    // Index of the nearest profile (-1 when none within p_maxDist; a
    // negative p_maxDist means no limit) and the start of its nearest
    // segment.
    std::int32_t FindNearestProfile(const t_vect2& p_point, std::int32_t& pv_segment, float p_maxDist,
                                    bool p_useSplines) const;
    void InsertProfilePoint(const t_vect2& p_point);

    // The selected profile (null when the index is outside the list).
    t_outilMesure* SelectedProfile() const;
    // The measurer tool of the permanent selection (tag 6 or 7), or null.
    t_outilMesure* SelectedTool() const;
    // The layer of the permanent selection (tag 5), or null.
    t_LayerBitmap* SelectedLayer() const;

    // Element commands.
    void DeleteSelectedElement();
    void DeleteAllProfiles();
    void MoveSelectedInList(bool p_up);
    void AddMeasurerTool();
    // Places the selected layer by the four positioning points and returns
    // to pick mode 0.
    void ApplyLayerFourPointPosition();
    // "Set position with 4 points".
    void StartFourPointPositioning();

    void Refresh(bool p_autoscale);
    void RefreshAutoscaleAsItem() { Refresh(inputs_.autoscaleOnMouseRelease); }

private:
    // The study the commands change (the selection accessors hand out its
    // elements too).
    t_TWVProject& WorkingStudy() const { return study_(); }
    void PickStateChanged();
    void FreezeFrame();
    // The view's frame as it was before the press, when the press froze it
    // (the first step of a release).
    void ReleaseFrame();
    // A command of the machine (a key, an item, an element command) ends the
    // press in progress first: a drag never outlives what it drags, and the
    // press's further moves and its release do nothing.
    void EndPress();
    void ClearSelection();
    void ClearPermanentSelection();

    PickInputs inputs_;
    PickHooks hooks_;
    bool invertMouseWheelZoom_ = false;
    PickItemsState items_;
    std::string statusText_;

    int f_PointSize = 3;
    float f_StripeWidth = 1.5f;
    int f_PickMode = 0;
    int f_PickStep = 0;
    std::int32_t f_indiceSelectedProfile = -1;
    t_selectionGraphicEditor f_selection;
    t_selectionGraphicEditor f_selectionPermanente;
    int f_oldX = 0;
    int f_oldY = 0;
    int f_oldMouseDownX = 0;
    int f_oldMouseDownY = 0;
    bool f_MouseAtAlmostSamePlace = false;
    bool f_oldFixedRanges = false;
    // The press froze the view's frame (a point or a layer pressed).
    bool frameFrozen_ = false;
    // A press from its mouse-down to its release; Ended once a command has
    // cut it short.
    enum class Press { None, Live, Ended };
    Press press_ = Press::None;
    // The button of the press (None between presses), and the other buttons
    // pressed during it, whose releases do nothing.
    PickButton pressButton_ = PickButton::None;
    PickButtonsHeld otherButtons_;
    t_liste_vect2 f_listePointsPourPositionnementBitmap;

    std::function<t_TWVProject&()> study_;
    GraphicEditorModel& view_;
};

}  // namespace tv
