/*
 * Keeps one map from class name to factory, so that a sheet stored under its class name can be
 * rebuilt as an object of that class. registerAllSheets fills the map with seven sheet classes.
 * CreateSheetByClassName looks a name up and calls its factory, and RegisteredSheetClassNames
 * lists the names. Every caller shares the map, so registration must come before creation.
 */
#include "orders/sheet_registry.h"

#include <map>

#include "orders/asymmetric_spinnaker_sheet.h"
#include "orders/boat_sheet.h"
#include "orders/gaff_sheet.h"
#include "orders/genoa_sheet.h"
#include "orders/mainsail_sheet.h"
#include "orders/measurement_sheet.h"
#include "orders/pole_spinnaker_sheet.h"
#include "orders/symmetric_spinnaker_sheet.h"

namespace tv {

namespace {

// The map is a function-local static, built on the first call, so a registration from any
// translation unit finds it already constructed. std::less<> lets find take a string_view without
// building a string.
std::map<std::string, SheetFactory, std::less<>>& Registry() {
    static std::map<std::string, SheetFactory, std::less<>> registry;
    return registry;
}

}  // namespace

void RegisterSheetClass(std::string className, SheetFactory factory) {
    Registry()[std::move(className)] = std::move(factory);
}

std::unique_ptr<t_PriseCotesOD> CreateSheetByClassName(std::string_view className) {
    const auto found = Registry().find(className);
    // A name registered with an empty factory also gives null, rather than throwing when the
    // factory is called.
    if (found == Registry().end() || !found->second) return nullptr;
    return found->second();
}

std::vector<std::string> RegisteredSheetClassNames() {
    std::vector<std::string> names;
    // The map keeps its keys sorted, so the names come out in ascending byte order.
    for (const auto& entry : Registry()) names.push_back(entry.first);
    return names;
}

}  // namespace tv

void registerAllSheets() {
    tv::RegisterSheetClass("t_GvQuendalOD", [] { return std::make_unique<t_GvQuendalOD>(); });
    tv::RegisterSheetClass("t_GeQuendalOD", [] { return std::make_unique<t_GeQuendalOD>(); });
    tv::RegisterSheetClass("t_BoatGenOD", [] { return std::make_unique<t_BoatGenOD>(); });
    tv::RegisterSheetClass("t_AsyQuendalOD", [] { return std::make_unique<t_AsyQuendalOD>(); });
    tv::RegisterSheetClass("t_SpiGenOD", [] { return std::make_unique<t_SpiGenOD>(); });
    tv::RegisterSheetClass("t_GaffGenOD", [] { return std::make_unique<t_GaffGenOD>(); });
    tv::RegisterSheetClass("t_SpiQuendalOD", [] { return std::make_unique<t_SpiQuendalOD>(); });
}
