// Meshing defaults (group key "PanelLayout"). Unless a row says otherwise,
// the section is the field's name and the value name "value".

#include "config/config_groups.h"

namespace tv {

const GroupTable<t_configPanelLayout>& PanelLayoutTable() {
    using P = t_configPanelLayout;
    static const GroupTable<P> table{
        "PanelLayout",
        {
            IntValue(&P::DefaultMeshingMethodSeamLayout, "DefaultMeshingMethod", "value", 3),
            IntValue(&P::DefaultMeshingMethodPatchLayout, "DefaultMeshingMethodPatchLayout", "value", 2),
            RealValue(&P::MinimumMeshDensity, "MinimumMeshDensity", "value", 1.0f),
            RealValue(&P::MaximumMeshDensity, "MaximumMeshDensity", "value", -1.0f),
            BoolValue(&P::DisplayBroadseamsOnZoneSeams, "DisplayBroadseamsOnZoneSeams", "value"),
            RealValue(&P::StraightEdgeAccuracy, "StraightEdgeParams", "Accuracy", 0.0002f),
        }};
    return table;
}

const ConfigGroupBinding& PanelLayoutGroup() {
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::PanelLayout, &PanelLayoutTable>("PanelLayout");
    return binding;
}

}  // namespace tv
