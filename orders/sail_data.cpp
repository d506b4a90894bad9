/*
 * Implements the sail and sail-profile records: the static tables that publish their (value,
 * units, quality) triples by name, clearing and copying, and reading or writing one quantity
 * through a text path. A path is routed first: "Profile_<n>_X" goes to profile n, "Roach_X" or
 * "Twist_X" to the roach or twist profile, and anything else to the sail's own triples. ReadTriple
 * and WriteTriple then reach X, XUnits and XQuality through the record's PropertyTable. Sail
 * copying goes through these same path functions and the name lists at the end, so it copies
 * whatever the tables publish.
 */
#include "orders/sail_data.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "foundation/logger.h"
#include "foundation/number_text.h"

// ---- Profiles

const tv::PropertyTable<t_SailProfileClass>& t_SailProfileClass::Properties() {
    using R = t_SailProfileClass;
    // Height publishes a value and units but no quality, so reading Height leaves quality at −1
    // and writing it skips the quality. The static array outlives the table's span over it.
    static constexpr std::array kEntries{
        tv::PublishedProperty<R>{"Height", &R::f_Height, tv::QuantityPart::Value},
        tv::PublishedProperty<R>{"HeightUnits", &R::f_Height, tv::QuantityPart::Units},
        TV_PUBLISHED_TRIPLE(R, Chord),
        TV_PUBLISHED_TRIPLE(R, Camber50),
        TV_PUBLISHED_TRIPLE(R, Camber),
        TV_PUBLISHED_TRIPLE(R, Draft),
        TV_PUBLISHED_TRIPLE(R, Front),
        TV_PUBLISHED_TRIPLE(R, Back),
        TV_PUBLISHED_TRIPLE(R, Entry),
        TV_PUBLISHED_TRIPLE(R, Exit),
        TV_PUBLISHED_TRIPLE(R, Twist),
        TV_PUBLISHED_TRIPLE(R, LengthDev),
        TV_PUBLISHED_TRIPLE(R, LengthCorde),
    };
    static const tv::PropertyTable<R> table{kEntries};
    return table;
}

namespace {

// The nine shape triples of a profile, Chord to Twist.
std::array<tv::QuantityTriple*, 9> ShapeTriples(t_SailProfileClass& p) {
    // Both overloads must list the triples in the same order, since CopyFrom pairs them by index;
    // Height, LengthDev and LengthCorde are outside this list.
    return {&p.f_Chord, &p.f_Camber50, &p.f_Camber, &p.f_Draft, &p.f_Front,
            &p.f_Back,  &p.f_Entry,    &p.f_Exit,   &p.f_Twist};
}
std::array<const tv::QuantityTriple*, 9> ShapeTriples(const t_SailProfileClass& p) {
    return {&p.f_Chord, &p.f_Camber50, &p.f_Camber, &p.f_Draft, &p.f_Front,
            &p.f_Back,  &p.f_Entry,    &p.f_Exit,   &p.f_Twist};
}

// Published names that do not end in "Units" or "Quality".
std::vector<std::string> ValueNames(const std::vector<std::string>& published) {
    // Keeps one name per triple: "Chord", "ChordUnits" and "ChordQuality" leave only "Chord".
    std::vector<std::string> names;
    for (const std::string& name : published)
        if (!tv::EndsWithIgnoringCase(name, "Units") && !tv::EndsWithIgnoringCase(name, "Quality"))
            names.push_back(name);
    return names;
}

}  // namespace

void t_SailProfileClass::Clear() {
    // Height becomes −999 with no units; each shape triple returns to value 0, empty units and
    // quality −1.
    f_Height.value = -999.0f;
    f_Height.units.clear();
    for (tv::QuantityTriple* triple : ShapeTriples(*this)) *triple = tv::QuantityTriple{};
}

void t_SailProfileClass::CopyFrom(const t_SailProfileClass& Profile) {
    // Values and units are copied but qualities are not, so this profile keeps its own.
    f_Height.value = Profile.f_Height.value;
    f_Height.units = Profile.f_Height.units;
    const auto from = ShapeTriples(Profile);
    const auto to = ShapeTriples(*this);
    for (std::size_t i = 0; i < to.size(); ++i) {
        to[i]->value = from[i]->value;
        to[i]->units = from[i]->units;
    }
}

