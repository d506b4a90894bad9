/*
 * Tests for t_ListeSailSpec, a list of sail specs that either owns its items or only refers to
 * them, and for t_SailSpec parameters and DecoderModeAvecChoix. TrouverSailSpec searches by exact
 * type name, GetSailSpec throws EListError when the index is out of range, and Clear empties the
 * list and resets its default settings.
 */
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "orders/sail_spec.h"

namespace {

std::unique_ptr<t_SailSpec> Spec(const char* type) {
    return std::make_unique<t_SailSpec>(type);
}

TEST(SailSpecList, FindsTheSailSpecOfASailTypeExactly) {
    t_ListeSailSpec list;
    list.Ajouter(Spec("Mainsail"));
    list.Ajouter(Spec("Genoa"));
    list.Ajouter(Spec("Genoa"));
    // With two "Genoa" specs, the one at index 1, the first of them, is returned.
    EXPECT_EQ(list.TrouverSailSpec("Genoa"), list.GetSailSpec(1)) << "the first of that type";
    EXPECT_EQ(list.TrouverSailSpec("genoa"), nullptr) << "types are compared exactly";
    EXPECT_EQ(list.TrouverSailSpec(""), nullptr);
    EXPECT_THROW(list.GetSailSpec(3), EListError);
    EXPECT_THROW(list.GetSailSpec(-1), EListError);
}

TEST(SailSpecList, ClearPutsTheDefaultsBackAndKeepsItemsItDoesNotOwn) {
    t_SailSpec mainsail("Mainsail");
    mainsail.AddParameter("Cloth", "Cloth type", true);
    {
        // Passing false makes a list that does not own its items; only such a list accepts
        // AddReference, and an owning list throws std::logic_error.
        t_ListeSailSpec borrowed(false);
        borrowed.AddReference(&mainsail);
        borrowed.f_DefautPositionAttaches = 1;
        borrowed.f_DefautTackRefMode = 101;
        borrowed.f_DefautPosSDepuisAxe = 1;
        borrowed.f_DefautBarberRingMethod = 2;
        borrowed.f_DefautMeasurementMethod = 0;
        // Clear resets the defaults: position, tack mode and measurement method to -1, the other
        // two to 0.
        borrowed.Clear();
        EXPECT_EQ(borrowed.Count(), 0);
        EXPECT_FALSE(borrowed.f_possedeElements) << "the ownership flag is kept";
        EXPECT_EQ(borrowed.f_DefautPositionAttaches, -1);
        EXPECT_EQ(borrowed.f_DefautTackRefMode, -1);
        EXPECT_EQ(borrowed.f_DefautPosSDepuisAxe, 0);
        EXPECT_EQ(borrowed.f_DefautBarberRingMethod, 0);
        EXPECT_EQ(borrowed.f_DefautMeasurementMethod, -1);
        borrowed.AddReference(&mainsail);
    }  // destroying the borrowing list leaves the sail spec alive (checked by the sanitizer)
    EXPECT_EQ(mainsail.GetParametre(0).f_libelle, "Cloth type");

    t_ListeSailSpec owning;
    EXPECT_THROW(owning.AddReference(&mainsail), std::logic_error);
    owning.Ajouter(Spec("Genoa"));
    owning.Clear();
    EXPECT_EQ(owning.Count(), 0);
}

TEST(SailSpec, ParametersKeepTheirOrder) {
    t_SailSpec spec("Mainsail");
    spec.AddParameter("Cloth", "Cloth type", true);
    spec.AddParameter("Colour", "", false);
    std::vector<std::string> names{"Date"};
    // FillListeNomsParametres appends the parameter names, in the order they were added, after the
    // existing entries.
    spec.FillListeNomsParametres(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Date", "Cloth", "Colour"}));
    EXPECT_THROW(spec.GetParametre(2), EListError);
}

TEST(SailSpec, ModeWithChoiceDecodes) {
    struct Case {
        int value, mode;
        bool choice;
    };
    // Values of 99 and above decode as value - 100 with no choice (101 gives 1, 100 gives 0, 99
    // gives -1); any lower value is the mode itself with choice set.
    const Case cases[] = {{101, 1, false}, {100, 0, false}, {99, -1, false}, {98, 98, true},
                          {2, 2, true},    {0, 0, true},    {-1, -1, true}};
    for (const Case& c : cases) {
        int mode = 1234;
        // choice starts as the opposite of the expected result, so the call must write it.
        bool choice = !c.choice;
        DecoderModeAvecChoix(c.value, mode, choice);
        EXPECT_EQ(mode, c.mode) << c.value;
        EXPECT_EQ(choice, c.choice) << c.value;
    }
}

}  // namespace
