// Display units and digits (group key "Units"): one section per quantity,
// the five units first, then the five digit counts.

#include "config/config_groups.h"

namespace tv {

// Units are byte rows and digit counts are int rows. The defaults pair TU_MM with 1 digit, TU_M
// with 3, TU_DEGRE with 1, TU_MASS_GR with 1 and TU_MASS_KG with 2.
const GroupTable<t_configUnits>& UnitsTable() {
    using U = t_configUnits;
    // Each quantity's section holds both its unit and its digit count. For example, section Small
    // has Unit, defaulting to TU_MM, and Digits, defaulting to 1.
    static const GroupTable<U> table{"Units",
                                     {
                                         ByteValue(&U::Small, "Small", "Unit", TU_MM),
                                         ByteValue(&U::Large, "Large", "Unit", TU_M),
                                         ByteValue(&U::Angle, "Angle", "Unit", TU_DEGRE),
                                         ByteValue(&U::MassSmall, "MassSmall", "Unit", TU_MASS_GR),
                                         ByteValue(&U::MassLarge, "MassLarge", "Unit", TU_MASS_KG),
                                         IntValue(&U::DigitsSmall, "Small", "Digits", 1),
                                         IntValue(&U::DigitsLarge, "Large", "Digits", 3),
                                         IntValue(&U::DigitsAngle, "Angle", "Digits", 1),
                                         IntValue(&U::DigitsMassSmall, "MassSmall", "Digits", 1),
                                         IntValue(&U::DigitsMassLarge, "MassLarge", "Digits", 2),
                                     }};
    return table;
}

const ConfigGroupBinding& UnitsGroup() {
    // Ties the record's Units field to the table above, which is built once on first call.
    static const ConfigGroupBinding binding = BindGroup<&t_configRecord::Units, &UnitsTable>("Units");
    return binding;
}

}  // namespace tv
