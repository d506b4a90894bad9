// Presentation mode options (group key "PresentationProperties"; section
// "Options", the value named after the field).

#include "config/config_groups.h"

namespace tv {

// The table is a function-local static, built once on the first call and shared by every caller
// through the returned reference.
const GroupTable<t_configPresentationProperties>& PresentationPropertiesTable() {
    using P = t_configPresentationProperties;
    // ShowMeasurementTools is the one row here given an explicit default, true; the others pass
    // none.
    static const GroupTable<P> table{
        "PresentationProperties",
        {
            BoolValue(&P::ShowMeasurementRules, "Options", "ShowMeasurementRules"),
            BoolValue(&P::ShowMeasurementTools, "Options", "ShowMeasurementTools", true),
            BoolValue(&P::AllowRigEdition, "Options", "AllowRigEdition"),
            BoolValue(&P::DisplayLogo, "Options", "DisplayLogo"),
            StringValue(&P::LogoFilename, "Options", "LogoFilename"),
            BoolValue(&P::DisplayBackground, "Options", "DisplayBackground"),
            StringValue(&P::BackgroundFilename, "Options", "BackgroundFilename"),
        }};
    return table;
}

const ConfigGroupBinding& PresentationPropertiesGroup() {
    // Binds the record's PresentationProperties member to the table above, under the same text as
    // the table's group key.
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::PresentationProperties, &PresentationPropertiesTable>(
            "PresentationProperties");
    return binding;
}

}  // namespace tv
