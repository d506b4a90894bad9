/*
 * Implements the navigation record. It has a case-blind hash for the extra-entry map, the
 * published property table, and name-based get and set. Listed names go through the property table
 * as value, name + "Units" and name + "Quality", and any other name goes to the extras map.
 * NavDataFieldNames is built once from the table and decides every routing choice, and Clear and
 * CopyNavDataTo walk it. FillFieldNavData and SetNavdata call each other only on opposite results
 * of IsNavDataFieldName, so the calls cannot loop.
 */
#include "orders/nav_data.h"

#include <array>

#include "foundation/logger.h"
#include "foundation/text_helpers.h"

namespace tv {

std::size_t CaseBlindHash::operator()(std::string_view text) const {
    // FNV-1a over the characters folded as CaseBlindEqual folds them, so that
    // names equal without regard to case hash alike: ASCII bytes lower-cased,
    // other characters as their folded code points.
    constexpr std::size_t kPrime = 1099511628211ull;
    // These are the 64-bit FNV-1a offset basis and prime.
    std::size_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A single byte is handled here. On the other path only NextFoldedCharacter moves i, so it
        // must step past the whole character or the loop never ends.
        if (byte < 0x80) {
            hash = (hash ^ static_cast<unsigned char>(LowerAscii(text[i]))) * kPrime;
            ++i;
        } else {
            hash = (hash ^ NextFoldedCharacter(text, i)) * kPrime;
        }
    }
    return hash;
}

}  // namespace tv

const tv::PropertyTable<t_NavDataClass>& t_NavDataClass::Properties() {
    using R = t_NavDataClass;
    // Published order, which differs from the field order.
    static constexpr std::array kEntries{
        TV_PUBLISHED_TRIPLE(R, PCTime),
        TV_PUBLISHED_TRIPLE(R, Aws),
        TV_PUBLISHED_TRIPLE(R, Awa),
        TV_PUBLISHED_TRIPLE(R, Tws),
        TV_PUBLISHED_TRIPLE(R, Twd),
        TV_PUBLISHED_TRIPLE(R, Twa),
        TV_PUBLISHED_TRIPLE(R, CompasHeading),
        TV_PUBLISHED_TRIPLE(R, BoatSpeed),
        TV_PUBLISHED_TRIPLE(R, TargetBoatSpeed),
        TV_PUBLISHED_TRIPLE(R, VMG),
        TV_PUBLISHED_TRIPLE(R, Heel),
        TV_PUBLISHED_TRIPLE(R, TrimTab),
        TV_PUBLISHED_TRIPLE(R, Rudder),
        TV_PUBLISHED_TRIPLE(R, JumperPos),
        TV_PUBLISHED_TRIPLE(R, JumperPosPort),
        TV_PUBLISHED_TRIPLE(R, ForestayLoad),
        TV_PUBLISHED_TRIPLE(R, Traveler),
        TV_PUBLISHED_TRIPLE(R, MastButtPos),
        TV_PUBLISHED_TRIPLE(R, MastRake),
        TV_PUBLISHED_TRIPLE(R, MastHeadTwist),
        TV_PUBLISHED_TRIPLE(R, GPSLatitude),
        TV_PUBLISHED_TRIPLE(R, GPSLongitude),
        TV_PUBLISHED_TRIPLE(R, GPSTime),
        TV_PUBLISHED_TRIPLE(R, SpeedOverGround),
        TV_PUBLISHED_TRIPLE(R, CourseOverGround),
        TV_PUBLISHED_TRIPLE(R, Cunningham),
        TV_PUBLISHED_TRIPLE(R, Leeway),
        TV_PUBLISHED_TRIPLE(R, PortRunner),
        TV_PUBLISHED_TRIPLE(R, StarboardRunner),
        TV_PUBLISHED_TRIPLE(R, PortJibCorPosition),
        TV_PUBLISHED_TRIPLE(R, StarboardJibCorPosition),
        TV_PUBLISHED_TRIPLE(R, PortWinchLoad),
        TV_PUBLISHED_TRIPLE(R, StarboardWinchLoad),
        TV_PUBLISHED_TRIPLE(R, MainLoad),
        TV_PUBLISHED_TRIPLE(R, Course),
        TV_PUBLISHED_TRIPLE(R, TargetTWA),
        TV_PUBLISHED_TRIPLE(R, TargetBSPPercentage),
    };
    // A function-local static is built once, on first call, and C++11 makes that initialisation
    // thread-safe.
    static const tv::PropertyTable<R> table{kEntries};
    return table;
}

