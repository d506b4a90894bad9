// Panel layout window and pre-nesting defaults (group key "FormCoupe"): the
// pre-nesting fields in the section "PreNest" under the rest of their names,
// the others in "GenParams" under their own names.

#include "config/config_groups.h"

namespace tv {

// Every row names its section and value explicitly. For example, PreNestDefaultMaterialWidth is
// read from "PreNest"/"DefaultMaterialWidth" and falls back to 1.37 when absent, so renaming a
// field does not move where it is stored.
const GroupTable<t_configFormCoupe>& FormCoupeTable() {
    using F = t_configFormCoupe;
    static const GroupTable<F> table{
        "FormCoupe",
        {
            BoolValue(&F::DisplayOnlyNonEmptyLayers, "GenParams", "DisplayOnlyNonEmptyLayers", true),
            BoolValue(&F::DisplayOldMeshingMethodWarnings, "GenParams", "DisplayOldMeshingMethodWarnings",
                      true),
            BoolValue(&F::UseGlobalIDsForPanels, "GenParams", "UseGlobalIDsForPanels", true),
            BoolValue(&F::UseGlobalIDsForPatches, "GenParams", "UseGlobalIDsForPatches", true),
            RealValue(&F::PreNestDefaultMaterialWidth, "PreNest", "DefaultMaterialWidth", 1.37f),
            RealValue(&F::PreNestDefaultMaterialMargin, "PreNest", "DefaultMaterialMargin", 0.01f),
            RealValue(&F::PreNestDefaultPanelsMargin, "PreNest", "DefaultPanelsMargin", 0.01f),
            BoolValue(&F::PreNestAutoCompact, "PreNest", "AutoCompact", true),
            BoolValue(&F::OutlineModifUnitIsPercent, "GenParams", "OutlineModifUnitIsPercent", true),
            BoolValue(&F::CoupeDialogKeepOpened, "GenParams", "CoupeDialogKeepOpened"),
            RealValue(&F::PreNestDefaultSlidingThresholdAngle, "PreNest", "DefaultSlidingThresholdAngle",
                      0.05236f),
            BoolValue(&F::PreNestCompactOnlySelectedPanel, "PreNest", "CompactOnlySelectedPanel"),
            BoolValue(&F::PreNestOptimisationActiveForNewNestedPanels, "PreNest",
                      "OptimisationActiveForNewNestedPanels", true),
        }};
    return table;
}

// BindGroup ties the record member FormCoupe to this table under group key "FormCoupe". The table
// and the binding are both function-local statics, built on the first call and shared afterwards.
const ConfigGroupBinding& FormCoupeGroup() {
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::FormCoupe, &FormCoupeTable>("FormCoupe");
    return binding;
}

}  // namespace tv
