#pragma once
// Giving sails of a situation their sail identifier from the sails library:
// the category and, per stripe, the target length of the nearest configured
// stripe as its girth. Used when smart-batten sails, which the CSV file
// gives without identifier, are stored in the situation JSON file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "picking/situation.h"

class t_SailConfigLibrary;

namespace tv {

// The sails library flattened, index for index one sail configuration:
// identifier, category, stripe heights in percent and their target lengths.
struct SailLibraryLists {
    std::vector<std::string> sailIDs;
    std::vector<std::string> sailCats;
    std::vector<std::vector<float>> stripeHeightsPercent;
    std::vector<std::vector<float>> stripeLengths;
};

// The lists of the sails library, in library order.
SailLibraryLists SailLibraryListsFrom(const t_SailConfigLibrary& library);

// Sets the identifier; when the library knows it (ignoring case), also the
// category and, for each stripe with a configured height closer than 2
// percent points, the girth (the nearest height wins, the first of equals).
void ApplySailIDToSailData(t_TWVSailData& sail, const std::string& sailID, const SailLibraryLists& library);

// Asks the user for an identifier among the listed ones, under a title;
// nullopt when cancelled. The answer may be typed and may be empty.
using SailIdPicker = std::function<std::optional<std::string>(const std::vector<std::string>& sailIDs,
                                                              const std::string& title)>;

// Gives every smart-batten sail without identifier one: the current sail's
// identifier when the categories match (ignoring case), else the picker's
// answer among the library's identifiers of that category. A chosen
// identifier also goes to every other smart-batten sail without identifier
// whose category equals (with case) the sail's category once it is applied.
void CompleteSmartBattenSailIDs(t_TWVSituation& situation, const SailLibraryLists& library,
                                const std::string& currentSailID, const std::string& currentSailCat,
                                const SailIdPicker& picker);

}  // namespace tv
