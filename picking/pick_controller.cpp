// The picking machine: pick mode and step, keys, wheel, mouse on the picture
// view, and the commands on the selected element.

#include "picking/pick_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/number_text.h"
#include "picking/element_commands.h"
#include "view/graphic_editor_model.h"
#include "view/picture_transform.h"

namespace tv {

namespace {

// Plain Euclidean distance between two picture points; FindNearestProfile uses it only for a
// profile with a single control point, where there is no segment to measure against.
float Distance(const t_vect2& a, const t_vect2& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Reference and measurer tools are the only elements SelectedTool looks up in the tool list; any
// other tag gives no tool.
bool IsToolTag(std::int32_t tag) {
    return tag == kTagToolReference || tag == kTagToolMeasure;
}

// Marks one button as held or released in a held-buttons record; PickButton::None leaves the
// record unchanged.
void SetHeld(PickButtonsHeld& pv_buttons, PickButton p_button, bool p_held) {
    switch (p_button) {
        case PickButton::Left:
            pv_buttons.left = p_held;
            break;
        case PickButton::Right:
            pv_buttons.right = p_held;
            break;
        case PickButton::Middle:
            pv_buttons.middle = p_held;
            break;
        case PickButton::None:
            break;
    }
}

}  // namespace

// The hint after the coordinates depends on the mode. In mode 1, zero to three positioning points
// ask for the next point to click, four give the general hint, and any other count adds no hint.
// In mode 0, steps 0 to 3 give the key help. Any other mode or step, such as step 4, gives the
// general hint.
std::string PickStatusText(const t_vect2& p_point, int p_pickMode, int p_pickStep, int p_positioningPoints) {
    std::string text = "X:" + FixedText(p_point[0], 1) + "  Y:" + FixedText(p_point[1], 1) + "   ";
    if (p_pickMode == 1) {
        // Indexed by the number of points clicked so far: two origins on the layer first, then the
        // two targets they should land on.
        static const char* const hints[4] = {
            "Bitmap translation/rotation: Select origin 1", "Bitmap translation/rotation: Select origin 2",
            "Bitmap translation/rotation: Select target 1", "Bitmap translation/rotation: Select target 2"};
        if (p_positioningPoints >= 0 && p_positioningPoints < 4) {
            text += hints[p_positioningPoints];
        } else if (p_positioningPoints == 4) {
            text += kGeneralHint;
        }
    } else if (p_pickMode == 0 && p_pickStep >= 0 && p_pickStep <= 3) {
        text += kPickKeyHelp;
    } else {
        text += kGeneralHint;
    }
    return text;
}

// For example, 0 becomes 1 and 250 becomes 100.
int ClampPointSize(int p_size) {
    return std::clamp(p_size, 1, 100);
}

float ClampStripeWidth(float p_width, float p_fallback) {
    // Checked before the clamp: std::clamp would return a NaN unchanged and would turn infinity
    // into 100, while both should give the fallback.
    if (!std::isfinite(p_width)) return p_fallback;
    // For example, 0 or a negative width becomes 0.01, and 250 becomes 100.
    return std::clamp(p_width, 0.01f, 100.0f);
}

// Only the getter is kept, so every command reaches whatever study the window holds at that
// moment; the view is held by reference and must outlive the controller.
PickController::PickController(std::function<t_TWVProject&()> p_study, GraphicEditorModel& p_view)
    : study_(std::move(p_study)), view_(p_view) {}

// Each hook is optional; an unset one is skipped.
void PickController::PickStateChanged() {
    if (hooks_.PickStateChanged) hooks_.PickStateChanged();
}

void PickController::Refresh(bool p_autoscale) {
    if (hooks_.RefreshDisplay) hooks_.RefreshDisplay(p_autoscale);
}

void PickController::SetPickMode(int p_mode) {
    // Setting the current mode again returns early, so the step and any positioning points already
    // clicked are kept.
    if (p_mode == f_PickMode) return;
    f_PickMode = p_mode;
    // The step goes back to 0 and the positioning points are dropped, so a mode change never
    // carries a half-built profile step or point list into the other mode.
    SetPickStep(0);
    f_listePointsPourPositionnementBitmap.vider();
}

void PickController::SetPickStep(int p_step) {
    f_PickStep = p_step;
    // Each entry into step 1 in mode 0 appends a new empty profile and makes it the selected one,
    // so later clicks at steps 1 to 3 fill that profile.
    if (f_PickMode == 0 && p_step == 1) {
        f_indiceSelectedProfile = AddNewProfile();
        if (hooks_.UpdateSelectionPanels) hooks_.UpdateSelectionPanels();
    }
    // Only the toolbar flag is refreshed here; the checked items follow on the next
    // UpdatePickModeStatus.
    items_.newProfileToolbar = f_PickStep >= 1;
    PickStateChanged();
}

// Appends an unnamed profile using the current spline mode and returns its index, which is the
// list count minus one after the append (a list of 3 gives index 3).
std::int32_t PickController::AddNewProfile() {
    auto profile = std::make_unique<t_outilMesure>();
    profile->f_typeOutil = t_outilMesure::type_profil;
    profile->f_NomOutil.clear();
    profile->SetSplineMode(inputs_.splineMode);
    WorkingStudy().f_liste_profil.ajouter(std::move(profile));
    return WorkingStudy().f_liste_profil.Count() - 1;
}

void PickController::UpdatePickModeStatus(bool p_updateItems, bool p_updateStatus, const t_vect2& p_point) {
    if (p_updateItems) {
        PickItemsState s;
        s.newProfileToolbar = f_PickStep >= 1;
        // In mode 1 the step counts as 0, so the items show the default state with select checked.
        const int step = f_PickMode == 0 ? f_PickStep : 0;
        switch (step) {
            case 1:
                s.select = false;
                s.newProfile = s.pickStart = true;
                break;
            case 2:
                s.select = false;
                s.newProfile = s.pickMid = true;
                break;
            case 3:
                s.select = false;
                s.newProfile = s.pickEnd = true;
                break;
            // For example, Space at step 3 moves to step 4, and this update then runs FindStripe.
            case 4:
                // "Find stripe" ends at step 0 and updates items and status.
                FindStripe();
                // Returning here skips this call's status update and PickStateChanged;
                // FindStripe's own update at step 0 does both, using point (0,0) rather than
                // p_point.
                return;
            default:
                break;
        }
        // The whole item state is replaced, so items not set above go back to their defaults.
        items_ = s;
    }
    if (p_updateStatus) {
        statusText_ =
            PickStatusText(p_point, f_PickMode, f_PickStep, f_listePointsPourPositionnementBitmap.Count());
    }
    PickStateChanged();
}

void PickController::PickItemClick(int p_tag, bool p_checked) {
    // While the window is filling its own controls, item clicks are ignored entirely, and any
    // press in progress is not ended.
    if (!inputs_.interfaceConnected) return;
    EndPress();
    // An item clicked to unchecked returns to step 0 (select). A checked item's tag is its step,
    // so tag 1 starts a new profile through SetPickStep.
    const int step = p_checked ? p_tag : 0;
    SetPickMode(0);
    SetPickStep(step);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
}

void PickController::FindStripe() {
    EndPress();
    SetPickMode(0);
    // Set directly rather than through SetPickStep, so that no new profile is added and no hook
    // fires while the fit runs.
    f_PickStep = 4;
    // When the hook is unset or returns null, the fit runs against an empty bitmap.
    const TBitmap32* bitmap = hooks_.Picture ? hooks_.Picture() : nullptr;
    static const TBitmap32 empty;
    FitSelectedProfile(SelectedProfile(), bitmap ? *bitmap : empty, true, inputs_.whiteAboveBlackUnder,
                       inputs_.splineMode);
    RefreshAutoscaleAsItem();
    // Going back to step 0 lets the following UpdatePickModeStatus take its default branch, so it
    // does not loop back into FindStripe.
    SetPickStep(0);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
}

void PickController::CancelPicking() {
    EndPress();
    SetPickMode(0);
    SetPickStep(0);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
}

bool PickController::KeyDown(PickKey p_key, bool p_controlUsesKey) {
    // A key the focused control uses, or an unhandled key, is left alone: it is not consumed and
    // does not end a press in progress.
    if (p_controlUsesKey || p_key == PickKey::Other) return false;
    EndPress();
    switch (p_key) {
        case PickKey::Space:
            // Only mode 0 advances the step: 0 goes to 1, through to 3 then 4, and any step
            // outside 0 to 3 goes back to 0. In mode 1, Space only refreshes the items and status.
            if (f_PickMode == 0) SetPickStep(f_PickStep >= 0 && f_PickStep <= 3 ? f_PickStep + 1 : 0);
            UpdatePickModeStatus(true, true, {0.0f, 0.0f});
            return true;
        case PickKey::Escape:
            CancelPicking();
            return true;
        case PickKey::N:
            // N is consumed but does nothing beyond ending the press.
            return true;
        case PickKey::Delete:
            DeleteSelectedElement();
            return true;
        case PickKey::CtrlV:
            if (hooks_.PasteClipboardImage) hooks_.PasteClipboardImage();
            return true;
        case PickKey::Other:
            break;
    }
    return false;
}

bool PickController::MouseWheel(bool p_wheelDown, int p_x, int p_y) {
    // A position outside the view's bounds, edges included, is not handled and is left to the
    // window.
    if (p_x < 0 || p_x > view_.Width() || p_y < 0 || p_y > view_.Height()) return false;
    // The comparison of two bools acts as an exclusive or: wheel down zooms in unless the
    // inversion is on, and with inversion on, wheel down zooms out.
    const bool zoomIn = p_wheelDown != invertMouseWheelZoom_;
    if (zoomIn) {
        view_.ZoomIn(p_x, p_y, true, 0.001f);
    } else {
        view_.ZoomOut(p_x, p_y, true, 0.001f);
    }
    return true;
}

void PickController::FreezeFrame() {
    // The view keeps its current frame while something is dragged.
    view_.Epsilon();  // brings the frame up to date
    // The view's fixed-ranges flag is kept so that ReleaseFrame can restore it; the ranges are
    // then pinned to the current frame, so points and layers dragged do not reframe the view.
    f_oldFixedRanges = view_.FixedRanges();
    const t_cadrage& c = view_.Cadrage();
    view_.minXminY = {c.CadreMinX, c.CadreMinY};
    view_.maxXmaxY = {c.CadreMaxX, c.CadreMaxY};
    view_.SetFixedRanges(true);
    frameFrozen_ = true;
}

void PickController::ReleaseFrame() {
    // A layer's press froze the frame as a point's does, and thaws it alike:
    // the view would otherwise frame the next photograph by the frozen
    // ranges, without its margin.
    if (!frameFrozen_) return;
    // The flag is cleared first, so a second call, for example EndPress followed by MouseUp,
    // restores nothing twice.
    frameFrozen_ = false;
    view_.SetFixedRanges(f_oldFixedRanges);
    view_.Retracer(true);
}

void PickController::EndPress() {
    // Only a live press ends here. It stays Ended rather than None so that its remaining moves and
    // its release are recognised and ignored.
    if (press_ != Press::Live) return;
    press_ = Press::Ended;
    ReleaseFrame();
    // The whole record goes: its element's point list may belong to an
    // element the command is about to remove.
    f_selection = t_selectionGraphicEditor{};
}

void PickController::MouseDown(PickButton p_button, PickModifiers p_mods, int p_x, int p_y,
                               std::optional<PickButtonsHeld> p_held) {
    (void)p_mods;
    // A press in progress, live or ended, meets a different button. When the window does not say
    // which buttons are held, or says the press's button is still held, the new button is only
    // recorded as an extra. When p_held shows the press's button already released, the old press
    // is stale and this press replaces it.
    if (press_ != Press::None && p_button != pressButton_ && (!p_held || p_held->Holds(pressButton_))) {
        // Another button while the press's own is held belongs to the press.
        SetHeld(otherButtons_, p_button, true);
        return;
    }
    // A press whose release never came (or a command ended) gives way.
    EndPress();
    press_ = Press::Live;
    pressButton_ = p_button;
    // The event's held set includes the pressing button itself; the next line removes it, so
    // otherButtons_ holds only the extras whose releases MouseUp swallows.
    if (p_held) otherButtons_ = *p_held;
    SetHeld(otherButtons_, p_button, false);
    f_oldX = p_x;
    f_oldY = p_y;
    f_oldMouseDownX = p_x;
    f_oldMouseDownY = p_y;
    f_MouseAtAlmostSamePlace = true;
    // Hit test at the click, with a tolerance one more than the point size.
    f_selection = view_.PointEn(p_x, p_y, f_PointSize + 1, true, true, -1);
    // In mode 0 every press replaces the permanent selection with this hit result.
    if (f_PickMode == 0) f_selectionPermanente = f_selection;
    const std::int32_t tag = f_selection.GraphicElement.Tag1;
    // Delete and the context commands act on the selected profile: a left or
    // middle press while nothing is being picked makes it the profile the
    // view now shows as selected, or none. The right button keeps its own
    // rule (the nearest profile, at release without a drag).
    const bool selecting = p_button == PickButton::Left || p_button == PickButton::Middle;
    if (f_PickMode == 0 && f_PickStep == 0 && selecting) {
        f_indiceSelectedProfile =
            tag == kTagProfileSpline || tag == kTagProfilePoints ? f_selection.GraphicElement.Tag2 : -1;
    }
    // The frame freezes when a control point, an element tagged 4 or a layer is pressed, so that
    // dragging it does not rescale the view.
    if (f_selection.idPoint >= 0 || tag == 4 || tag == kTagLayer) FreezeFrame();
    if (hooks_.UpdateSelectionPanels) hooks_.UpdateSelectionPanels();
}

void PickController::MouseMove(bool p_left, bool p_right, PickModifiers p_mods, int p_x, int p_y) {
    // While the window fills its own controls, moves update nothing, not even the status.
    if (!inputs_.interfaceConnected) return;
    // The current position in picture coordinates, used for the status text, point drags and layer
    // translation.
    const t_vect2 p = view_.CanvasToReel({static_cast<float>(p_x), static_cast<float>(p_y)});
    UpdatePickModeStatus(false, true, p);
    // During a press only its own button counts; a button pressed during
    // another's press moves nothing until its release, even once that press
    // has ended.
    if (press_ != Press::None) {
        // A held button counts only when it is the press's own button; for example, during a left
        // press, holding right does not pan.
        p_left = p_left && pressButton_ == PickButton::Left;
        p_right = p_right && pressButton_ == PickButton::Right;
    }
    // Buttons pressed during another button's press stay masked until their own release, even
    // after that press has ended.
    p_left = p_left && !otherButtons_.left;
    p_right = p_right && !otherButtons_.right;
    if (press_ == Press::Ended) {
        // A command ended this press: it drags nothing any more.
    } else if (p_right) {
        // Pans by the pixel offset since the last move event, not since the press.
        view_.DeplacerVue(f_oldX - p_x, f_oldY - p_y);
    } else if (f_PickMode == 0 && p_left) {
        t_GraphicElement& hit = f_selection.GraphicElement;
        if (f_selection.idPoint >= 0) {
            // A point is dragged only when the hit carries its point list and an element index.
            // Otherwise the selection is cleared so that later moves of this press drag nothing.
            if (hit.ListePoints != nullptr && hit.Tag2 >= 0) {
                const bool moved = p_x != f_oldX || p_y != f_oldY;
                // An unchanged position, or a point index past the end of the list, writes nothing
                // and does not redraw.
                if (moved && f_selection.idPoint < hit.ListePoints->Count()) {
                    hit.ListePoints->set_element(f_selection.idPoint, p);
                    Refresh(false);
                }
            } else {
                ClearSelection();
            }
        } else if (hit.Tag1 == kTagLayer && hit.Bitmap32 != nullptr) {
            if (t_LayerBitmap* layer = WorkingStudy().f_LayerBitmapList.get_LayerBitmap(hit.Tag2)) {
                // A fixed layer does not move, but the display is still refreshed.
                if (!layer->f_Fixed) {
                    const float dy = static_cast<float>(p_y - f_oldY);
                    // Shift rotates by a fifth of a degree-unit per pixel of vertical motion: 10
                    // pixels down adds 2 to the angle.
                    if (p_mods.shift) layer->f_angle += dy / 5.0f;
                    if (p_mods.ctrl) {
                        // A step that would shrink the picture below a pixel
                        // across is not taken: the layer would be lost.
                        const float scaleX = layer->f_scaleX * (1.0f + dy / 200.0f);
                        // Ctrl scales both axes by 1 + dy/200: 20 pixels down multiplies them by
                        // 1.1, and 20 up by 0.9.
                        const float scaleY = layer->f_scaleY * (1.0f + dy / 200.0f);
                        const TBitmap32* picture = layer->f_Bitmap32.get();
                        if (ScaleLeavesPictureVisible(scaleX, picture, true) &&
                            ScaleLeavesPictureVisible(scaleY, picture, false)) {
                            layer->f_scaleX = scaleX;
                            layer->f_scaleY = scaleY;
                        }
                    }
                    // With neither modifier, the layer moves by the picture-space offset between
                    // the previous and current mouse positions. Shift and Ctrl together both
                    // rotate and scale.
                    if (!p_mods.shift && !p_mods.ctrl) {
                        const t_vect2 old =
                            view_.CanvasToReel({static_cast<float>(f_oldX), static_cast<float>(f_oldY)});
                        layer->f_translation[0] += p[0] - old[0];
                        layer->f_translation[1] += p[1] - old[1];
                    }
                }
                Refresh(false);
            }
        } else {
            ClearSelection();
        }
    } else {
        ClearSelection();
    }
    // The last position is updated on every move, dragging or not, so pans and layer moves use
    // per-event deltas.
    f_oldX = p_x;
    f_oldY = p_y;
    // Moving more than 2 pixels from the press on either axis makes the press a drag for the rest
    // of its life. For example, a press at (100,100) moved to (103,100) no longer counts as a
    // click, so a right release pops no menu.
    if (std::abs(f_oldMouseDownX - p_x) > 2 || std::abs(f_oldMouseDownY - p_y) > 2) {
        f_MouseAtAlmostSamePlace = false;
    }
}

void PickController::MouseUp(PickButton p_button, PickModifiers p_mods, int p_x, int p_y,
                             std::optional<PickButtonsHeld> p_held) {
    // The release of a button recorded as an extra only unmarks it; the press it joined goes on.
    if (p_button != PickButton::None && otherButtons_.Holds(p_button)) {
        // A button pressed during another's press: its release does nothing.
        SetHeld(otherButtons_, p_button, false);
        return;
    }
    // Any other button's release during a press is ignored.
    if (press_ != Press::None && p_button != pressButton_) return;
    // The release's own held set already excludes the released button; without that set, the
    // recorded extras decide.
    const bool anotherButtonHeld = p_held ? p_held->Any() : otherButtons_.Any();
    const bool ended = press_ == Press::Ended;
    press_ = Press::None;
    pressButton_ = PickButton::None;
    // A press cut short by a command only moves the reference position; nothing is picked, dropped
    // or popped.
    if (ended) {
        f_oldX = p_x;
        f_oldY = p_y;
        return;
    }
    ReleaseFrame();
    // The hit is copied before being cleared, so Ctrl can still delete the control point that was
    // pressed.
    const t_selectionGraphicEditor hit = f_selection;
    ClearSelection();
    const t_vect2 p = view_.CanvasToReel({static_cast<float>(p_x), static_cast<float>(p_y)});
    if (p_button == PickButton::Right) {
        // No menu pops while a button is held: its release would choose
        // the entry under the mouse.
        if (f_PickMode == 0 && f_MouseAtAlmostSamePlace && !anotherButtonHeld) {
            std::int32_t segment = -1;
            // A right click without a drag selects the nearest profile, measured on its spline,
            // within 5 view units converted to picture distance, or no profile when none is that
            // close, and then asks for the menu.
            f_indiceSelectedProfile = FindNearestProfile(p, segment, view_.DistCanvasToReel(5.0f), true);
            if (hooks_.PopupContextMenu) hooks_.PopupContextMenu(p_x, p_y);
        }
    } else if (p_button == PickButton::Left || p_button == PickButton::Middle) {
        if (f_PickMode == 0) {
            t_polygone_2d* poly =
                GetSelectedProfilePoly(WorkingStudy().f_liste_profil, f_indiceSelectedProfile);
            // At steps 1, 2 and 3 the click sets control point 0, 1 or 2 of the selected profile
            // while it has fewer than three points. The fit runs without a picture once two or
            // three points exist.
            if (f_PickStep > 0 && poly != nullptr && poly->Count() < 3) {
                poly->set_element(f_PickStep - 1, p);
                if (poly->Count() == 2 || poly->Count() == 3) {
                    static const TBitmap32 empty;
                    FitSelectedProfile(SelectedProfile(), empty, false, inputs_.whiteAboveBlackUnder,
                                       inputs_.splineMode);
                }
            } else if (f_PickStep == 0 || (poly != nullptr && poly->Count() >= 3)) {
                if (p_mods.shift) {
                    InsertProfilePoint(p);
                    view_.Retracer(true);
                } else if (p_mods.ctrl) {
                    const std::int32_t index = hit.GraphicElement.Tag2;
                    if (hit.idPoint >= 0 && hit.GraphicElement.Tag1 == kTagProfilePoints) {
                        if (t_outilMesure* profile = WorkingStudy().f_liste_profil.get_outilMesure(index)) {
                            if (hit.idPoint < profile->f_poly.Count())
                                profile->f_poly.supprimer_element(hit.idPoint);
                        }
                    }
                }
            }
        } else if (f_PickMode == 1) {
            f_listePointsPourPositionnementBitmap.Ajouter(p);
            // The fourth point places the layer and returns to mode 0; the status update after it
            // then shows mode 0's text.
            if (f_listePointsPourPositionnementBitmap.Count() == 4) {
                ApplyLayerFourPointPosition();
            }
            UpdatePickModeStatus(true, true, p);
        }
        // Only left and middle releases refresh here, autoscaling when the window asks for it on
        // release.
        RefreshAutoscaleAsItem();
    }
    f_oldX = p_x;
    f_oldY = p_y;
}

// Tests each profile's spline when it has more than one control point, otherwise its control
// polygon. Profiles without points never win, because their distance stays at the initial bound.
// The strict comparison keeps the earlier profile on a tie. For example, with p_maxDist 5 and the
// nearest profile at 6, the result is -1 with segment -1.
std::int32_t PickController::FindNearestProfile(const t_vect2& p_point, std::int32_t& pv_segment,
                                                float p_maxDist, bool p_useSplines) const {
    std::int32_t best = -1;
    float bestDist = 1e10f;
    pv_segment = -1;
    const t_outilMesureList& profiles = WorkingStudy().f_liste_profil;
    for (std::int32_t i = 0; i < profiles.Count(); ++i) {
        const t_outilMesure* profile = profiles[i];
        const t_polygone_2d& poly =
            p_useSplines && profile->f_poly.Count() > 1 ? profile->f_polySpline : profile->f_poly;
        float dist = 1e10f;
        std::int32_t segment = -1;
        if (poly.Count() >= 2) {
            segment = poly.trouveIndiceDepSegmentPlusProche(p_point, dist);
        } else if (poly.Count() == 1) {
            segment = poly.trouveIndicePointPlusProche(p_point);
            dist = Distance(poly[segment], p_point);
        }
        if (dist < bestDist && (p_maxDist < 0.0f || dist < p_maxDist)) {
            best = i;
            bestDist = dist;
            pv_segment = segment;
        }
    }
    return best;
}

// Takes the nearest control segment with no distance limit. When that segment starts at index 2,
// the point is inserted at index 3, between points 2 and 3. A profile with fewer than two points
// is left as it is.
void PickController::InsertProfilePoint(const t_vect2& p_point) {
    std::int32_t segment = -1;
    const std::int32_t index = FindNearestProfile(p_point, segment, -1.0f, false);
    t_outilMesure* profile = WorkingStudy().f_liste_profil.get_outilMesure(index);
    if (profile == nullptr || profile->f_poly.Count() <= 1 || segment < 0) return;
    profile->f_poly.inserer(p_point, segment + 1);
}

// Only the indexes are reset; the element's tags and point list stay in place until EndPress or
// the next press replaces the whole record.
void PickController::ClearSelection() {
    f_selection.idElement = -1;
    f_selection.idPoint = -1;
}

// Resets the indexes and both tags, which is enough for SelectedTool and SelectedLayer to find
// nothing.
void PickController::ClearPermanentSelection() {
    f_selectionPermanente.idElement = -1;
    f_selectionPermanente.idPoint = -1;
    f_selectionPermanente.GraphicElement.Tag1 = -1;
    f_selectionPermanente.GraphicElement.Tag2 = -1;
}

void PickController::SelectElement(std::int32_t p_tag, std::int32_t p_index) {
    EndPress();
    ClearPermanentSelection();
    // A profile tag also sets the profile index the profile commands use; any other tag leaves no
    // profile selected.
    f_indiceSelectedProfile = p_tag == kTagProfileSpline || p_tag == kTagProfilePoints ? p_index : -1;
    f_selectionPermanente.GraphicElement.Tag1 = p_tag;
    f_selectionPermanente.GraphicElement.Tag2 = p_index;
}

void PickController::Deselect() {
    EndPress();
    f_selectionPermanente = t_selectionGraphicEditor{};
    f_indiceSelectedProfile = -1;
}

void PickController::MoveSelectedLayer(std::int32_t p_to) {
    EndPress();
    if (SelectedLayer() == nullptr) return;
    // The selection's index follows the moved layer, so the same layer stays selected.
    WorkingStudy().f_LayerBitmapList.Deplacer(f_selectionPermanente.GraphicElement.Tag2, p_to);
    f_selectionPermanente.GraphicElement.Tag2 = p_to;
    Refresh(false);
}

t_outilMesure* PickController::SelectedProfile() const {
    return GetSelectedProfile(WorkingStudy().f_liste_profil, f_indiceSelectedProfile);
}

t_outilMesure* PickController::SelectedTool() const {
    const t_GraphicElement& e = f_selectionPermanente.GraphicElement;
    if (!IsToolTag(e.Tag1)) return nullptr;
    return WorkingStudy().f_liste_outils.get_outilMesure(e.Tag2);
}

t_LayerBitmap* PickController::SelectedLayer() const {
    const t_GraphicElement& e = f_selectionPermanente.GraphicElement;
    if (e.Tag1 != kTagLayer) return nullptr;
    return WorkingStudy().f_LayerBitmapList.get_LayerBitmap(e.Tag2);
}

void PickController::DeleteSelectedElement() {
    EndPress();
    // Deletion follows an order: the selected profile index is checked first, then the layer, then
    // the tool. With nothing selected the command returns without touching the mode, the step or
    // the display.
    if (SelectedProfile() != nullptr) {
        WorkingStudy().f_liste_profil.supprimer(f_indiceSelectedProfile);
    } else if (SelectedLayer() != nullptr) {
        WorkingStudy().f_LayerBitmapList.supprimer(f_selectionPermanente.GraphicElement.Tag2);
    } else if (SelectedTool() != nullptr) {
        WorkingStudy().f_liste_outils.supprimer(f_selectionPermanente.GraphicElement.Tag2);
    } else {
        return;
    }
    f_indiceSelectedProfile = -1;
    SetPickMode(0);
    SetPickStep(0);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
    ClearPermanentSelection();
    Refresh(false);
}

void PickController::DeleteAllProfiles() {
    EndPress();
    // All profiles are emptied at once, and the selected index is reset so that it cannot point
    // past the now-empty list.
    WorkingStudy().f_liste_profil.vider();
    f_indiceSelectedProfile = -1;
    SetPickMode(0);
    SetPickStep(0);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
    ClearPermanentSelection();
    RefreshAutoscaleAsItem();
}

void PickController::MoveSelectedInList(bool p_up) {
    EndPress();
    if (SelectedProfile() != nullptr) {
        // The profile index takes the position the list reports after the move. The tool's tag is
        // not updated, but the permanent selection is cleared just below in either case.
        f_indiceSelectedProfile =
            WorkingStudy().f_liste_profil.MoveOutilInList(p_up, f_indiceSelectedProfile);
    } else if (SelectedTool() != nullptr) {
        WorkingStudy().f_liste_outils.MoveOutilInList(p_up, f_selectionPermanente.GraphicElement.Tag2);
    } else {
        return;
    }
    SetPickMode(0);
    SetPickStep(0);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
    ClearPermanentSelection();
    Refresh(false);
}

void PickController::AddMeasurerTool() {
    EndPress();
    SetPickMode(0);
    SetPickStep(0);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
    // The new tool is built from the view's current range corners.
    auto tool = NewMeasurerTool(view_.minXminY, view_.maxXmaxY);
    tool->SetSplineMode(inputs_.splineMode);
    WorkingStudy().f_liste_outils.ajouter(std::move(tool));
    Refresh(false);
}

void PickController::StartFourPointPositioning() {
    EndPress();
    // The command only starts with a layer selected; otherwise the mode stays unchanged.
    if (SelectedLayer() == nullptr) return;
    // Switching into mode 1 also drops the old positioning points; if mode 1 is already set, they
    // are kept.
    SetPickMode(1);
    UpdatePickModeStatus(true, true, {0.0f, 0.0f});
    Refresh(false);
}

void PickController::ApplyLayerFourPointPosition() {
    const t_liste_vect2& pts = f_listePointsPourPositionnementBitmap;
    t_LayerBitmap* layer = SelectedLayer();
    if (layer != nullptr && layer->f_Bitmap32 && pts.Count() >= 4) {
        const t_GraphicElement element =
            LayerGraphicElement(*layer, f_selectionPermanente.GraphicElement.Tag2);
        // The two origins are turned into the layer picture's pixel coordinates, while the two
        // targets stay in picture coordinates, so the layer is placed so that those pixels land on
        // the targets.
        const t_vect2 o1 = ReelToPixelBitmap(element, pts[0]);
        const t_vect2 o2 = ReelToPixelBitmap(element, pts[1]);
        PlaceLayerByFourPoints(*layer, o1, o2, pts[2], pts[3]);
    }
    // Mode 0 is restored, and the positioning points cleared, even when no layer was placed.
    SetPickMode(0);
    Refresh(false);
}

}  // namespace tv
