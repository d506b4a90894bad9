#pragma once
// The measured shape of a sail exchanged between programs of the product
// suite: sail-wide quantities, horizontal profiles, and the luff roach and
// twist curves, each quantity a (value, units, quality) triple reached by a
// path: "Profile_<i>_<X>", "Roach_<X>", "Twist_<X>" or a sail property name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orders/property_table.h"

enum t_SailType : std::uint8_t { stMAIN = 0, stGENOA = 1, stUNKNOWN = 2, stSPI = 3, stAddCam = 4 };
enum t_profileType : std::uint8_t {
    PROFILE_TYPE = 0,
    LUFF_ROACH_TYPE = 1,
    LUFF_TWIST_TYPE = 2,
    LEECH_ROACH_TYPE = 3,
    LEECH_TWIST_TYPE = 4
};

// One horizontal section of a sail, or its luff roach or twist curve.
class t_SailProfileClass {
public:
    explicit t_SailProfileClass(t_profileType p_type = PROFILE_TYPE) : f_profileType(p_type) { Clear(); }

    // Height -999 without units; the nine triples Chord to Twist (0, "", -1).
    // LengthDev and LengthCorde are left as they are.
    void Clear();
    // Height with its units and the values and units of Chord to Twist;
    // neither the qualities nor LengthDev and LengthCorde.
    void CopyFrom(const t_SailProfileClass& Profile);
    // The smallest quality of Chord to Twist.
    float ProfileQuality() const;

    // Height, HeightUnits, then X, XUnits, XQuality per triple (35).
    static const tv::PropertyTable<t_SailProfileClass>& Properties();

    t_profileType f_profileType;
    std::int32_t f_id = 0;
    tv::QuantityTriple f_Height;  // its quality is not published
    tv::QuantityTriple f_Chord, f_Camber50, f_Camber, f_Draft, f_Front, f_Back, f_Entry, f_Exit, f_Twist,
        f_LengthDev, f_LengthCorde;
};

class t_SailClass {
public:
    // That many profiles of type PROFILE_TYPE, then the Twist (LUFF_TWIST_TYPE)
    // and Roach (LUFF_ROACH_TYPE) profiles. A negative count gives none.
    t_SailClass(int NumberOfProfiles, t_SailType stSailType);
    t_SailClass(const t_SailClass&) = delete;
    t_SailClass& operator=(const t_SailClass&) = delete;

    // The name and the six sail values (units and qualities kept), then every profile.
    void Clear();
    void CopyFrom(const t_SailClass& Sail);

    int NumProfiles() const { return static_cast<int>(f_profiles.size()); }
    // Frees the profiles above the count and appends new ones up to it. A
    // negative count is refused (logged): the profiles are kept.
    void SetNumProfiles(int Value);
    // Profile i; EListError outside 0 .. NumProfiles - 1.
    t_SailProfileClass& Profile(int p_index);
    const t_SailProfileClass& Profile(int p_index) const;
    t_SailProfileClass& Roach() { return *f_Roach; }
    const t_SailProfileClass& Roach() const { return *f_Roach; }
    t_SailProfileClass& Twist() { return *f_Twist; }
    const t_SailProfileClass& Twist() const { return *f_Twist; }
    // The 2D curve lines (empty until set).
    const std::vector<std::string>& Curve2D() const { return f_curve2D; }
    void SetCurve2D(const std::vector<std::string>& p_lines) { f_curve2D = p_lines; }

    // X, XUnits, XQuality for the six sail triples (18).
    static const tv::PropertyTable<t_SailClass>& Properties();

    t_SailType f_SailType;
    std::string f_BoatName;
    std::int32_t f_BoatConfigId = 0;
    std::string f_SailName;
    bool f_controled = false, f_usable = false, f_sailCheck = false;
    tv::QuantityTriple f_HeightTotal;  // value and units only; not published
    tv::QuantityTriple f_VertCamber, f_VertTwist, f_SheetingAngle, f_HeadTwist, f_HeadLength,
        f_ForestaySagEvaluation;

private:
    void RebuildProfiles(int p_count);

    std::vector<std::string> f_curve2D;
    std::vector<std::unique_ptr<t_SailProfileClass>> f_profiles;
    std::unique_ptr<t_SailProfileClass> f_Roach, f_Twist;
};

// Splits at the first "_": head before it, rest after it; without "_" both
// are the whole text.
void SplitFieldPath(std::string_view p_text, std::string& pv_rest, std::string& pv_head);

// Reads a triple by name: outputs start at (0, -1, ""); true exactly when the
// value property exists; units and quality read when theirs exist.
bool GetProfileField(const t_SailProfileClass* p_profile, std::string_view p_name, float& pv_value,
                     float& pv_quality, std::string& pv_unit);
bool GetSailField(const t_SailClass* p_sail, std::string_view p_path, float& pv_value, float& pv_quality,
                  std::string& pv_unit);

// Writes the value, units and quality properties that exist: false for a
// null record or when a write fails, true otherwise (even when none exists).
bool FillFieldObject(t_SailProfileClass* p_object, std::string_view p_name, std::string_view p_unit,
                     float p_value, float p_quality);
bool FillFieldObject(t_SailClass* p_object, std::string_view p_name, std::string_view p_unit, float p_value,
                     float p_quality);
bool FillFieldProfile(t_SailProfileClass* p_profile, std::string_view p_name, std::string_view p_unit,
                      float p_value, float p_quality);
// Routed as GetSailField; a profile index out of range gives false.
bool FillFieldSail(t_SailClass* p_sail, std::string_view p_path, std::string_view p_unit, float p_value,
                   float p_quality);

// VertCamber, VertTwist, SheetingAngle, HeadTwist, HeadLength,
// ForestaySagEvaluation, Profile, Roach, Twist.
const std::vector<std::string>& SailFieldNames();
// Height, Chord, Camber50, Camber, Draft, Front, Back, Entry, Exit, Twist, LengthDev, LengthCorde.
const std::vector<std::string>& SailProfileFieldNames();