float t_SailProfileClass::ProfileQuality() const {
    // Starting from Chord, the lowest quality of the nine wins, so one unknown (−1) makes the
    // whole profile −1; with all nine known and the lowest at 0.6, the result is 0.6.
    float lowest = f_Chord.quality;
    for (const tv::QuantityTriple* triple : ShapeTriples(*this)) lowest = std::min(lowest, triple->quality);
    return lowest;
}

// ---- Sails

const tv::PropertyTable<t_SailClass>& t_SailClass::Properties() {
    using R = t_SailClass;
    static constexpr std::array kEntries{
        TV_PUBLISHED_TRIPLE(R, VertCamber),    TV_PUBLISHED_TRIPLE(R, VertTwist),
        TV_PUBLISHED_TRIPLE(R, SheetingAngle), TV_PUBLISHED_TRIPLE(R, HeadTwist),
        TV_PUBLISHED_TRIPLE(R, HeadLength),    TV_PUBLISHED_TRIPLE(R, ForestaySagEvaluation),
    };
    static const tv::PropertyTable<R> table{kEntries};
    return table;
}

t_SailClass::t_SailClass(int NumberOfProfiles, t_SailType stSailType)
    : f_SailType(stSailType),
      f_Roach(std::make_unique<t_SailProfileClass>(LUFF_ROACH_TYPE)),
      f_Twist(std::make_unique<t_SailProfileClass>(LUFF_TWIST_TYPE)) {
    // The roach and twist profiles always exist; a negative count gives no profiles.
    RebuildProfiles(std::max(0, NumberOfProfiles));
}

void t_SailClass::RebuildProfiles(int p_count) {
    while (static_cast<int>(f_profiles.size()) > p_count) f_profiles.pop_back();  // from the last one down
    while (static_cast<int>(f_profiles.size()) < p_count)
        f_profiles.push_back(std::make_unique<t_SailProfileClass>(PROFILE_TYPE));
}

void t_SailClass::SetNumProfiles(int Value) {
    // A negative count is logged and ignored, leaving the profiles unchanged.
    if (Value < 0) {
        Logger()->Error("t_SailClass", "NumProfiles=" + std::to_string(Value) +
                                           " refused: a sail cannot have a negative number of profiles");
        return;
    }
    RebuildProfiles(Value);
}

t_SailProfileClass& t_SailClass::Profile(int p_index) {
    // Out-of-range indices throw instead of reading past f_profiles.
    if (p_index < 0 || p_index >= NumProfiles()) throw EListError::OutOfBounds(p_index);
    return *f_profiles[static_cast<std::size_t>(p_index)];
}

const t_SailProfileClass& t_SailClass::Profile(int p_index) const {
    if (p_index < 0 || p_index >= NumProfiles()) throw EListError::OutOfBounds(p_index);
    return *f_profiles[static_cast<std::size_t>(p_index)];
}

void t_SailClass::Clear() {
    // Only the name and the sail triples' values are cleared, while units, qualities and the boat
    // fields stay; every profile, the roach and the twist are fully cleared.
    f_SailName.clear();
    for (tv::QuantityTriple* triple : {&f_VertCamber, &f_VertTwist, &f_SheetingAngle, &f_HeadTwist,
                                       &f_HeadLength, &f_ForestaySagEvaluation})
        triple->value = 0.0f;
    for (auto& profile : f_profiles) profile->Clear();
    f_Roach->Clear();
    f_Twist->Clear();
}

namespace {

void CopyProfileTriples(const t_SailProfileClass& from, t_SailProfileClass& to) {
    // Unlike t_SailProfileClass::CopyFrom, this copies qualities too, one published value name at
    // a time; a name the source cannot read is not written.
    for (const std::string& name : SailProfileFieldNames()) {
        float value = 0.0f, quality = -1.0f;
        std::string unit;
        if (GetProfileField(&from, name, value, quality, unit))
            FillFieldProfile(&to, name, unit, value, quality);
    }
}

}  // namespace

