/*
 * Turns a quantity's text name into its data option. It scans a fixed table of 37 names in order
 * and returns the first one that matches ignoring case, so "tws", "TWS" and "Tws" all give
 * DTO_TWS.
 */
#include "orders/nav_data_options.h"

#include <utility>

#include "foundation/text_helpers.h"

t_DataOptions NavDataNameToDataOption(std::string_view name) {
    // The table's order need not follow the enum's. Names match only as written here, so
    // "CompasHeading" must be spelled that way, and "CourseOverGround" maps to DTO_COG.
    static constexpr std::pair<std::string_view, t_DataOptions> kTable[] = {
        {"PCTime", DTO_PCTIME},
        {"TargetBoatSpeed", DTO_TRGTBOATSPEED},
        {"TrimTab", DTO_TRIMTAB},
        {"Rudder", DTO_RUDDER},
        {"MastButtPos", DTO_MASTBUTTPOS},
        {"JumperPos", DTO_JUMPERPOS},
        {"JumperPosPort", DTO_JUMPERPOSPORT},
        {"MastRake", DTO_MASTRAKE},
        {"ForestayLoad", DTO_FORESTAYLOAD},
        {"Tws", DTO_TWS},
        {"Twa", DTO_TWA},
        {"Aws", DTO_AWS},
        {"Awa", DTO_AWA},
        {"Heel", DTO_HEEL},
        {"GPSTime", DTO_GPSTIME},
        {"VMG", DTO_VMG},
        {"TWD", DTO_TWD},
        {"GPSLatitude", DTO_GPSLATITUDE},
        {"GPSLongitude", DTO_GPSLONGITUDE},
        {"CompasHeading", DTO_COMPASHEADING},
        {"CourseOverGround", DTO_COG},
        {"SpeedOverGround", DTO_SOG},
        {"Traveler", DTO_TRAVELER},
        {"Cunningham", DTO_CUNNINGHAM},
        {"BoatSpeed", DTO_BOATSPEED},
        {"Leeway", DTO_LEEWAY},
        {"PortRunner", DTO_P_RUNNER},
        {"StarboardRunner", DTO_S_RUNNER},
        {"PortJibCorPosition", DTO_P_JIBCORPOS},
        {"StarboardJibCorPosition", DTO_S_JIBCORPOS},
        {"PortWinchLoad", DTO_P_WINCHLOAD},
        {"StarboardWinchLoad", DTO_S_WINCHLOAD},
        {"MainLoad", DTO_MAINLOAD},
        {"Course", DTO_COURSE},
        {"TargetBSPPercentage", DTO_TGT_BSP_PERC},
        {"TargetTWA", DTO_TGT_TWA},
        {"MastHeadTwist", DTO_MASTHEADTWIST},
    };
    for (const auto& [text, option] : kTable)
        if (tv::SameTextIgnoringCase(text, name)) return option;
    // Only a name that matched nothing reaches here: "   " trims to empty and gives DTO_NONE,
    // while "Depth" gives DTO_DATAS.
    return tv::TrimBlanks(name).empty() ? DTO_NONE : DTO_DATAS;
}
