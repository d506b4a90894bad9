// The boat sheet's reset, copy, comparison and rig estimates.

#include "orders/boat_sheet.h"

#include <cmath>
#include <ctime>

#include "foundation/expression_evaluator.h"
#include "foundation/local_date_time.h"

namespace {

// Today's local date (no time of day).
tv::DateTime Today() {
    // The current time in whole seconds since the epoch, with its second part set to 0.
    const tv::FileTimestamp now{static_cast<std::int64_t>(std::time(nullptr)), 0};
    // The floor drops the fractional part of the local date time, which is the time of day.
    return std::floor(tv::LocalDateTimeFromUtc(now));
}

// Separators count as numeric, so fractions and ratios such as "7/8" or "1:2" stay in one run.
bool IsRigTextNumeric(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '/' || c == '\\' || c == ':' || c == '-' ||
           c == '+';
}

// The first run of numeric characters of the rig text ("Fractional 7/8"
// gives "7/8"); empty when there is none.
std::string_view NumericRun(std::string_view text) {
    // Skips to the first numeric character; with "Masthead", start reaches the end and the
    // substring is empty.
    std::size_t start = 0;
    while (start < text.size() && !IsRigTextNumeric(text[start])) ++start;
    // The run stops at the first non-numeric character: "9/10 rig" gives "9/10".
    std::size_t end = start;
    while (end < text.size() && IsRigTextNumeric(text[end])) ++end;
    return text.substr(start, end - start);
}

// Spreader length coefficients c_k by spreader count n (row n - 1).
constexpr float kSpreaderCoefficients[6][6] = {
    {1.0f, 0, 0, 0, 0, 0},
    {1.01f, 0.7f, 0, 0, 0, 0},
    {1.01f, 0.87f, 0.58f, 0, 0, 0},
    {1.01f, 0.92f, 0.76f, 0.49f, 0, 0},
    {1.01f, 0.94f, 0.82f, 0.64f, 0.38f, 0},
    {1.01f, 0.97f, 0.87f, 0.75f, 0.58f, 0.32f},
};

}  // namespace

// The constructor starts from the same reset values as raz.
t_BoatGenOD::t_BoatGenOD() : t_PriseCotesOD("Boat") {
    ResetBoatValues();
}

// Maps a spreader number to its named field, so loops can address the six fields by number; k = 3
// gives f_Spreader3height, and k must be 1 to 6.
float& t_BoatGenOD::SpreaderHeight(int k) {
    float* const heights[] = {&f_Spreader1height, &f_Spreader2height, &f_Spreader3height,
                              &f_Spreader4height, &f_Spreader5height, &f_Spreader6height};
    return *heights[k - 1];
}

float& t_BoatGenOD::SpreaderLength(int k) {
    float* const lengths[] = {&f_Spreader1Length, &f_Spreader2Length, &f_Spreader3Length,
                              &f_Spreader4Length, &f_Spreader5Length, &f_Spreader6Length};
    return *lengths[k - 1];
}