void t_SailClass::CopyFrom(const t_SailClass& Sail) {
    if (&Sail == this) return;
    f_BoatName = Sail.f_BoatName;
    f_BoatConfigId = Sail.f_BoatConfigId;
    f_SailName = Sail.f_SailName;
    f_controled = Sail.f_controled;
    f_usable = Sail.f_usable;
    f_sailCheck = Sail.f_sailCheck;
    f_curve2D = Sail.f_curve2D;

    // "Profile" and "Roach" find nothing here; "Twist" reads the Twist triple of the Twist profile.
    for (const std::string& name : SailFieldNames()) {
        float value = 0.0f, quality = -1.0f;
        std::string unit;
        if (GetSailField(&Sail, name, value, quality, unit)) FillFieldSail(this, name, unit, value, quality);
    }
    // The roach and twist profiles are copied in full here; the name loop above reached only the
    // twist profile's Twist triple.
    CopyProfileTriples(*Sail.f_Twist, *f_Twist);
    CopyProfileTriples(*Sail.f_Roach, *f_Roach);

    // With a different profile count, all profiles are discarded and rebuilt with the source's
    // sail type. With the same count, the sail type is kept and the profiles are overwritten in
    // place.
    if (NumProfiles() != Sail.NumProfiles()) {
        f_profiles.clear();
        f_SailType = Sail.f_SailType;
        RebuildProfiles(Sail.NumProfiles());
    }
    for (int i = 0; i < Sail.NumProfiles(); ++i) CopyProfileTriples(Sail.Profile(i), Profile(i));
}

// ---- Access by path

void SplitFieldPath(std::string_view p_text, std::string& pv_rest, std::string& pv_head) {
    // "Profile_2_Camber" gives head "Profile" and rest "2_Camber"; text with no underscore goes
    // whole into both.
    const std::size_t underscore = p_text.find('_');
    if (underscore == std::string_view::npos) {
        pv_rest = std::string(p_text);
        pv_head = std::string(p_text);
        return;
    }
    pv_head = std::string(p_text.substr(0, underscore));
    pv_rest = std::string(p_text.substr(underscore + 1));
}

namespace {

template <class Record>
bool ReadTriple(const Record& record, std::string_view name, float& value, float& quality,
                std::string& unit) {
    // Success depends only on the value part; units and quality are filled only when the record
    // publishes them, otherwise the caller's values stay.
    const auto& properties = Record::Properties();
    const std::string key(name);
    const auto found = properties.GetReal(record, key);
    if (found) value = *found;
    if (auto units = properties.GetText(record, key + "Units")) unit = *units;
    if (auto q = properties.GetReal(record, key + "Quality")) quality = *q;
    return found.has_value();
}

template <class Record>
bool WriteTriple(Record* record, std::string_view name, std::string_view unit, float value, float quality) {
    if (record == nullptr) return false;
    const auto& properties = Record::Properties();
    const std::string key(name);
    // The three setters run in order and stop at the first type error, which returns false with
    // the earlier parts already written. A missing XUnits or XQuality entry, as for Height, is
    // just skipped. A name given as "HeightUnits" throws at the first SetReal and writes nothing.
    try {
        properties.SetReal(*record, key, value);
        properties.SetText(*record, key + "Units", unit);
        properties.SetReal(*record, key + "Quality", quality);
    } catch (const tv::Error&) {
        return false;
    }
    return true;
}

// Where a path leads: a profile of the sail (with the rest of the path), the
// sail itself, or nowhere (a profile index out of range).
template <class Profile>
struct PathTarget {
    // A target that leads somewhere has either profile set or sail true, and name holds the part
    // of the path the record looks up.
    Profile* profile = nullptr;
    bool sail = false;
    std::string name;
};

template <class Sail>
auto Route(Sail& sail, std::string_view path) {
    using Profile = std::conditional_t<std::is_const_v<Sail>, const t_SailProfileClass, t_SailProfileClass>;
    // Profile is const when the sail is, so one Route serves both GetSailField and FillFieldSail.
    PathTarget<Profile> target;
    std::string rest, head;
    // "Profile_2_Camber" splits into "2" and "Camber" and targets profile 2. An index that does
    // not parse (−1 is the default) or is out of range leaves the target nowhere, so both callers
    // return false.
    if (tv::StartsWithIgnoringCase(path, "Profile")) {
        SplitFieldPath(path, rest, head);
        std::string last, middle;
        SplitFieldPath(rest, last, middle);
        const int index = texte_vers_entier_def(middle, -1);
        if (index >= 0 && index < sail.NumProfiles()) {
            target.profile = &sail.Profile(index);
            target.name = last;
        }
        return target;
    }
    if (tv::StartsWithIgnoringCase(path, "Roach") || tv::StartsWithIgnoringCase(path, "Twist")) {
        SplitFieldPath(path, rest, head);
        // The prefix test ignores case: "Roach_Chord" targets the roach profile with "Chord", and
        // a bare "Twist" has no underscore, so it targets the twist profile's own "Twist".
        target.profile = tv::StartsWithIgnoringCase(path, "Roach") ? &sail.Roach() : &sail.Twist();
        target.name = rest;
        return target;
    }
    // Any other path is taken whole as the name of a sail triple.
    target.sail = true;
    target.name = std::string(path);
    return target;
}

}  // namespace

