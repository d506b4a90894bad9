#pragma once
// The vocabulary of data options that names the quantities of navigation and
// sail records, and the mapping from a quantity's name to its option.

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string_view>

enum t_DataOptions : std::uint8_t {
    DTO_NONE,
    DTO_ALL,
    DTO_UNIT,
    DTO_QUALITY,
    DTO_IDHEIGHT,
    DTO_BOATNAME,
    DTO_BOATCONFIGID,
    DTO_MAINNAME,
    DTO_GENOANAME,
    DTO_SPINAME,
    DTO_SAILINGMODE,
    DTO_SEASTATE,
    DTO_MAST,
    DTO_TACK,
    DTO_DATE,
    DTO_GPSTIME,
    DTO_PCTIME,
    DTO_SERIESID,
    DTO_SITUATIONID,
    DTO_TWS,
    DTO_TWD,
    DTO_AWS,
    DTO_TWA,
    DTO_AWA,
    DTO_FORESTAYLOAD,
    DTO_BOATSPEED,
    DTO_HEEL,
    DTO_TRGTBOATSPEED,
    DTO_VMG,
    DTO_TRIMTAB,
    DTO_RUDDER,
    DTO_JUMPERPOS,
    DTO_JUMPERPOSPORT,
    DTO_MASTBUTTPOS,
    DTO_MASTRAKE,
    DTO_TRAVELER,
    DTO_MAINLOAD,
    DTO_LEEWAY,
    DTO_CUNNINGHAM,
    DTO_P_RUNNER,
    DTO_S_RUNNER,
    DTO_P_JIBCORPOS,
    DTO_S_JIBCORPOS,
    DTO_S_WINCHLOAD,
    DTO_P_WINCHLOAD,
    DTO_TGT_BSP_PERC,
    DTO_COURSE,
    DTO_TGT_TWA,
    DTO_GPSLATITUDE,
    DTO_GPSLONGITUDE,
    DTO_COMPASHEADING,
    DTO_SOG,
    DTO_COG,
    DTO_MASTHEADTWIST,
    DTO_COMPUTE,
    DTO_COMPUTEMAIN,
    DTO_COMPUTEGENOA,
    DTO_RECORD,
    DTO_AUTORECORD,
    DTO_XML,
    DTO_SAIL,
    DTO_CONTROLED,
    DTO_USABLE,
    DTO_SAILCHECK,
    DTO_SHEETANGLE,
    DTO_HT_TOTAL,
    DTO_VERTTWIST,
    DTO_VERTCAMBER,
    DTO_NO_PROFILE,
    DTO_HGT0,
    DTO_HGT25,
    DTO_HGT50,
    DTO_HGT75,
    DTO_HGT87,
    DTO_LUFF_ROACH,
    DTO_LUFF_TWIST,
    DTO_CAMBER,
    DTO_CAMBER50,
    DTO_DRAFT,
    DTO_ENTRY,
    DTO_EXIT,
    DTO_FRONT,
    DTO_BACK,
    DTO_TWIST,
    DTO_LDEV,
    DTO_LCHORD,
    DTO_CHORD,
    DTO_DATAS,
    DTO_SEQUENCE,
    DTO_HEADTWIST,
    DTO_HEADLENGTH,
    DTO_FORESTAYSAGEVALUATION,
    DTO_ADDITIONAL_DATAS
};

inline constexpr int kDataOptionCount = DTO_ADDITIONAL_DATAS + 1;

// A set of options (bit i for option i); DTO_ALL in a set stands for every option.
class t_NavDataOptionsSet {
public:
    t_NavDataOptionsSet() = default;
    t_NavDataOptionsSet(std::initializer_list<t_DataOptions> options) {
        for (t_DataOptions option : options) Include(option);
    }
    void Include(t_DataOptions option) { bits_.set(option); }
    void Exclude(t_DataOptions option) { bits_.reset(option); }
    bool Contains(t_DataOptions option) const { return bits_.test(option); }

private:
    std::bitset<96> bits_;
};

// The option of a navigation quantity's name, ignoring case; DTO_NONE for a
// blank name, DTO_DATAS for any other name outside the table.
t_DataOptions NavDataNameToDataOption(std::string_view name);