void t_BoatGenOD::ResetBoatValues() {
    for (std::string* text : {&f_customerName,
                              &f_customerAddress1,
                              &f_customerAddress2,
                              &f_customerAddress3,
                              &f_customerCity,
                              &f_customerZipCode,
                              &f_customerState,
                              &f_customerCountry,
                              &f_customerEmail,
                              &f_customerPhone,
                              &f_AgentName,
                              &f_OrderRef,
                              &f_OrderState,
                              &f_OrderComment,
                              &f_nomBateau,
                              &f_BoatNumber,
                              &f_type,
                              &f_VorlaqModelFilename,
                              &f_greement,
                              &f_mast_MastStiffness,
                              &f_mast_MastMounting,
                              &f_mast_MastBend,
                              &f_mast_MastStep,
                              &f_mast_TypeBdf,
                              &f_bastaques,
                              &f_guignol,
                              &f_etai_Description,
                              &f_jauge,
                              &f_COMMENT})
        text->clear();
    // The delivery date starts at today's local date.
    f_RequiredDeliveryDate = Today();
    for (float* zero : {&f_mast_CintreMaxUnloadedMast,
                        &f_mast_CintreMaxPosUnloadedMast,
                        &f_mast_CintreMaxLoadedMast,
                        &f_mast_CintreMaxPosLoadedMast,
                        &f_ChainPlatesDistance,
                        &f_ChainPlatesPosVsBackMast,
                        &f_etai_CintreMax,
                        &f_etai_CintreMaxPos,
                        &f_I,
                        &f_J,
                        &f_P,
                        &f_E,
                        &f_LP,
                        &f_I1,
                        &f_J1,
                        &f_LP1,
                        &f_I2,
                        &f_J2,
                        &f_BASRoof,
                        &f_MastRakeDegre,
                        &f_MastWidth,
                        &f_MastThickness,
                        &f_MainMaxLuffToTopMast,
                        &f_TackToBackStay,
                        &f_CraneLength,
                        &f_WaterlineToDeckAtMastPos,
                        &f_WaterlineToDeckAtForestayPos,
                        &f_WaterlineToDeckAtInnerstayPos,
                        &f_WaterlineToDeckAtBowspritPos,
                        &f_WaterlineToDeckAtStern,
                        &f_RoofToDeckAtMastPos,
                        &f_HullLengthOverAll,
                        &f_HullMaxBeam,
                        &f_HullCataFrontBeamHeight,
                        &f_HullCataSeagullStrikerHeight})
        *zero = 0.0f;
    // These six fields start at the -1,000,000 value that the header gives as not given.
    for (float* notGiven :
         {&f_ChainPlatesDistanceD1, &f_ChainPlatesPosVsBackMastD1, &f_BSContactMesPtPosOnMast,
          &f_RoofFrontToMastFront, &f_RoofBackToMastBack, &f_RoofMaxWidth})
        *notGiven = -1000000.0f;
    f_HullForestayToBow = -100.0f;
    f_mast_NbBdf = 0;
    f_HullType = -1;
    f_ISBOATMEASUREMENT = 1;
    f_ModeIJPE = -1;
    // Only the references are cleared; the referenced sheets are not owned and are left as they
    // are.
    f_PriseCoteGvRef = nullptr;
    f_PriseCoteGeRef = nullptr;
}

// The rig fraction comes from the rig text: "Fractional 7/8" gives 0.875, so I = 14 and P = 12
// make the roof height 14 / 0.875 - 12 = 4; text with no numeric run keeps the fraction at 1.
void t_BoatGenOD::InitValuesFromIJPE() {
    float a = 1.0f;
    const std::string_view run = NumericRun(f_greement);
    if (!run.empty()) {
        a = evaluer_expression(run);
        if (!(a >= 0.1f)) a = 1.0f;  // also a fraction that is not a number
    }
    f_BASRoof = f_I / a - f_P;
    if (f_BASRoof < 0.0f) f_BASRoof = 0.0f;
    // The chain plates are estimated only with spreaders: P = 12 gives a distance of 2.28 and an
    // offset of 0.24.
    if (f_mast_NbBdf > 0) {
        f_ChainPlatesDistance = 0.19f * f_P;
        f_ChainPlatesPosVsBackMast = 0.02f * f_P;
    } else {
        f_ChainPlatesDistance = 0.0f;
        f_ChainPlatesPosVsBackMast = 0.0f;
    }
    f_mast_TypeBdf = "Swept";
    f_bastaques = "0";
    f_guignol = "0";
    f_MastRakeDegre = 1.0f;
    // With P = 12 the mast section becomes 0.18 wide and 0.12 thick.
    f_MastWidth = 0.015f * f_P;
    f_MastThickness = f_MastWidth * 2.0f / 3.0f;
    // This call must follow the chain-plate estimate, because the spreader lengths are derived
    // from that distance; forcing it replaces every spreader value.
    EvaluateSpreaderHeightAndLength(true);
    f_mast_CintreMaxUnloadedMast = f_mast_CintreMaxPosUnloadedMast = 0.0f;
    f_mast_CintreMaxLoadedMast = f_mast_CintreMaxPosLoadedMast = 0.0f;
    f_mast_MastStiffness.clear();
    f_mast_MastMounting.clear();
    f_mast_MastBend.clear();
    f_mast_MastStep.clear();
    for (float* zero :
         {&f_etai_CintreMax, &f_etai_CintreMaxPos, &f_MainMaxLuffToTopMast, &f_TackToBackStay, &f_CraneLength,
          &f_HullLengthOverAll, &f_HullMaxBeam, &f_HullCataFrontBeamHeight, &f_HullCataSeagullStrikerHeight})
        *zero = 0.0f;
    f_HullForestayToBow = -100.0f;
}

