// Thumbnail view colour and line width (group key "ThumbNail").

#include "config/config_groups.h"

namespace tv {

const GroupTable<t_configThumbNail>& ThumbNailTable() {
    using T = t_configThumbNail;
    // The background default is the same number as the View3D background default, so the thumbnail
    // starts in the same colour as the 3D view.
    static const GroupTable<T> table{
        "ThumbNail",
        {
            IntValue(&T::View3DBackGroundColor, "3DView", "BackGroundColor", 12290133),
            RealValue(&T::View3DLineWidth, "3DView", "LineWidth", 1.0f),
        }};
    return table;
}

const ConfigGroupBinding& ThumbNailGroup() {
    // Ties the record's ThumbNail field to the table above.
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::ThumbNail, &ThumbNailTable>("ThumbNail");
    return binding;
}

}  // namespace tv
