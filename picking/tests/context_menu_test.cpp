// The context menu's items for each kind of selection, the height proposals
// from the sails file, the profile commands and the answers of the layer
// dialogs.

#include "picking/context_menu.h"

#include <gtest/gtest.h>

#include <set>

#include "picking/boat_settings.h"
#include "picking/element_commands.h"
#include "picking/pick_controller.h"
#include "picking/sails_file.h"

namespace {

using tv::ContextItem;

// Keeps only the ids of visible items that are not separators, so a test compares the items
// offered regardless of their order, separators or hidden entries.
std::set<ContextItem> Visible(const tv::ContextMenuState& m) {
    std::set<ContextItem> v;
    for (const auto& e : m.items) {
        if (e.visible && !e.separator) v.insert(e.id);
    }
    return v;
}

// Holds a study, the proposals the menu fills in and the source those proposals come from. The
// default source is the one most tests use.
struct MenuFixture {
    t_TWVProject study;
    tv::HeightProposals proposals;
    tv::ProposalSource source;

    // Returns a reference to the profile held by the study's list, so a test can keep changing it
    // after the menu is built.
    t_outilMesure& AddProfile(const std::string& name, float height) {
        auto p = std::make_unique<t_outilMesure>();
        p->f_typeOutil = t_outilMesure::type_profil;
        p->f_NomOutil = name;
        p->f_hauteur = height;
        return study.f_liste_profil.ajouter(std::move(p));
    }
    t_outilMesure& AddTool(const std::string& name) {
        auto t = tv::NewMeasurerTool({0, 0}, {100, 100});
        t->f_NomOutil = name;
        return study.f_liste_outils.ajouter(std::move(t));
    }
    // The selection is a profile index, the kind of element hit and that element's index. Here -1
    // stands for nothing.
    tv::ContextMenuState Build(std::int32_t profile, std::int32_t tag1, std::int32_t tag2) {
        return tv::BuildContextMenu(study, profile, tag1, tag2, proposals, source);
    }
};

TEST(ContextMenu, ItemsAndCaptionsBySelection) {
    MenuFixture f;
    f.AddProfile("low", 0.25f);
    f.AddProfile("mid", -0.5f);
    f.AddTool("chord");
    f.AddTool("depth").f_RefLength = 2.345f;
    auto layer = std::make_unique<t_LayerBitmap>(false);
    layer->f_Fixed = true;
    f.study.f_LayerBitmapList.ajouter(std::move(layer));

    // A profile (the first of two): no "Move up".
    auto m = f.Build(0, tv::kTagProfilePoints, 0);
    EXPECT_TRUE(m.popup);
    EXPECT_EQ(Visible(m),
              (std::set<ContextItem>{ContextItem::Delete, ContextItem::TwistRef, ContextItem::NotAStripe,
                                     ContextItem::CustomHeight, ContextItem::Rename, ContextItem::MoveDown,
                                     ContextItem::ExportCurveToDXF}));
    // The caption carries the profile's name, and a height of 0.25 shows as 25.00%.
    EXPECT_EQ(m.Item(ContextItem::Rename).caption, "Rename low");
    EXPECT_EQ(m.Item(ContextItem::CustomHeight).caption, "Custom height (25.00%)");
    EXPECT_EQ(m.Item(ContextItem::TwistRef).caption, "Set as twist reference");
    EXPECT_FALSE(m.Item(ContextItem::TwistRef).checked);
    EXPECT_FALSE(m.Item(ContextItem::NotAStripe).checked);

    // The second profile, not a stripe and the twist reference.
    f.study.f_indexProfileTwistRef = 1;
    f.study.f_twistRefDeg = 2.25f;
    // The profile's height is negative, so it counts as not a stripe and the custom height caption
    // shows no percentage. Its twist reference value of 2.25 is shown with one decimal.
    m = f.Build(1, -1, -1);
    EXPECT_TRUE(m.Item(ContextItem::MoveUp).visible);
    EXPECT_FALSE(m.Item(ContextItem::MoveDown).visible);
    EXPECT_EQ(m.Item(ContextItem::CustomHeight).caption, "Custom height");
    EXPECT_TRUE(m.Item(ContextItem::NotAStripe).checked);
    EXPECT_TRUE(m.Item(ContextItem::TwistRef).checked);
    EXPECT_EQ(m.Item(ContextItem::TwistRef).caption, "Twist reference : 2.2\xC2\xB0");

    // A layer.
    m = f.Build(-1, tv::kTagLayer, 0);
    EXPECT_EQ(Visible(m),
              (std::set<ContextItem>{
                  ContextItem::Delete, ContextItem::FixedPosition, ContextItem::BringToFront,
                  ContextItem::SendToBack, ContextItem::SetPosition4Points, ContextItem::SetPosition,
                  ContextItem::SetScaleX, ContextItem::SetScaleY, ContextItem::SetRotation}));
    // The check mark follows the layer's f_Fixed flag.
    EXPECT_TRUE(m.Item(ContextItem::FixedPosition).checked);

    // A measurer tool (the second of two): no "Move down".
    m = f.Build(-1, tv::kTagToolMeasure, 1);
    EXPECT_EQ(Visible(m), (std::set<ContextItem>{ContextItem::Delete, ContextItem::Rename,
                                                 ContextItem::Perpendicular, ContextItem::AttachBluePoint,
                                                 ContextItem::RefLength, ContextItem::MoveUp}));
    EXPECT_EQ(m.Item(ContextItem::Rename).caption, "Rename depth");
    // The tool's f_RefLength of 2.345 is shown with two decimals. A new measurer tool has the blue
    // point attached and is not perpendicular.
    EXPECT_EQ(m.Item(ContextItem::RefLength).caption, "Ref length: 2.35");
    EXPECT_TRUE(m.Item(ContextItem::AttachBluePoint).checked);
    EXPECT_FALSE(m.Item(ContextItem::Perpendicular).checked);

    // A profile element hit without a nearby profile: only "Delete all profiles".
    m = f.Build(-1, tv::kTagProfileSpline, 0);
    // Hitting a profile spline with no profile nearby offers only the command that applies to all
    // profiles.
    EXPECT_EQ(Visible(m), (std::set<ContextItem>{ContextItem::DeleteAllProfiles}));

    // Nothing selected with profiles in the study: every item is hidden.
    m = f.Build(-1, -1, -1);
    EXPECT_TRUE(Visible(m).empty());
}

// A menu pops up only with an entry to choose, and never on an empty study
// with nothing selected.
TEST(ContextMenu, PopsUpOnlyWithAnEntryToChoose) {
    struct Case {
        const char* what;
        bool profiles;
        std::int32_t profile, tag1, tag2;
        bool popup;
    };
    const Case cases[] = {
        {"empty study, nothing selected", false, -1, -1, -1, false},
        {"profiles, nothing selected", true, -1, -1, -1, false},
        {"profiles, a profile element without a profile near", true, -1, tv::kTagProfileSpline, 0, true},
        {"no profile, a profile element", false, -1, tv::kTagProfilePoints, 0, false},
        {"a profile", true, 1, tv::kTagProfileSpline, 1, true},
        {"a tool", false, -1, tv::kTagToolReference, 0, true},
        {"a layer", false, -1, tv::kTagLayer, 0, true},
    };
    // Each case starts from a new study with one tool and one layer, and profiles only where the
    // case asks for them. A profile element with no profiles gives nothing to choose, so no menu.
    for (const Case& c : cases) {
        MenuFixture f;
        if (c.profiles) {
            f.AddProfile("a", 0.25f);
            f.AddProfile("b", 0.5f);
        }
        f.AddTool("t");
        f.study.f_LayerBitmapList.ajouter(std::make_unique<t_LayerBitmap>(false));
        const tv::ContextMenuState m = f.Build(c.profile, c.tag1, c.tag2);
        EXPECT_EQ(m.popup, c.popup) << c.what;
        // A menu pops up only when at least one entry is visible.
        EXPECT_EQ(m.popup, !Visible(m).empty()) << c.what;
    }
}

TEST(ContextMenu, ProposalsFromTheSailsFileWithTheHeadAnchorFormula) {
    MenuFixture f;
    // The height is 5e-5 above 0.25, within the 1e-4 tolerance, so the S1 proposal shows as
    // checked.
    t_outilMesure& profile = f.AddProfile("", 0.25f + 5e-5f);
    t_TWPicking3DSettings settings;
    settings.AddSailCategory("Main", 0, {0, 1, 0}, {0, 21, 0});  // L = 20
    t_SailConfigLibrary sails;
    auto sail = std::make_unique<t_SailConfigData>();
    sail->f_Identificateur = "M1";
    sail->f_Measurements_TackMargin = 0.5f;
    sail->f_Measurements_HeadMargin = 1.5f;
    for (auto [id, h] : std::initializer_list<std::pair<const char*, float>>{
             {"S1", 0.25f}, {"", 0.5f}, {"headanc", -1.0f}}) {
        auto s = std::make_unique<t_SailStripeConfigData>();
        s->f_StripeID = id;
        s->f_LuffHeight = h;
        sail->f_SailStripeConfigDataList.Ajouter(std::move(s));
    }
    sails.Ajouter(std::move(sail));
    // The lowercase "m1" still finds the sail "M1" in the library. The category "Main" spans 20
    // units, from y 1 to y 21.
    f.source = {true, &settings, &sails, "m1", "Main"};

    auto m = f.Build(0, -1, -1);
    ASSERT_EQ(m.proposals.size(), 3u);
    EXPECT_EQ(m.proposals[0].caption, "S1");
    EXPECT_TRUE(m.proposals[0].checked);  // within 1e-4
    // A stripe with an empty ID is shown by its height.
    EXPECT_EQ(m.proposals[1].caption, "50.00%");
    EXPECT_FALSE(m.proposals[1].checked);
    EXPECT_EQ(m.proposals[2].caption, "headanc");
    // The stripe height of -1 is replaced by head margin / (L - tack margin - head margin) + 1.
    // Here that is 1.5 / (20 - 0.5 - 1.5) + 1 = 1.0833.
    EXPECT_NEAR(f.proposals.heights[2], 1.5f / (20.0f - 0.5f - 1.5f) + 1.0f, 1e-5f);
    EXPECT_EQ(m.proposals[2].tag, 3);

    // A proposal with a name renames the profile; one without keeps the name.
    tv::ApplyHeightProposal(profile, f.proposals, 1);
    EXPECT_EQ(profile.f_NomOutil, "S1");
    tv::ApplyHeightProposal(profile, f.proposals, 2);
    EXPECT_FLOAT_EQ(profile.f_hauteur, 0.5f);
    EXPECT_EQ(profile.f_NomOutil, "S1");

    // Outside the 3D mode the earlier heights stay, shown by height.
    f.source.profileMode3d = false;
    m = f.Build(0, -1, -1);
    ASSERT_EQ(m.proposals.size(), 3u);
    // With the 3D mode off the stored heights are reused, and the entry matching the profile's
    // current height of 0.5 is checked.
    EXPECT_EQ(m.proposals[0].caption, "25.00%");
    EXPECT_TRUE(m.proposals[1].checked);
}

TEST(ContextMenu, CustomHeightAndTwistReference) {
    MenuFixture f;
    t_outilMesure& profile = f.AddProfile("", -0.5f);
    // The proposal is the magnitude as a percentage: -0.5 gives 50.
    EXPECT_EQ(tv::CustomHeightProposal(profile), "50");
    // Text that is not a number is refused and the height stays as it was.
    EXPECT_FALSE(tv::ApplyCustomHeight(profile, "abc"));
    EXPECT_FLOAT_EQ(profile.f_hauteur, -0.5f);
    // Spaces around the number are accepted. The percentage is divided by 100, and the new height
    // is positive, so the profile is no longer marked as not a stripe.
    EXPECT_TRUE(tv::ApplyCustomHeight(profile, " 37.5 "));
    EXPECT_FLOAT_EQ(profile.f_hauteur, 0.375f);
    EXPECT_EQ(tv::CustomHeightProposal(profile), "37.50");
    // Beyond what the study file holds: it would be saved as another value.
    EXPECT_FALSE(tv::ApplyCustomHeight(profile, "1e20"));
    EXPECT_FLOAT_EQ(profile.f_hauteur, 0.375f);

    // With no twist reference set, the proposal is 0.0 and the index stays -1 after a refused
    // answer.
    EXPECT_EQ(tv::TwistRefProposal(f.study), "0.0");
    EXPECT_FALSE(tv::ApplyTwistRef(f.study, 0, "x"));
    EXPECT_EQ(f.study.f_indexProfileTwistRef, -1);
    EXPECT_FALSE(tv::ApplyTwistRef(f.study, 3, "1.5"));  // no such profile
    // A valid answer sets both the profile index and the angle in degrees.
    EXPECT_TRUE(tv::ApplyTwistRef(f.study, 0, "1.5"));
    EXPECT_EQ(f.study.f_indexProfileTwistRef, 0);
    EXPECT_FLOAT_EQ(f.study.f_twistRefDeg, 1.5f);
    // An angle too large to store is refused and the previous 1.5 is kept.
    EXPECT_FALSE(tv::ApplyTwistRef(f.study, 0, "-1e20"));
    EXPECT_FLOAT_EQ(f.study.f_twistRefDeg, 1.5f);
}

TEST(ElementCommands, ImagePositionAnswers) {
    // The two numbers may be separated by a semicolon, by spaces or by both, with spaces allowed
    // around them.
    for (const char* ok : {"12.5;-3", "12.5 ; -3", "12.5 -3", "  12.5;  -3  "}) {
        const auto p = tv::ParseImagePosition(ok);
        ASSERT_TRUE(p.has_value()) << ok;
        EXPECT_FLOAT_EQ((*p)[0], 12.5f);
        EXPECT_FLOAT_EQ((*p)[1], -3.0f);
    }
    // Refused: a single value, empty text, words, a trailing separator with no second value, NaN
    // and three values.
    for (const char* bad : {"12.5", "", "a;b", "12.5;", "nan;1", "1;2;3"}) {
        EXPECT_FALSE(tv::ParseImagePosition(bad).has_value()) << bad;
    }

    t_LayerBitmap layer(false);
    layer.f_translation = {1.0f, 2.0f};
    layer.f_scaleX = 0.5f;
    // The position is written with three decimals and the scale with five.
    EXPECT_EQ(tv::LayerValueProposal(layer, tv::LayerValue::Position), "1.000 ; 2.000");
    EXPECT_EQ(tv::LayerValueProposal(layer, tv::LayerValue::ScaleX), "0.50000");
    // A refused answer leaves the layer unchanged. The dialog's error message is plural for the
    // two-value position and singular for one value.
    EXPECT_FALSE(tv::ApplyLayerValue(layer, tv::LayerValue::Position, "12.5"));
    EXPECT_EQ(std::string(tv::LayerValueDialogOf(tv::LayerValue::Position).invalid), "Invalid values");
    EXPECT_FLOAT_EQ(layer.f_translation[0], 1.0f);
    EXPECT_FALSE(tv::ApplyLayerValue(layer, tv::LayerValue::Rotation, "ten"));
    EXPECT_EQ(std::string(tv::LayerValueDialogOf(tv::LayerValue::Rotation).invalid), "Invalid value");
    EXPECT_TRUE(tv::ApplyLayerValue(layer, tv::LayerValue::Rotation, "-12.25"));
    EXPECT_FLOAT_EQ(layer.f_angle, -12.25f);
    EXPECT_TRUE(tv::ApplyLayerValue(layer, tv::LayerValue::ScaleY, "2"));
    EXPECT_FLOAT_EQ(layer.f_scaleY, 2.0f);
}

TEST(ElementCommands, ColoursMouldChecksAndHelp) {
    t_TWVProject study;
    // The colour for unassigned profiles is written into both the profile list and the tool list.
    tv::ApplyToolColour(study, tv::ToolColourItem::UnassignedProfile, CreerCoulRGB(1, 2, 3));
    EXPECT_EQ(study.f_liste_profil.f_couleurProfileNonSelectionneSansNom.B, 3);
    EXPECT_EQ(study.f_liste_outils.f_couleurProfileNonSelectionneSansNom.G, 2);
    tv::ApplyLabelBackgroundTransparent(study, false);
    EXPECT_FALSE(study.f_liste_outils.f_labelBackgroundTransparent);

    // An empty list counts as distinct. Heights 5e-6 apart are different floats but still count as
    // the same height.
    EXPECT_TRUE(tv::ProfileHeightsAreDistinct(study.f_liste_profil));
    for (float h : {0.25f, 0.25f + 5e-6f}) {
        auto p = std::make_unique<t_outilMesure>();
        p->f_hauteur = h;
        study.f_liste_profil.ajouter(std::move(p));
    }
    EXPECT_FALSE(tv::ProfileHeightsAreDistinct(study.f_liste_profil));
    // The first flag says the heights are distinct and the second that a twist reference is set.
    // With the third flag false nothing is reported, even without a twist reference.
    EXPECT_EQ(tv::UpdateMouldError(true, false, false), "");
    EXPECT_EQ(tv::UpdateMouldError(true, true, true), "");
    EXPECT_EQ(
        tv::UpdateMouldError(false, false, true),
        "Error : You need to assign different height values for each profile and to set the reference twist "
        "for one profile.");
    EXPECT_EQ(tv::UpdateMouldError(false, true, true),
              "Error : You need to assign different height values for each profile.");
    EXPECT_EQ(tv::UpdateMouldError(true, false, true),
              "Error : You need to set the reference twist for one profile.");

    // The help file is the program's path with .pdf added.
    EXPECT_EQ(tv::HelpFileFor("/opt/tv/tervane-vision"), std::filesystem::path("/opt/tv/tervane-vision.pdf"));
}

}  // namespace
