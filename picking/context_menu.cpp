// The context menu's items for the selection and the profile commands.

#include "picking/context_menu.h"

#include <algorithm>
#include <cmath>

#include "foundation/text_helpers.h"
#include "picking/boat_settings.h"
#include "picking/element_commands.h"
#include "picking/measurement_update.h"
#include "picking/pick_controller.h"
#include "picking/sails_file.h"
#include "picking/study_lines.h"

namespace tv {

namespace {

// Caption and kind of one fixed item; separators have an empty caption, and checkable items get
// their check mark set later.
struct FixedItem {
    ContextItem id;
    const char* caption;
    bool separator;
    bool checkable;
};

// Must list the items in ContextItem order, because BuildContextMenu reads each entry by using its
// enum value as an index.
constexpr FixedItem kFixedItems[kContextItemCount] = {
    {ContextItem::DeleteAllProfiles, "Delete all profiles", false, false},
    {ContextItem::Delete, "Delete", false, false},
    {ContextItem::Separator1, "", true, false},
    {ContextItem::TwistRef, "TwistRef", false, true},
    {ContextItem::Separator2, "", true, false},
    {ContextItem::NotAStripe, "Not a stripe", false, true},
    {ContextItem::CustomHeight, "Custom height", false, false},
    {ContextItem::SetPosition4Points, "Set position with 4 points", false, false},
    {ContextItem::SetPosition, "Set position", false, false},
    {ContextItem::SetScaleX, "Set scale X", false, false},
    {ContextItem::SetScaleY, "Set scale Y", false, false},
    {ContextItem::SetRotation, "Set rotation", false, false},
    {ContextItem::FixedPosition, "Fixed position", false, true},
    {ContextItem::BringToFront, "Bring to front", false, false},
    {ContextItem::SendToBack, "Send to back", false, false},
    {ContextItem::Rename, "Rename", false, false},
    {ContextItem::Perpendicular, "Perpendicular", false, true},
    {ContextItem::AttachBluePoint, "Attach blue point to ref", false, true},
    {ContextItem::RefLength, "Ref length", false, false},
    {ContextItem::MoveUp, "Move up", false, false},
    {ContextItem::MoveDown, "Move down", false, false},
    {ContextItem::ExportCurveToDXF, "Export curve to DXF", false, false},
};

// A luff fraction as a percentage text with two decimals and without the "%" sign, which callers
// add: 0.25 gives 25 with two decimals.
std::string PercentText(float p_height) {
    return FixedText(static_cast<double>(p_height) * 100.0, 2);
}

}  // namespace

void FillHeightProposals(HeightProposals& pv_proposals, const ProposalSource& p_source) {
    // The names are reset to blanks matching the current heights first, so every early return
    // below leaves the previous heights with no names.
    pv_proposals.names.assign(pv_proposals.heights.size(), std::string());
    if (!p_source.profileMode3d || p_source.settings == nullptr || p_source.sails == nullptr) return;
    const std::int32_t index = p_source.sails->GetIndiceSail(p_source.sailID);
    // A sail ID missing from the sails file gives a negative index, and the previous heights then
    // stay.
    if (index < 0) return;
    const t_SailConfigData& sail = p_source.sails->GetSailConfigData(index);
    const t_vect3 tack = p_source.settings->GetSailTackAncPos(p_source.sailCategory);
    const t_vect3 head = p_source.settings->GetSailHeadAncPos(p_source.sailCategory);
    // Straight-line luff length between the tack and head anchors of the sail category, taken from
    // the boat settings.
    const float luff =
        std::sqrt((head[0] - tack[0]) * (head[0] - tack[0]) + (head[1] - tack[1]) * (head[1] - tack[1]) +
                  (head[2] - tack[2]) * (head[2] - tack[2]));
    // Both lists are rebuilt together from the stripes, so heights and names stay the same length
    // and in stripe order.
    pv_proposals.heights.clear();
    pv_proposals.names.clear();
    const t_SailStripeConfigDataList& stripes = sail.f_SailStripeConfigDataList;
    for (std::int32_t i = 0; i < stripes.Count(); ++i) {
        const t_SailStripeConfigData& stripe = stripes[i];
        float height = stripe.f_LuffHeight;
        // The head-anchor stripe, matched in any case, gets its height from the luff and the two
        // margins instead of from the file.
        if (UpperAscii(stripe.f_StripeID) == "HEADANC") {
            // Without a luff between the margins the file's own height stays.
            height =
                HeadAnchorLuffHeight(luff, sail.f_Measurements_TackMargin, sail.f_Measurements_HeadMargin)
                    .value_or(height);
        }
        pv_proposals.heights.push_back(height);
        pv_proposals.names.push_back(stripe.f_StripeID);
    }
}

ContextMenuState BuildContextMenu(const t_TWVProject& p_study, std::int32_t p_selectedProfile,
                                  std::int32_t p_tag1, std::int32_t p_tag2, HeightProposals& pv_proposals,
                                  const ProposalSource& p_source) {
    ContextMenuState menu;
    // Every entry starts visible and unchecked; the steps below hide what does not apply.
    for (const FixedItem& f : kFixedItems) {
        ContextMenuEntry e{f.id, f.caption, f.separator, true, f.checkable, false};
        menu.items.push_back(e);
    }
    auto item = [&menu](ContextItem id) -> ContextMenuEntry& {
        return menu.items[static_cast<std::size_t>(id)];
    };
    // Hidden first: the deletes, the separator after "TwistRef" and the
    // element items.
    item(ContextItem::DeleteAllProfiles).visible = false;
    item(ContextItem::Delete).visible = false;
    item(ContextItem::Separator2).visible = false;
    // CustomHeight through MoveDown covers every element item, FixedPosition and Rename included.
    // NotAStripe, TwistRef and ExportCurveToDXF are left to FillProfileHeightMenu, and Separator1
    // stays visible.
    for (int i = static_cast<int>(ContextItem::CustomHeight); i <= static_cast<int>(ContextItem::MoveDown);
         ++i) {
        menu.items[static_cast<std::size_t>(i)].visible = false;
    }

    const t_outilMesure* profile = p_study.f_liste_profil.get_outilMesure(p_selectedProfile);
    const std::int32_t profiles = p_study.f_liste_profil.Count();
    // A selected profile wins over the permanent selection's tags; a null profile means the tags
    // decide.
    if (profile != nullptr) {
        item(ContextItem::Delete).visible = true;
        item(ContextItem::Separator2).visible = true;
        item(ContextItem::CustomHeight).visible = true;
        item(ContextItem::Rename).visible = true;
        item(ContextItem::Rename).caption = "Rename " + profile->GetNomOutil(true, p_selectedProfile);
        // Moving up needs a profile above and moving down one below: with 3 profiles, index 0
        // shows only Move down and index 2 only Move up.
        item(ContextItem::MoveUp).visible = profiles >= 2 && p_selectedProfile > 0;
        item(ContextItem::MoveDown).visible = profiles >= 2 && p_selectedProfile < profiles - 1;
    } else if (p_tag1 == kTagLayer) {
        const t_LayerBitmap* layer = p_study.f_LayerBitmapList.get_LayerBitmap(p_tag2);
        item(ContextItem::Delete).visible = true;
        item(ContextItem::FixedPosition).visible = true;
        // A tag naming no layer still shows the layer items, with Fixed position unchecked.
        item(ContextItem::FixedPosition).checked = layer != nullptr && layer->f_Fixed;
        for (ContextItem id : {ContextItem::BringToFront, ContextItem::SendToBack,
                               ContextItem::SetPosition4Points, ContextItem::SetPosition,
                               ContextItem::SetScaleX, ContextItem::SetScaleY, ContextItem::SetRotation}) {
            item(id).visible = true;
        }
        // Layers have no name of their own to edit: "Rename" stays hidden.
    } else if ((p_tag1 == kTagToolReference || p_tag1 == kTagToolMeasure) && p_tag2 >= 0) {
        const std::int32_t tools = p_study.f_liste_outils.Count();
        const t_outilMesure* tool = p_study.f_liste_outils.get_outilMesure(p_tag2);
        item(ContextItem::Delete).visible = true;
        item(ContextItem::Rename).visible = true;
        item(ContextItem::Perpendicular).visible = true;
        item(ContextItem::AttachBluePoint).visible = true;
        item(ContextItem::RefLength).visible = true;
        // Without a tool at that index the items keep their plain captions and no check marks.
        if (tool != nullptr) {
            item(ContextItem::Rename).caption = "Rename " + tool->GetNomOutil(false, p_tag2);
            item(ContextItem::Perpendicular).checked = tool->f_Perpendicular;
            item(ContextItem::AttachBluePoint).checked = tool->f_bluePtOnRef;
            item(ContextItem::RefLength).caption = "Ref length: " + FixedText(tool->f_RefLength, 2);
        }
        item(ContextItem::MoveUp).visible = tools >= 2 && p_tag2 > 0;
        item(ContextItem::MoveDown).visible = tools >= 2 && p_tag2 < tools - 1;
    } else if (p_tag1 == kTagProfileSpline || p_tag1 == kTagProfilePoints) {
        // A click on a profile curve or its points with no profile selected offers only Delete all
        // profiles, and only when profiles exist.
        item(ContextItem::DeleteAllProfiles).visible = profiles > 0;
    }

    FillProfileHeightMenu(menu, p_study, p_selectedProfile, pv_proposals, p_source);
    // A menu shows only with an entry to choose: a menu of hidden items (a
    // right click away from every element) would still take the next click.
    const bool anyEntry = !menu.proposals.empty() ||
                          std::any_of(menu.items.begin(), menu.items.end(),
                                      [](const ContextMenuEntry& e) { return e.visible && !e.separator; });
    // Even with an entry to choose, an empty study with no profile selected and no tag shows
    // nothing.
    menu.popup = anyEntry && !(profiles == 0 && p_selectedProfile < 0 && p_tag1 < 0);
    return menu;
}

void FillProfileHeightMenu(ContextMenuState& pv_menu, const t_TWVProject& p_study,
                           std::int32_t p_selectedProfile, HeightProposals& pv_proposals,
                           const ProposalSource& p_source) {
    auto item = [&pv_menu](ContextItem id) -> ContextMenuEntry& {
        return pv_menu.items[static_cast<std::size_t>(id)];
    };
    // Cleared on each call, so running this again on the same menu does not append the proposals
    // twice.
    pv_menu.proposals.clear();
    const t_outilMesure* profile = p_study.f_liste_profil.get_outilMesure(p_selectedProfile);
    if (profile == nullptr) {
        item(ContextItem::NotAStripe).visible = false;
        item(ContextItem::TwistRef).visible = false;
        item(ContextItem::ExportCurveToDXF).visible = false;
        return;
    }
    // The study keeps a single reference index, so at most one profile shows the reference caption
    // and check.
    const bool isReference = p_study.f_indexProfileTwistRef == p_selectedProfile;
    item(ContextItem::TwistRef).visible = true;
    item(ContextItem::TwistRef).checked = isReference;
    // The reference caption ends with the degree sign written as UTF-8 bytes.
    item(ContextItem::TwistRef).caption =
        isReference ? "Twist reference : " + FixedText(p_study.f_twistRefDeg, 1) + "\xC2\xB0"
                    : std::string("Set as twist reference");
    item(ContextItem::NotAStripe).visible = true;
    item(ContextItem::NotAStripe).checked = profile->f_hauteur < t_outilMesure::hauteur_absente;
    // Reset before being extended in place, so repeated calls do not stack percentages; only a
    // non-negative height adds its percentage in brackets.
    item(ContextItem::CustomHeight).caption = "Custom height";
    if (profile->f_hauteur >= 0.0f)
        item(ContextItem::CustomHeight).caption += " (" + PercentText(profile->f_hauteur) + "%)";

    // The proposals are refilled only here, with a profile selected; BuildContextMenu relies on
    // this for its own refill.
    FillHeightProposals(pv_proposals, p_source);
    for (std::size_t i = 0; i < pv_proposals.heights.size(); ++i) {
        const float h = pv_proposals.heights[i];
        const std::string& name = i < pv_proposals.names.size() ? pv_proposals.names[i] : std::string();
        ProposalEntry e;
        // An unnamed proposal shows its percentage: 0.25 gives 25 with two decimals followed by
        // "%".
        e.caption = name.empty() ? PercentText(h) + "%" : name;
        // A proposal within 1e-4 of the profile's height is checked; several can be when heights
        // coincide.
        e.checked = std::fabs(profile->f_hauteur - h) < 1e-4f;
        // Tags start at 1, so ApplyHeightProposal treats tag 0 or any tag past the list as no
        // proposal.
        e.tag = static_cast<int>(i) + 1;
        pv_menu.proposals.push_back(e);
    }
    item(ContextItem::ExportCurveToDXF).visible = true;
}

void ApplyHeightProposal(t_outilMesure& p_profile, const HeightProposals& p_proposals, int p_tag) {
    const int i = p_tag - 1;
    // A tag outside 1 to the number of heights leaves the profile unchanged.
    if (i < 0 || i >= static_cast<int>(p_proposals.heights.size())) return;
    p_profile.f_hauteur = p_proposals.heights[static_cast<std::size_t>(i)];
    // An unnamed proposal changes only the height and keeps the profile's name.
    if (i < static_cast<int>(p_proposals.names.size()) &&
        !p_proposals.names[static_cast<std::size_t>(i)].empty()) {
        p_profile.f_NomOutil = p_proposals.names[static_cast<std::size_t>(i)];
    }
}

std::string CustomHeightProposal(const t_outilMesure& p_profile) {
    // A profile marked Not a stripe (height -0.5, within 0.01) is offered 50 percent instead of
    // -50.
    if (std::fabs(p_profile.f_hauteur - kNotAStripeHeight) < 0.01f) return "50";
    return PercentText(p_profile.f_hauteur);
}

bool ApplyCustomHeight(t_outilMesure& p_profile, const std::string& p_answer) {
    // Taken as the study file holds it, like the layer values.
    const auto answer = ParseRealAnswer(p_answer);
    // The answer is in percent: "25" becomes 0.25 before the study-file check, and a failed parse
    // or check leaves the height unchanged.
    const auto v = answer ? RealHeldInStudy(*answer / 100.0f) : std::nullopt;
    if (!v) return false;
    p_profile.f_hauteur = *v;
    return true;
}

std::string TwistRefProposal(const t_TWVProject& p_study) {
    return FixedText(p_study.f_twistRefDeg, 1);
}

bool ApplyTwistRef(t_TWVProject& p_study, std::int32_t p_profile, const std::string& p_answer) {
    // Checked first, so a refused index or answer changes neither the reference index nor its
    // angle; both are set together only on success.
    if (p_study.f_liste_profil.get_outilMesure(p_profile) == nullptr) return false;
    const auto answer = ParseRealAnswer(p_answer);
    const auto v = answer ? RealHeldInStudy(*answer) : std::nullopt;
    if (!v) return false;
    p_study.f_indexProfileTwistRef = p_profile;
    p_study.f_twistRefDeg = *v;
    return true;
}

}  // namespace tv