// A spreader count outside 0 to 6 leaves every spreader field untouched.
void t_BoatGenOD::EvaluateSpreaderHeightAndLength(bool p_forced) {
    const int n = f_mast_NbBdf;
    if (n < 0 || n > 6) return;
    for (int k = 1; k <= 6; ++k) {
        float& height = SpreaderHeight(k);
        float& length = SpreaderLength(k);
        // Spreaders above the count are zeroed; with a count of 0 all six are, and the coefficient
        // table is never read.
        if (k > n) {
            height = length = 0.0f;
            continue;
        }
        if (p_forced || height < 0.1f) height = f_I * static_cast<float>(k) / static_cast<float>(n + 1);
        // Length is half the chain-plate distance times the table coefficient times 0.95: a
        // distance of 2.28 with 2 spreaders gives 1.14 × 1.01 × 0.95 ≈ 1.09 for the first.
        if (p_forced || length < 0.1f)
            length = f_ChainPlatesDistance / 2.0f * kSpreaderCoefficients[n - 1][k - 1] * 0.95f;
    }
}

float t_BoatGenOD::MainsailP() const {
    const t_GvQuendalOD* mainsail = f_PriseCoteGvRef.get();
    if (mainsail != nullptr && mainsail->f_B_MAXLUFF > 0.001f) return mainsail->f_B_MAXLUFF;
    return f_P;
}

// A measured bend is the mean of the unloaded and loaded maxima over the mast height P + roof +
// luff-to-top: 0.1 and 0.2 over a height of 15 give 0.01.
float t_BoatGenOD::EvaluatedMastBend() const {
    if (f_mast_MastBend == "Measured") {
        const float P = MainsailP();
        const float H = P + f_BASRoof + f_MainMaxLuffToTopMast;
        // A height or P of 0.1 or less gives 0 rather than a ratio from an unset rig.
        if (H > 0.1f && P > 0.1f)
            return (f_mast_CintreMaxUnloadedMast + f_mast_CintreMaxLoadedMast) / 2.0f / H;
        return 0.0f;
    }
    // The named bend types give fixed fractions, and any other text gives 0.
    if (f_mast_MastBend == "Straight") return 0.002f;
    if (f_mast_MastBend == "Medium") return 0.007f;
    if (f_mast_MastBend == "Bent") return 0.014f;
    return 0.0f;
}

// A measured position is the mean of both positions only when both exceed 0.1, else 0.5; the named
// types give 0.55, and other text gives 0.
float t_BoatGenOD::EvaluatedMastBendPos() const {
    if (f_mast_MastBend == "Measured") {
        if (f_mast_CintreMaxPosUnloadedMast > 0.1f && f_mast_CintreMaxPosLoadedMast > 0.1f)
            return (f_mast_CintreMaxPosUnloadedMast + f_mast_CintreMaxPosLoadedMast) / 2.0f;
        return 0.5f;
    }
    if (f_mast_MastBend == "Straight" || f_mast_MastBend == "Medium" || f_mast_MastBend == "Bent")
        return 0.55f;
    return 0.0f;
}

// The list is cleared, so the comment line is its only entry.
void t_BoatGenOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    p_dest.clear();
    p_dest.push_back("Commentaire : " + f_COMMENT);
}

void t_BoatGenOD::AjouteAuCommentaire(const std::vector<std::string>& p_lines) {
    tv::AppendCommentLines(f_COMMENT, p_lines);
}