const std::vector<std::string>& NavDataFieldNames() {
    // The lambda runs once. Suffixes are tested ignoring case, so "TwsUnits" is dropped and "Tws"
    // is kept. PCTime is dropped too, so it never takes the field path, which is why Clear resets
    // f_PCTime directly.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> listed;
        for (const std::string& name : t_NavDataClass::Properties().Names()) {
            if (tv::EndsWithIgnoringCase(name, "Units") || tv::EndsWithIgnoringCase(name, "Quality") ||
                tv::EndsWithIgnoringCase(name, "PCTime"))
                continue;
            listed.push_back(name);
        }
        return listed;
    }();
    return names;
}

bool IsNavDataFieldName(std::string_view p_name) {
    // A linear, case-blind scan, so "tws" matches "Tws". It runs on every get and set.
    for (const std::string& name : NavDataFieldNames())
        if (tv::SameTextIgnoringCase(name, p_name)) return true;
    return false;
}

void FillFieldNavData(t_NavDataClass* p_record, std::string_view p_name, std::string_view p_unit,
                      float p_value, float p_quality) {
    if (p_record == nullptr) return;
    if (!IsNavDataFieldName(p_name)) {
        // SetNavdata sees the same unlisted name and stores it as an extra entry.
        p_record->SetNavdata(p_name, p_value, p_unit, p_quality);
        return;
    }
    const auto& properties = t_NavDataClass::Properties();
    const std::string name(p_name);
    try {
        // The three sets are separate, so if a later one throws, the earlier writes remain. The
        // error is logged here and not rethrown.
        properties.SetReal(*p_record, name, p_value);
        properties.SetText(*p_record, name + "Units", p_unit);
        properties.SetReal(*p_record, name + "Quality", p_quality);
    } catch (const std::exception& e) {
        Logger()->Error("FillFieldNavData", "field=" + name + e.what());
    }
}

void t_NavDataClass::GetNavDataField(const t_NavDataClass* p_record, std::string_view p_name, float& p_value,
                                     std::string& p_unit, float& p_quality) {
    // Outputs are reset first, so a null record or an absent property leaves (0, "", -1).
    p_value = 0.0f;
    p_unit.clear();
    p_quality = -1.0f;
    if (p_record == nullptr) return;
    if (!IsNavDataFieldName(p_name)) {
        p_record->GetNavdata(p_name, p_value, p_unit, p_quality);
        return;
    }
    const auto& properties = Properties();
    const std::string name(p_name);
    // Each output is taken only when the table returns a value for it.
    if (auto value = properties.GetReal(*p_record, name)) p_value = *value;
    if (auto unit = properties.GetText(*p_record, name + "Units")) p_unit = *unit;
    if (auto quality = properties.GetReal(*p_record, name + "Quality")) p_quality = *quality;
}

bool t_NavDataClass::GetNavdata(std::string_view p_name, float& p_value, std::string& p_unit,
                                float& p_quality) const {
    if (IsNavDataFieldName(p_name)) {
        GetNavDataField(this, p_name, p_value, p_unit, p_quality);
        // A listed name reports true even if some of its properties gave no value.
        return true;
    }
    // The map exists only after the first extra entry has been set.
    if (f_extraValue) {
        const auto found = f_extraValue->find(std::string(p_name));
        if (found != f_extraValue->end()) {
            p_value = found->second->GetValue();
            p_unit = found->second->GetUnits();
            p_quality = found->second->GetQuality();
            return true;
        }
    }
    p_value = 0.0f;
    p_unit.clear();
    p_quality = -1.0f;
    return false;
}

