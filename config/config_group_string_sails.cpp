// Fibre-path display and measurer defaults (group key "StringSails").

#include "config/config_groups.h"

namespace tv {

const GroupTable<t_configStringSails>& StringSailsTable() {
    using S = t_configStringSails;
    // Built once on first call. Each row gives the field, its section, its value name and, when a
    // fourth argument is present, a default, such as 100 for the displayed-to-traced ratio or -1
    // for MaxDisplayedPasses.
    static const GroupTable<S> table{
        "StringSails",
        {
            IntValue(&S::RatioDisplayedFibersToTracedFibers, "DisplayedFibersNumber", "Ratio", 100),
            IntValue(&S::MaxDisplayedPasses, "DisplayedFibersNumber", "MaxDisplayedPasses", -1),
            RealValue(&S::DPIMeasurerDefaultAngle, "DPIMeasurer", "DPIMeasurerDefaultAngle", 0.436332f),
            RealValue(&S::DPIMeasurerDefaultRadiusFactor, "DPIMeasurer", "DPIMeasurerDefaultRadiusFactor",
                      0.166667f),
            RealValue(&S::DPIMeasurerDefaultStraightToolLengthRatioFoot, "DPIMeasurer",
                      "DPIMeasurerDefaultStraightToolLengthRatioFoot", 0.25f),
            BoolValue(&S::FibreFileWithResinRatio, "FibreFile", "WithResinRatio"),
            RealValue(&S::FibreFileMinimumDenierValue, "FibreFile", "MinimumDenierValue", 100.0f),
            StringValue(&S::ListViewColWidth, "StringSailsInfo", "ListViewColWidth"),
            StringValue(&S::DPIAdjustmentAutoRefTool, "StringSailsInfo", "DPIAdjustmentAutoRefTool"),
            RealValue(&S::DPIAdjustmentAutoSecuCoeff, "StringSailsInfo", "DPIAdjustmentAutoSecuCoeff", 1.2f),
        }};
    return table;
}

const ConfigGroupBinding& StringSailsGroup() {
    // BindGroup ties the record's StringSails field to the table above, so loading and saving need
    // no code of their own, unlike the 2D group with its lists.
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::StringSails, &StringSailsTable>("StringSails");
    return binding;
}

}  // namespace tv
