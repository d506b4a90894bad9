#pragma once
// What the sail sheets (mainsail, genoa, asymmetric spinnaker, gaff sail,
// spinnaker with pole) share: the comment, the measurement kind (boat or
// sail), the flag of a measured sail and the estimate mode, stored under the
// same five leading XML keys and published as the same five leading
// spreadsheet variables.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orders/measurement_sheet.h"
#include "orders/sheet_keys.h"

namespace tv {

class SailSheet : public t_PriseCotesOD {
public:
    bool getIsBoatMeasurement() const override { return f_ISBOATMEASUREMENT == 1; }
    // Each line appended to the comment, CR LF before it when the comment is
    // not empty.
    void AjouteAuCommentaire(const std::vector<std::string>& p_lines) override;
    // Clears the element, then the five leading keys, the sheet's own keys
    // and the sail spec values.
    void SaveToNodeXML(pugi::xml_node p_Node) const override;
    // Each child in document order: a leading key, else one of the sheet's
    // own keys, else a sail spec value.
    void LoadFromNodeXML(pugi::xml_node p_Node) override;

    std::string f_COMMENT;
    std::int32_t f_ISBOATMEASUREMENT = 1;
    std::int32_t f_ISMEASUREDSAIL = 0;
    std::int32_t f_ModeIJPE = 0;

protected:
    using t_PriseCotesOD::t_PriseCotesOD;

    // The sheet's own keys, written after the five leading ones.
    virtual void SaveSheetKeys(pugi::xml_node p_Node) const = 0;
    // True when the name is one of the sheet's own keys (its field then read).
    virtual bool LoadSheetKey(std::string_view p_name, std::string_view p_data) = 0;
    // How the leading integer flags read a text that is no number.
    virtual MalformedNumber HeaderMalformedNumbers() const { return MalformedNumber::ReadsZero; }

    // "ISBOATMEASUREMENT", "ISMEASUREDSAIL", "COMMENT", "ModeIJPE",
    // "identificateur", in that order.
    void SaveSailSheetHeader(pugi::xml_node p_Node) const;
    // True when the key is one of the five (its field then read).
    bool LoadSailSheetHeaderKey(std::string_view p_name, std::string_view p_data,
                                MalformedNumber p_malformed = MalformedNumber::ReadsZero);
    void CopySailSheetHeader(const SailSheet& p_source);

    // Spreadsheet variables 0 to 4: "Comment", "MeasurementID" (Unicode
    // text), "IsBoatMeasurement", "IsSailMeasurement", "ModeIJPE".
    static constexpr int kHeaderExcelVarCount = 5;
    static void FillSailSheetHeaderExcelNames(std::vector<std::string>& p_stringList);
    SheetValue SailSheetHeaderExcelValue(int p_indexVar) const;

    // "Comment: ", "ModeIJPE: " and "identificateur: " lines, the start of
    // the mainsail's and genoa's extra information.
    void AppendInfoIdentity(std::vector<std::string>& p_dest) const;
    // A length of the extra information: 3 decimals (fewer above 100), no
    // exponent, trailing zeros kept.
    static std::string InfoReal(float p_value);
    // One line "<prefix><label>: <value>" per value, values by InfoReal.
    static void AppendInfoReals(std::vector<std::string>& p_dest, std::string_view p_prefix,
                                std::initializer_list<std::pair<const char*, float>> p_values);

    // The reset most sail sheets begin with: no comment, a boat measurement,
    // not a measured sail, not estimated.
    void ResetSailSheetHeader() {
        f_COMMENT.clear();
        StartAppProjectFill();
    }
    // The fill from a measurement-app project every sail sheet begins with:
    // a boat measurement, not a measured sail, not estimated.
    void StartAppProjectFill() {
        f_ISBOATMEASUREMENT = 1;
        f_ISMEASUREDSAIL = 0;
        f_ModeIJPE = 0;
    }
};

// Each line appended to the comment, CR LF before it when the comment is not
// empty.
void AppendCommentLines(std::string& comment, const std::vector<std::string>& lines);

// The edges of a sail measured on its own: luff, leech and foot lengths with
// the foot given (mode 0, edges not from geometry, foot mode 1, leech mode 0,
// no clew-throat, head angle 0, head twist 18); the rest as the defaults.
t_sailEdgesMeasurements SailMeasuredEdges(float luff, float leech, float foot, float headLength);

// A real spreadsheet value, or the empty ANSI text when it does not apply.
inline SheetValue SheetRealIf(bool applies, float value) {
    if (!applies) return AnsiText{};
    return static_cast<double>(value);
}
inline SheetValue SheetIntegerIf(bool applies, std::int32_t value) {
    if (!applies) return AnsiText{};
    return value;
}

}  // namespace tv
