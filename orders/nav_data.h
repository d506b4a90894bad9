#pragma once
// The navigation record exchanged between programs of the product suite: the
// instrument values of a boat at one moment, each a (value, units, quality)
// triple reached by its name. Names the record does not define go into a
// per-record map of extra entries.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orders/nav_data_options.h"
#include "orders/property_table.h"

// An extra entry of a navigation record; shared by the record's map and
// whoever else holds it.
class IDataEntryClass {
public:
    virtual ~IDataEntryClass() = default;
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& p_name) = 0;
    virtual float GetValue() const = 0;
    virtual void SetValue(float p_value) = 0;
    virtual std::string GetUnits() const = 0;
    virtual void SetUnits(const std::string& p_units) = 0;
    virtual float GetQuality() const = 0;
    virtual void SetQuality(float p_quality) = 0;
};

class t_DataEntry : public IDataEntryClass {
public:
    t_DataEntry(std::string p_name, float p_value, std::string p_units, float p_quality)
        : f_name(std::move(p_name)), f_units(std::move(p_units)), f_value(p_value), f_quality(p_quality) {}
    std::string GetName() const override { return f_name; }
    void SetName(const std::string& p_name) override { f_name = p_name; }
    float GetValue() const override { return f_value; }
    void SetValue(float p_value) override { f_value = p_value; }
    std::string GetUnits() const override { return f_units; }
    void SetUnits(const std::string& p_units) override { f_units = p_units; }
    float GetQuality() const override { return f_quality; }
    void SetQuality(float p_quality) override { f_quality = p_quality; }

private:
    std::string f_name, f_units;
    float f_value, f_quality;
};

namespace tv {

// Hash and equality of names ignoring the case of ASCII letters.
struct CaseBlindHash {
    std::size_t operator()(std::string_view text) const;
};
struct CaseBlindEqual {
    bool operator()(std::string_view a, std::string_view b) const { return SameTextIgnoringCase(a, b); }
};

}  // namespace tv

class t_NavDataClass {
public:
    t_NavDataClass() { Clear(); }
    t_NavDataClass(const t_NavDataClass&) = delete;
    t_NavDataClass& operator=(const t_NavDataClass&) = delete;

    // Every listed quantity to (0, "", -1), the extra entries dropped (the map
    // is kept), the header emptied with configuration -1, PCTime (0, "", -1).
    void Clear();
    // A listed name reads its triple; any other name an extra entry. False,
    // with (0, "", -1), when neither exists. PCTime is not listed.
    bool GetNavdata(std::string_view p_name, float& p_value, std::string& p_unit, float& p_quality) const;
    // A listed name writes its triple; any other name creates or overwrites
    // an extra entry (names of extras compared ignoring case).
    void SetNavdata(std::string_view p_name, float p_value, std::string_view p_unit, float p_quality);
    // The listed quantities whose option is in the set (every one with
    // DTO_ALL), every extra entry and the header.
    void CopyFrom(const t_NavDataClass& NavData, const t_NavDataOptionsSet& NavDataSet);
    // Appends each extra name the list does not hold yet (ignoring case).
    void FillExtraNavdataName(std::vector<std::string>& p_fields) const;
    int GetExtraNavdataCount() const;

    // The 111 published properties, in published order.
    static const tv::PropertyTable<t_NavDataClass>& Properties();

    std::string f_BoatName, f_MastName;
    std::int32_t f_BoatConfigId = -1;
    tv::QuantityTriple f_PCTime, f_Tws, f_Twd, f_Aws, f_Twa, f_Awa, f_ForestayLoad, f_BoatSpeed, f_VMG,
        f_Heel, f_TargetBoatSpeed, f_TrimTab, f_Rudder, f_JumperPos, f_JumperPosPort, f_Traveler,
        f_MastButtPos, f_MastRake, f_MastHeadTwist, f_GPSLatitude, f_GPSLongitude, f_GPSTime, f_CompasHeading,
        f_SpeedOverGround, f_CourseOverGround, f_Cunningham, f_PortRunner, f_StarboardRunner,
        f_PortJibCorPosition, f_StarboardJibCorPosition, f_PortWinchLoad, f_StarboardWinchLoad, f_Leeway,
        f_MainLoad, f_Course, f_TargetTWA, f_TargetBSPPercentage;

private:
    using ExtraMap = std::unordered_map<std::string, std::shared_ptr<IDataEntryClass>, tv::CaseBlindHash,
                                        tv::CaseBlindEqual>;

    static void GetNavDataField(const t_NavDataClass* p_record, std::string_view p_name, float& p_value,
                                std::string& p_unit, float& p_quality);
    static void CopyNavDataTo(const t_NavDataClass& p_source, t_NavDataClass& p_destination,
                              const t_NavDataOptionsSet& p_options);

    std::unique_ptr<ExtraMap> f_extraValue;  // created with the first extra entry
};

// Writes a quantity by name: nothing on a null record; a name that is not
// listed goes to SetNavdata. An error while setting is logged (sender
// "FillFieldNavData", text "field=" + name + the error), never passed on.
void FillFieldNavData(t_NavDataClass* p_record, std::string_view p_name, std::string_view p_unit,
                      float p_value, float p_quality);

// The published names of the navigation record without those ending in
// "Units", "Quality" or "PCTime": the 36 names every membership test uses.
const std::vector<std::string>& NavDataFieldNames();
bool IsNavDataFieldName(std::string_view p_name);