void t_NavDataClass::SetNavdata(std::string_view p_name, float p_value, std::string_view p_unit,
                                float p_quality) {
    if (IsNavDataFieldName(p_name)) {
        FillFieldNavData(this, p_name, p_unit, p_value, p_quality);
        return;
    }
    if (!f_extraValue) {
        // The map is created lazily with room for three entries.
        f_extraValue = std::make_unique<ExtraMap>();
        f_extraValue->reserve(3);
    }
    const std::string name(p_name);
    // The lookup ignores case, so setting "Foo" and then "foo" updates one entry. That entry keeps
    // its first key and stored name, because only value, units and quality are rewritten.
    const auto found = f_extraValue->find(name);
    if (found != f_extraValue->end()) {
        found->second->SetValue(p_value);
        found->second->SetUnits(std::string(p_unit));
        found->second->SetQuality(p_quality);
        return;
    }
    f_extraValue->emplace(name, std::make_shared<t_DataEntry>(name, p_value, std::string(p_unit), p_quality));
}

void t_NavDataClass::Clear() {
    const std::vector<std::string>& names = NavDataFieldNames();
    // reached records how far the reset got, for the log if an exception escapes.
    std::size_t reached = 0;
    try {
        for (; reached < names.size(); ++reached) FillFieldNavData(this, names[reached], "", 0.0f, -1.0f);
    } catch (const std::exception& e) {
        Logger()->Error("t_NavDataClass", std::string(e.what()) + "Index:" + std::to_string(reached));
    }
    // The entries are dropped but the map object is kept.
    if (f_extraValue) f_extraValue->clear();
    f_BoatName.clear();
    f_MastName.clear();
    f_BoatConfigId = -1;
    // PCTime is not in the name list, so it is reset here.
    f_PCTime = tv::QuantityTriple{};
}

void t_NavDataClass::CopyNavDataTo(const t_NavDataClass& p_source, t_NavDataClass& p_destination,
                                   const t_NavDataOptionsSet& p_options) {
    // DTO_ALL copies every listed name whatever other options the set holds.
    const bool all = p_options.Contains(DTO_ALL);
    for (const std::string& name : NavDataFieldNames()) {
        if (!all && !p_options.Contains(NavDataNameToDataOption(name))) continue;
        float value = 0.0f, quality = -1.0f;
        std::string unit;
        GetNavDataField(&p_source, name, value, unit, quality);
        FillFieldNavData(&p_destination, name, unit, value, quality);
    }
    // Extras are copied whatever the options, and only between distinct records; on a self-copy
    // they would only be rewritten with their own values. Each entry is written under its stored
    // name, not the map key.
    if (p_source.f_extraValue && &p_source != &p_destination) {
        for (const auto& [name, entry] : *p_source.f_extraValue)
            p_destination.SetNavdata(entry->GetName(), entry->GetValue(), entry->GetUnits(),
                                     entry->GetQuality());
    }
}

void t_NavDataClass::CopyFrom(const t_NavDataClass& NavData, const t_NavDataOptionsSet& NavDataSet) {
    CopyNavDataTo(NavData, *this, NavDataSet);
    // The header fields are copied regardless of the option set.
    f_BoatName = NavData.f_BoatName;
    f_MastName = NavData.f_MastName;
    f_BoatConfigId = NavData.f_BoatConfigId;
    f_PCTime = NavData.f_PCTime;
}

void t_NavDataClass::FillExtraNavdataName(std::vector<std::string>& p_fields) const {
    if (!f_extraValue) return;
    for (const auto& [name, entry] : *f_extraValue) {
        bool held = false;
        // held stays true once set, so a list holding "depth" blocks the extra "Depth".
        for (const std::string& field : p_fields) held = held || tv::SameTextIgnoringCase(field, name);
        if (!held) p_fields.push_back(name);
    }
}

int t_NavDataClass::GetExtraNavdataCount() const {
    // Zero when no extra entry was ever set, because the map was never created.
    return f_extraValue ? static_cast<int>(f_extraValue->size()) : 0;
}
