// Administration switches (group key "Admin"): written by the save, never
// read; every load starts from the same values.

#include "config/config_groups.h"

namespace tv {

const GroupTable<t_configAdmin>& AdminTable() {
    using A = t_configAdmin;
    static const GroupTable<A> table{
        "Admin",
        {
            IntValue(&A::MouldSurfaceMode, "MouldSurfaceMode", "value").SaveOnly(),
            BoolValue(&A::ReportMemoryLeaks, "ReportMemoryLeaks", "value", true).SaveOnly(),
        }};
    return table;
}

const ConfigGroupBinding& AdminGroup() {
    static const ConfigGroupBinding binding = BindGroup<&t_configRecord::Admin, &AdminTable>("Admin");
    return binding;
}

}  // namespace tv