bool GetProfileField(const t_SailProfileClass* p_profile, std::string_view p_name, float& pv_value,
                     float& pv_quality, std::string& pv_unit) {
    // Outputs are reset first, so a failed read gives 0, −1 and empty units.
    pv_value = 0.0f;
    pv_quality = -1.0f;
    pv_unit.clear();
    return p_profile != nullptr && ReadTriple(*p_profile, p_name, pv_value, pv_quality, pv_unit);
}

bool GetSailField(const t_SailClass* p_sail, std::string_view p_path, float& pv_value, float& pv_quality,
                  std::string& pv_unit) {
    pv_value = 0.0f;
    pv_quality = -1.0f;
    pv_unit.clear();
    // A null sail fails with the reset outputs.
    if (p_sail == nullptr) return false;
    const auto target = Route(*p_sail, p_path);
    if (target.profile != nullptr)
        return GetProfileField(target.profile, target.name, pv_value, pv_quality, pv_unit);
    return target.sail && ReadTriple(*p_sail, target.name, pv_value, pv_quality, pv_unit);
}

bool FillFieldObject(t_SailProfileClass* p_object, std::string_view p_name, std::string_view p_unit,
                     float p_value, float p_quality) {
    // Both record kinds share WriteTriple, each through its own Properties table.
    return WriteTriple(p_object, p_name, p_unit, p_value, p_quality);
}

bool FillFieldObject(t_SailClass* p_object, std::string_view p_name, std::string_view p_unit, float p_value,
                     float p_quality) {
    return WriteTriple(p_object, p_name, p_unit, p_value, p_quality);
}

bool FillFieldProfile(t_SailProfileClass* p_profile, std::string_view p_name, std::string_view p_unit,
                      float p_value, float p_quality) {
    return FillFieldObject(p_profile, p_name, p_unit, p_value, p_quality);
}

bool FillFieldSail(t_SailClass* p_sail, std::string_view p_path, std::string_view p_unit, float p_value,
                   float p_quality) {
    if (p_sail == nullptr) return false;
    const auto target = Route(*p_sail, p_path);
    // A path with a bad profile index writes nothing and returns false.
    if (target.profile != nullptr)
        return FillFieldObject(target.profile, target.name, p_unit, p_value, p_quality);
    return target.sail && FillFieldObject(p_sail, target.name, p_unit, p_value, p_quality);
}

// ---- Name lists

const std::vector<std::string>& SailFieldNames() {
    // Built once on first use: the six sail value names, then "Profile", "Roach" and "Twist", nine
    // in all; t_SailClass::CopyFrom iterates this list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> listed = ValueNames(t_SailClass::Properties().Names());
        listed.insert(listed.end(), {"Profile", "Roach", "Twist"});
        return listed;
    }();
    return names;
}

const std::vector<std::string>& SailProfileFieldNames() {
    // Twelve names, Height through LengthCorde, in table order; CopyProfileTriples iterates this
    // list.
    static const std::vector<std::string> names = ValueNames(t_SailProfileClass::Properties().Names());
    return names;
}
