// Rules of the element commands: layer placement, dialog answers, new
// measurer tools, colours, mould checks, help file.

#include "picking/element_commands.h"

#include <cmath>
#include <numbers>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "picking/study_lines.h"

namespace tv {

// Tag1 5 and the list index in Tag2 let picking find the layer again. The element keeps the
// bitmap's raw pointer, so it stays usable only while the layer holds that bitmap.
t_GraphicElement LayerGraphicElement(const t_LayerBitmap& p_layer, std::int32_t p_index) {
    t_GraphicElement e = GraphicElementParDefaut;
    e.Tag1 = 5;
    e.Tag2 = p_index;
    e.Bitmap32 = p_layer.f_Bitmap32.get();
    e.BitmapRotation = p_layer.f_angle;
    e.BitmapScaleX = p_layer.f_scaleX;
    e.BitmapScaleY = p_layer.f_scaleY;
    e.BitmapPosX = p_layer.f_translation[0];
    e.BitmapPosY = p_layer.f_translation[1];
    e.Editer = true;
    return e;
}

// Computes one scale, one angle and one translation such that picture point o1 lands on T1 and the
// direction o1→o2 lands on T1→T2. The rotation is taken about the scaled picture's centre (cx,
// cy).
bool PlaceLayerByFourPoints(t_LayerBitmap& p_layer, const t_vect2& p_o1, const t_vect2& p_o2,
                            const t_vect2& p_T1, const t_vect2& p_T2) {
    const double ox = static_cast<double>(p_o2[0]) - p_o1[0];
    const double oy = static_cast<double>(p_o2[1]) - p_o1[1];
    const double tx = static_cast<double>(p_T2[0]) - p_T1[0];
    const double ty = static_cast<double>(p_T2[1]) - p_T1[1];
    const double lo = std::hypot(ox, oy);
    const double lt = std::hypot(tx, ty);
    // Coincident points give a zero length and are refused; the negated comparisons also refuse
    // NaN. On refusal the layer is left unchanged.
    if (!(lo > 0.0) || !(lt > 0.0) || !std::isfinite(lo) || !std::isfinite(lt)) return false;
    // Example: o1 (0,0), o2 (10,0), T1 (5,5), T2 (5,25). Then lo is 10 and lt is 20, so s is 2;
    // the cross product is 200 and the dot product is 0, so a is π/2. The stored angle is -90.
    // Without a bitmap the centre is (0,0), so q is (0,0) and the translation is (5,5).
    const double s = lt / lo;
    // Counter-clockwise angle from s (o2 - o1) to T2 - T1.
    const double a = std::atan2(ox * ty - oy * tx, ox * tx + oy * ty);
    const double w = p_layer.f_Bitmap32 ? p_layer.f_Bitmap32->Width() : 0;
    const double h = p_layer.f_Bitmap32 ? p_layer.f_Bitmap32->Height() : 0;
    const double cx = w * s / 2.0;
    const double cy = h * s / 2.0;
    const double px = s * p_o1[0] - cx;
    const double py = s * p_o1[1] - cy;
    // q is where o1 ends up after scaling and rotating about the centre; subtracting it from T1
    // gives the translation.
    const double qx = cx + px * std::cos(a) - py * std::sin(a);
    const double qy = cy + px * std::sin(a) + py * std::cos(a);
    p_layer.f_scaleX = static_cast<float>(s);
    p_layer.f_scaleY = static_cast<float>(s);
    // The stored angle is in degrees with its sign flipped relative to the counter-clockwise a.
    p_layer.f_angle = static_cast<float>(-a * 180.0 / std::numbers::pi);
    p_layer.f_translation = {static_cast<float>(p_T1[0] - qx), static_cast<float>(p_T1[1] - qy)};
    return true;
}

std::string FixedText(double p_value, int p_decimals) {
    return formater_reel(p_value, p_decimals, true, 4, 0.0f, 0.0f, false, false);
}

std::optional<float> ParseRealAnswer(const std::string& p_text) {
    int code = 0;
    // A non-finite result is refused even when the parser reports success.
    const float v = texte_vers_single(TrimBlanks(p_text), code, true, 0.0f);
    if (code != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string ImagePositionProposal(const t_LayerBitmap& p_layer) {
    return FixedText(p_layer.f_translation[0], 3) + " ; " + FixedText(p_layer.f_translation[1], 3);
}

std::optional<t_vect2> ParseImagePosition(const std::string& p_text) {
    std::string text = TrimBlanks(p_text);
    // Semicolons become blanks, and the text is split at the first blank. "12.5 ; 3" gives x
    // "12.5" and y "  3"; the second part is trimmed again when parsed. A single number has no
    // blank and is refused.
    for (char& c : text) {
        if (c == ';') c = ' ';
    }
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const auto x = ParseRealAnswer(text.substr(0, blank));
    const auto y = ParseRealAnswer(text.substr(blank + 1));
    if (!x || !y) return std::nullopt;
    return t_vect2{*x, *y};
}

// ScaleY, and any value outside the listed cases, falls through to the final return.
LayerValueDialog LayerValueDialogOf(LayerValue p_value) {
    switch (p_value) {
        case LayerValue::Position:
            return {"Set image position", "Enter the image position", "Invalid values"};
        case LayerValue::Rotation:
            return {"Set image rotation", "Enter the image rotation (\xC2\xB0)", "Invalid value"};
        case LayerValue::ScaleX:
            return {"Set image scale, X-axis", "Enter the image scale, X-axis", "Invalid value"};
        case LayerValue::ScaleY:
            break;
    }
    return {"Set image scale, Y-axis", "Enter the image scale, Y-axis", "Invalid value"};
}

std::string LayerValueProposal(const t_LayerBitmap& p_layer, LayerValue p_value) {
    switch (p_value) {
        case LayerValue::Position:
            return ImagePositionProposal(p_layer);
        case LayerValue::Rotation:
            return FixedText(p_layer.f_angle, 3);
        case LayerValue::ScaleX:
            return FixedText(p_layer.f_scaleX, 5);
        case LayerValue::ScaleY:
            break;
    }
    return FixedText(p_layer.f_scaleY, 5);
}

bool ScaleLeavesPictureVisible(float p_scale, const TBitmap32* p_picture, bool p_alongX) {
    // Without a picture only a zero scale is refused.
    if (p_picture == nullptr) return p_scale != 0.0f;
    const int pixels = p_alongX ? p_picture->Width() : p_picture->Height();
    // Negative scales are accepted by their magnitude. For a picture 200 pixels wide, 0.005 gives
    // exactly 1 pixel and is kept, while 0.004 gives 0.8 and is refused.
    return std::fabs(p_scale) * static_cast<float>(pixels) >= 1.0f;
}

// Every refusal returns before anything is assigned, so a bad answer leaves the layer as it was.
// For a position, both coordinates must pass before either is stored.
bool ApplyLayerValue(t_LayerBitmap& p_layer, LayerValue p_value, const std::string& p_answer) {
    // Every real is taken only as the study file holds it, so that the
    // layer saved and opened again is the layer shown.
    if (p_value == LayerValue::Position) {
        const auto position = ParseImagePosition(p_answer);
        if (!position) return false;
        const auto x = RealHeldInStudy((*position)[0]);
        const auto y = RealHeldInStudy((*position)[1]);
        if (!x || !y) return false;
        p_layer.f_translation = {*x, *y};
        return true;
    }
    const auto answer = ParseRealAnswer(p_answer);
    const auto v = answer ? RealHeldInStudy(*answer) : std::nullopt;
    if (!v) return false;
    switch (p_value) {
        case LayerValue::Rotation:
            p_layer.f_angle = *v;
            break;
        case LayerValue::ScaleX:
            if (!ScaleLeavesPictureVisible(*v, p_layer.f_Bitmap32.get(), true)) return false;
            p_layer.f_scaleX = *v;
            break;
        // Only ScaleY reaches this branch, because Position returned above.
        default:
            if (!ScaleLeavesPictureVisible(*v, p_layer.f_Bitmap32.get(), false)) return false;
            p_layer.f_scaleY = *v;
            break;
    }
    return true;
}

// Both segments are sized from the diagonal d of the given rectangle. For min (0,0) and max
// (40,30), d is 50 and the midpoint is (20,15). The horizontal reference runs from (7.5,15) to
// (32.5,15), and the vertical measure runs from (20,8.75) to (20,21.25).
std::unique_ptr<t_outilMesure> NewMeasurerTool(const t_vect2& p_min, const t_vect2& p_max) {
    auto tool = std::make_unique<t_outilMesure>();
    tool->f_typeOutil = t_outilMesure::type_mesureur;
    const float d = std::hypot(p_max[0] - p_min[0], p_max[1] - p_min[1]);
    const t_vect2 m{(p_min[0] + p_max[0]) / 2.0f, (p_min[1] + p_max[1]) / 2.0f};
    tool->f_PolyRef.Ajouter({m[0] - d / 4.0f, m[1]});
    tool->f_PolyRef.Ajouter({m[0] + d / 4.0f, m[1]});
    tool->f_PolyMesure.Ajouter({m[0], m[1] - d / 8.0f});
    tool->f_PolyMesure.Ajouter({m[0], m[1] + d / 8.0f});
    return tool;
}

namespace {

// Returns a reference into the list, so callers can assign through it. Profile, and any value
// outside the listed cases, maps to the named unselected profile colour.
t_coulRGB& ColourField(t_outilMesureList& list, ToolColourItem item) {
    switch (item) {
        case ToolColourItem::Measurer:
            return list.f_couleurOutilMesure;
        case ToolColourItem::SelectedProfile:
            return list.f_couleurProfileSelectionneStd;
        case ToolColourItem::SelectedProfileWithError:
            return list.f_couleurProfileSelectionneAvecErreurAutoTilt;
        case ToolColourItem::ProfileWithError:
            return list.f_couleurProfileNonSelectionneAvecErreurAutoTilt;
        case ToolColourItem::UnassignedProfile:
            return list.f_couleurProfileNonSelectionneSansNom;
        case ToolColourItem::Profile:
            break;
    }
    return list.f_couleurProfileNonSelectionneAvecNom;
}

}  // namespace

const char* ToolColourCaption(ToolColourItem p_item) {
    switch (p_item) {
        case ToolColourItem::Measurer:
            return "Measurer";
        case ToolColourItem::SelectedProfile:
            return "Selected profile";
        case ToolColourItem::SelectedProfileWithError:
            return "Selected profile with error";
        case ToolColourItem::ProfileWithError:
            return "Profile with error";
        case ToolColourItem::UnassignedProfile:
            return "Unassigned profile";
        case ToolColourItem::Profile:
            break;
    }
    return "Profile";
}

void ApplyToolColour(t_TWVProject& p_study, ToolColourItem p_item, const t_coulRGB& p_colour) {
    // Both the profile list and the tool list get the colour, which keeps them equal; that is why
    // ToolColour can read the profile list alone.
    ColourField(p_study.f_liste_profil, p_item) = p_colour;
    ColourField(p_study.f_liste_outils, p_item) = p_colour;
}

t_coulRGB ToolColour(const t_TWVProject& p_study, ToolColourItem p_item) {
    // The const_cast only lets the shared lookup be reused; the field is copied out and never
    // written.
    return ColourField(const_cast<t_outilMesureList&>(p_study.f_liste_profil), p_item);
}

void ApplyLabelBackgroundTransparent(t_TWVProject& p_study, bool p_transparent) {
    p_study.f_liste_profil.f_labelBackgroundTransparent = p_transparent;
    p_study.f_liste_outils.f_labelBackgroundTransparent = p_transparent;
}

// Every pair is compared, and heights closer than 1e-5 count as equal. An empty list or a single
// profile passes.
bool ProfileHeightsAreDistinct(const t_outilMesureList& p_profiles) {
    for (std::int32_t i = 0; i < p_profiles.Count(); ++i) {
        for (std::int32_t j = i + 1; j < p_profiles.Count(); ++j) {
            if (std::fabs(p_profiles[i]->f_hauteur - p_profiles[j]->f_hauteur) < 1e-5f) return false;
        }
    }
    return true;
}

bool TwistRefIsSet(const t_TWVProject& p_study) {
    // The reference counts as set only when its stored index names an existing profile.
    return p_study.f_liste_profil.get_outilMesure(p_study.f_indexProfileTwistRef) != nullptr;
}

std::string UpdateMouldError(bool p_heightsDistinct, bool p_twistRefSet, bool p_twistRefItemChecked) {
    // No error when the heights differ and either a reference exists or its item is unchecked.
    // Equal heights with a reference set give the heights message below, and distinct heights with
    // no reference give the reference message.
    if (p_heightsDistinct && (p_twistRefSet || !p_twistRefItemChecked)) return {};
    if (!p_heightsDistinct && !p_twistRefSet && p_twistRefItemChecked) {
        return "Error : You need to assign different height values for each profile and to set the reference "
               "twist for one profile.";
    }
    if (!p_heightsDistinct) return "Error : You need to assign different height values for each profile.";
    return "Error : You need to set the reference twist for one profile.";
}

std::filesystem::path HelpFileFor(const std::filesystem::path& p_program) {
    // "bin/viewer.exe" gives "bin/viewer.pdf", the help file beside the program.
    std::filesystem::path help = p_program;
    help.replace_extension(".pdf");
    return help;
}

}  // namespace tv
