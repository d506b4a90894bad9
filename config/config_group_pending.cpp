// Groups whose stored values are not bound yet: their steps do nothing, so
// the record keeps their fields as they are. Each moves to its own file
// (config_group_<name>.cpp) with its table.

#include "config/config_groups.h"

namespace tv {

namespace {

ConfigGroupBinding Pending(std::string_view name) {
    return {name, [](ConfigStoreContext&, t_configRecord&) {},
            [](ConfigStoreContext&, const t_configRecord&) {}};
}

}  // namespace

#define TV_PENDING_GROUP(function, name)                         \
    const ConfigGroupBinding& function() {                       \
        static const ConfigGroupBinding binding = Pending(name); \
        return binding;                                          \
    }

TV_PENDING_GROUP(BroadseamsWindowGroup, "BroadseamsWindow")
TV_PENDING_GROUP(PanelExportGroup, "PanelExport")
TV_PENDING_GROUP(UnitsGroup, "Units")
TV_PENDING_GROUP(PresentationPropertiesGroup, "PresentationProperties")
TV_PENDING_GROUP(ThumbNailGroup, "ThumbNail")
TV_PENDING_GROUP(Param3DScreenShotOptionsGroup, "Param3DScreenShotOptions")
TV_PENDING_GROUP(FormCoupeGroup, "FormCoupe")
TV_PENDING_GROUP(View3DGroup, "View3D")
TV_PENDING_GROUP(EvolutionRulesCreatorGroup, "EvolutionRulesCreator")
TV_PENDING_GROUP(StringSailsGroup, "StringSails")
TV_PENDING_GROUP(StringSail2DGroup, "StringSail2D")
TV_PENDING_GROUP(AdminGroup, "Admin")
TV_PENDING_GROUP(PanelLayoutGroup, "PanelLayout")
TV_PENDING_GROUP(ConfVisuGroup, "confVisu")

#undef TV_PENDING_GROUP

}  // namespace tv
