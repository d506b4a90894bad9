#pragma once
// The registry of measurement-sheet classes by class name, so that a sheet
// can be created from the name stored with it. Filled once at start-up by
// registerAllSheets().

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class t_PriseCotesOD;

namespace tv {

using SheetFactory = std::function<std::unique_ptr<t_PriseCotesOD>()>;

// Registers a class under its name; registering a name again replaces it.
void RegisterSheetClass(std::string className, SheetFactory factory);
// A new sheet of the registered class; null for a name never registered.
std::unique_ptr<t_PriseCotesOD> CreateSheetByClassName(std::string_view className);
std::vector<std::string> RegisteredSheetClassNames();

}  // namespace tv

// Registers every measurement-sheet class of the order models (start-up,
// step 1). Calling it again changes nothing.
void registerAllSheets();
