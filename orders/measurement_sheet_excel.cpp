// The spreadsheet variables of a measurement sheet: four general ones, the
// sheet's own, then one per sail spec parameter.

#include <cstdio>
#include <ctime>

#include "foundation/local_date_time.h"
#include "orders/measurement_sheet.h"
#include "orders/sail_spec.h"

namespace {

// Today's date and the time of day in the fixed forms, never the locale's.
tv::DateParts LocalNow() {
    // std::time gives whole seconds since the epoch, with the sub-second part set to 0, and these
    // are converted to local time before being split into parts.
    const tv::FileTimestamp now{static_cast<std::int64_t>(std::time(nullptr)), 0};
    return tv::DecodeDateTime(tv::LocalDateTimeFromUtc(now));
}

std::string TwoDigits(int n) {
    char text[8];
    // "%02d" pads to two digits, so 7 becomes "07".
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

void t_PriseCotesOD::FillListeExcelVarsGeneral(std::vector<std::string>& p_stringList) {
    // Appends without clearing. This order must match cases 0 to 3 of GetExcelVarsGeneralValue and
    // the count of 4 from GetExcelVarsGeneralNb.
    p_stringList.insert(p_stringList.end(), {"Date", "Time", "UserName", "UserEmail"});
}

// The order of these three lists sets the index ranges that GetExcelVarsValue splits.
void t_PriseCotesOD::FillListeExcelVars(std::vector<std::string>& p_stringList) const {
    FillListeExcelVarsGeneral(p_stringList);
    FillListeExcelVarsPriseCotes(p_stringList);
    if (f_SailSpec != nullptr) f_SailSpec->FillListeNomsParametres(p_stringList);
}

tv::SheetValue t_PriseCotesOD::GetExcelVarsGeneralValue(int p_indexVar) const {
    switch (p_indexVar) {
        case 0: {
            const tv::DateParts now = LocalNow();
            // Day 5 and month 3 give "05/03/" followed by the full year.
            return tv::AnsiText{TwoDigits(now.day) + "/" + TwoDigits(now.month) + "/" +
                                std::to_string(now.year)};
        }
        case 1: {
            const tv::DateParts now = LocalNow();
            return tv::AnsiText{TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" +
                                TwoDigits(now.second)};
        }
        case 2:
            return tv::AnsiText{f_GeneralVar_UserName};
        case 3:
            return tv::AnsiText{f_GeneralVar_UserEmail};
        default:
            return tv::AnsiText{};
    }
}

// Builds the derived list only to count it, so every call costs a full fill.
int t_PriseCotesOD::GetExcelVarsPriseCotesNb() const {
    std::vector<std::string> names;
    FillListeExcelVarsPriseCotes(names);
    return static_cast<int>(names.size());
}

// Traced with 4 general and 10 own variables: index 3 is general, index 9 is own index 5, index 16
// is sail spec value 2, and any index past the values gives empty text. A negative index reaches
// the default case of the general values and also gives empty text.
tv::SheetValue t_PriseCotesOD::GetExcelVarsValue(int p_indexVar) const {
    const int general = GetExcelVarsGeneralNb();
    if (p_indexVar < general) return GetExcelVarsGeneralValue(p_indexVar);
    const int own = GetExcelVarsPriseCotesNb();
    if (p_indexVar < general + own) return GetExcelVarsPriseCotesValue(p_indexVar - general);
    const int spec = p_indexVar - general - own;
    if (spec < static_cast<int>(f_SailSpecValues.size()))
        return tv::AnsiText{f_SailSpecValues[static_cast<std::size_t>(spec)]};
    return tv::AnsiText{};
}
