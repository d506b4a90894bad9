// The boat sheet's stored values: XML keys, spreadsheet variables, the copy
// and the comparison, and the fill from a measurement-app project.

#include <cmath>
#include <numbers>
#include <span>

#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "orders/app_projects.h"
#include "orders/boat_sheet.h"
#include "orders/sheet_keys.h"

namespace {

using B = t_BoatGenOD;
// Shorthand for the key makers, so each table row below reads as one call that names the stored
// key and the field it maps to; the letter picks how the value is read and written.
constexpr auto R = &tv::RealKey<B>;
constexpr auto I = &tv::IntegerKey<B>;
constexpr auto T = &tv::TextKey<B>;

// The node's boat keys, written first, in this order.
const tv::SheetKey<B> kBoatKeys[] = {
    I("ISBOATMEASUREMENT", &B::f_ISBOATMEASUREMENT),
    T("COMMENT", &B::f_COMMENT),
    T("NOMBATEAU", &B::f_nomBateau),
    T("BOATNUMBER", &B::f_BoatNumber),
    T("TYPEBATEAU", &B::f_type),
    T("GREEMENT", &B::f_greement),
    R("MASTCINTREMAXUNLOADEDMAST", &B::f_mast_CintreMaxUnloadedMast),
    R("MASTCINTREMAXPOSUNLOADEDMAST", &B::f_mast_CintreMaxPosUnloadedMast),
    R("MASTCINTREMAXLOADEDMAST", &B::f_mast_CintreMaxLoadedMast),
    R("MASTCINTREMAXPOSLOADEDMAST", &B::f_mast_CintreMaxPosLoadedMast),
    T("MASTSTIFFNESS", &B::f_mast_MastStiffness),
    T("MASTMOUNTING", &B::f_mast_MastMounting),
    T("MASTBEND", &B::f_mast_MastBend),
    T("MASTSTEP", &B::f_mast_MastStep),
    I("MASTNBBDF", &B::f_mast_NbBdf),
    T("MASTTYPEBDF", &B::f_mast_TypeBdf),
    R("CHAINPLATESDISTANCE", &B::f_ChainPlatesDistance),
    R("CHAINPLATESPOSVSBACKMAST", &B::f_ChainPlatesPosVsBackMast),
    R("CHAINPLATESDISTANCED1", &B::f_ChainPlatesDistanceD1),
    R("CHAINPLATESPOSVSBACKMASTD1", &B::f_ChainPlatesPosVsBackMastD1),
    T("BASTAQUES", &B::f_bastaques),
    T("GUIGNOL", &B::f_guignol),
    R("ETAICINTREMAX", &B::f_etai_CintreMax),
    R("ETAICINTREMAXPOS", &B::f_etai_CintreMaxPos),
    T("ETAIDESCRIPTION", &B::f_etai_Description),
    T("JAUGE", &B::f_jauge),
    R("I", &B::f_I),
    R("J", &B::f_J),
    R("P", &B::f_P),
    R("E", &B::f_E),
    R("LP", &B::f_LP),
    R("I1", &B::f_I1),
    R("J1", &B::f_J1),
    R("LP1", &B::f_LP1),
    R("I2", &B::f_I2),
    R("J2", &B::f_J2),
    R("BASROOF", &B::f_BASRoof),
    R("MASTRAKE", &B::f_MastRakeDegre),
    R("MASTWIDTH", &B::f_MastWidth),
    R("MastThickness", &B::f_MastThickness),
    R("Spreader1height", &B::f_Spreader1height),
    R("Spreader2height", &B::f_Spreader2height),
    R("Spreader3height", &B::f_Spreader3height),
    R("Spreader4height", &B::f_Spreader4height),
    R("Spreader5height", &B::f_Spreader5height),
    R("Spreader6height", &B::f_Spreader6height),
    R("Spreader1Length", &B::f_Spreader1Length),
    R("Spreader2Length", &B::f_Spreader2Length),
    R("Spreader3Length", &B::f_Spreader3Length),
    R("Spreader4Length", &B::f_Spreader4Length),
    R("Spreader5Length", &B::f_Spreader5Length),
    R("Spreader6Length", &B::f_Spreader6Length),
};

// The deck and hull heights and sizes: written after the boat keys, and
// spreadsheet variables under the same names.
const tv::SheetKey<B> kDeckAndHullKeys[] = {
    R("WaterlineToDeckAtMastPos", &B::f_WaterlineToDeckAtMastPos),
    R("WaterlineToDeckAtForestayPos", &B::f_WaterlineToDeckAtForestayPos),
    R("WaterlineToDeckAtInnerstayPos", &B::f_WaterlineToDeckAtInnerstayPos),
    R("WaterlineToDeckAtBowspritPos", &B::f_WaterlineToDeckAtBowspritPos),
    R("WaterlineToDeckAtStern", &B::f_WaterlineToDeckAtStern),
    R("RoofToDeckAtMastPos", &B::f_RoofToDeckAtMastPos),
    R("RoofFrontToMastFront", &B::f_RoofFrontToMastFront),
    R("RoofBackToMastBack", &B::f_RoofBackToMastBack),
    R("RoofMaxWidth", &B::f_RoofMaxWidth),
    I("HullType", &B::f_HullType),
    R("HullLengthOverAll", &B::f_HullLengthOverAll),
    R("HullMaxBeam", &B::f_HullMaxBeam),
    R("HullForestayToBow", &B::f_HullForestayToBow),
};

// ModeIJPE alone: in the node it sits between the deck and hull keys and the customer texts, while
// the spreadsheet lists it among kExcelLastKeys instead.
const tv::SheetKey<B> kModeKeys[] = {
    I("ModeIJPE", &B::f_ModeIJPE),
};

// The customer and order texts: written next (just before
// "RequiredDeliveryDate"), and the spreadsheet's first variables under the
// same names. A measurement-app project carries none of them.
const tv::SheetKey<B> kCustomerKeys[] = {
    T("CustomerName", &B::f_customerName),
    T("CustomerAddress1", &B::f_customerAddress1),
    T("CustomerAddress2", &B::f_customerAddress2),
    T("CustomerAddress3", &B::f_customerAddress3),
    T("CustomerCity", &B::f_customerCity),
    T("CustomerZipCode", &B::f_customerZipCode),
    T("CustomerState", &B::f_customerState),
    T("CustomerCountry", &B::f_customerCountry),
    T("CustomerEmail", &B::f_customerEmail),
    T("CustomerPhone", &B::f_customerPhone),
    T("AgentName", &B::f_AgentName),
    T("OrderRef", &B::f_OrderRef),
    T("OrderState", &B::f_OrderState),
    T("OrderComment", &B::f_OrderComment),
};

// The node's keys after "RequiredDeliveryDate".
const tv::SheetKey<B> kKeysAfterDate[] = {
    R("PMarkToTopMast", &B::f_MainMaxLuffToTopMast),
    R("TackToBackStay", &B::f_TackToBackStay),
    R("CraneLength", &B::f_CraneLength),
    R("BSContactMesPtPosOnMast", &B::f_BSContactMesPtPosOnMast),
    R("HullCataFrontBeamHeight", &B::f_HullCataFrontBeamHeight),
    R("HullCataSeagullStrikerHeight", &B::f_HullCataSeagullStrikerHeight),
};

// Spreadsheet variables of their own names, before and after the deck and
// hull ones.
const tv::SheetKey<B> kExcelRigKeys[] = {
    T("BoatName", &B::f_nomBateau),
    T("BoatType", &B::f_type),
    T("RigType", &B::f_greement),
    T("MeasurementRules", &B::f_jauge),
    R("MastBendUnloadedMaxValue", &B::f_mast_CintreMaxUnloadedMast),
    R("MastBendUnloadedMaxPosition", &B::f_mast_CintreMaxPosUnloadedMast),
    R("MastBendLoadedMaxValue", &B::f_mast_CintreMaxLoadedMast),
    R("MastBendLoadedMaxPosition", &B::f_mast_CintreMaxPosLoadedMast),
    T("MastStiffness", &B::f_mast_MastStiffness),
    T("MastMounting", &B::f_mast_MastMounting),
    T("MastBend", &B::f_mast_MastBend),
    I("SpreadersNumber", &B::f_mast_NbBdf),
    T("SpreadersType", &B::f_mast_TypeBdf),
    R("ChainPlatesDistance", &B::f_ChainPlatesDistance),
    R("ChainPlatesPosVsBackMast", &B::f_ChainPlatesPosVsBackMast),
    R("ChainPlatesDistanceD1", &B::f_ChainPlatesDistanceD1),
    R("ChainPlatesPosVsBackMastD1", &B::f_ChainPlatesPosVsBackMastD1),
    T("Runner", &B::f_bastaques),
    T("JumperStay", &B::f_guignol),
    R("BoatMeasurement_I", &B::f_I),
    R("BoatMeasurement_J", &B::f_J),
    R("BoatMeasurement_P", &B::f_P),
    R("BoatMeasurement_E", &B::f_E),
    R("BoatMeasurement_I1", &B::f_I1),
    R("BoatMeasurement_J1", &B::f_J1),
    R("BoatMeasurement_I2", &B::f_I2),
    R("BoatMeasurement_J2", &B::f_J2),
    R("BoatMeasurement_BASROOF", &B::f_BASRoof),
    R("BoatMeasurement_MastRake", &B::f_MastRakeDegre),
    R("BoatMeasurement_MastSection", &B::f_MastWidth),
    R("BoatMeasurement_MastThickness", &B::f_MastThickness),
    R("Spreader1_Height", &B::f_Spreader1height),
    R("Spreader2_Height", &B::f_Spreader2height),
    R("Spreader3_Height", &B::f_Spreader3height),
    R("Spreader4_Height", &B::f_Spreader4height),
    R("Spreader5_Height", &B::f_Spreader5height),
    R("Spreader6_Height", &B::f_Spreader6height),
    R("Spreader1_Length", &B::f_Spreader1Length),
    R("Spreader2_Length", &B::f_Spreader2Length),
    R("Spreader3_Length", &B::f_Spreader3Length),
    R("Spreader4_Length", &B::f_Spreader4Length),
    R("Spreader5_Length", &B::f_Spreader5Length),
    R("Spreader6_Length", &B::f_Spreader6Length),
};

// The spreadsheet-only tail of the list. Two names differ from the node's: f_COMMENT is given as
// "Comment" and f_BSContactMesPtPosOnMast as "BackStayContactMeasurementPtPosOnMast".
const tv::SheetKey<B> kExcelLastKeys[] = {
    R("HullCataFrontBeamHeight", &B::f_HullCataFrontBeamHeight),
    R("HullCataSeagullStrikerHeight", &B::f_HullCataSeagullStrikerHeight),
    T("Comment", &B::f_COMMENT),
    I("ModeIJPE", &B::f_ModeIJPE),
    R("PMarkToTopMast", &B::f_MainMaxLuffToTopMast),
    R("TackToBackStay", &B::f_TackToBackStay),
    R("CraneLength", &B::f_CraneLength),
    R("BackStayContactMeasurementPtPosOnMast", &B::f_BSContactMesPtPosOnMast),
};

using KeyTable = std::span<const tv::SheetKey<B>>;

// The node's tables before "RequiredDeliveryDate", in the order written.
const KeyTable kNodeTablesBeforeDate[] = {kBoatKeys, kDeckAndHullKeys, kModeKeys, kCustomerKeys};

// The spreadsheet variables: the customer texts (positions 0 to 13),
// "RequiredDeliveryDate" (14), these tables (15 to 78), and "BoatNumber"
// (79) given apart as Unicode text.
const KeyTable kExcelTablesAfterDate[] = {kExcelRigKeys, kDeckAndHullKeys, kExcelLastKeys};

// Positions fixed by the layout described above; GetExcelVarsPriseCotesValue branches on them.
constexpr int kDateExcelIndex = 14;
constexpr int kBoatNumberExcelIndex = 79;
// These checks stop the build if a key is added to or removed from a spreadsheet table without
// moving the two positions: 14 customer texts, then 1 + 43 + 13 + 8 more entries, gives 79.
static_assert(std::size(kCustomerKeys) == kDateExcelIndex);
static_assert(kDateExcelIndex + 1 + std::size(kExcelRigKeys) + std::size(kDeckAndHullKeys) +
                  std::size(kExcelLastKeys) ==
              kBoatNumberExcelIndex);

// The key at a position counted through the tables; null past their end.
const tv::SheetKey<B>* KeyAt(std::span<const KeyTable> p_tables, std::size_t p_index) {
    // Walks the tables in turn, subtracting each table's size until the index falls inside one.
    // Example: index 50 skips the 43 rig keys and lands on entry 7 of the deck and hull keys,
    // RoofBackToMastBack.
    for (const KeyTable table : p_tables) {
        if (p_index < table.size()) return &table[p_index];
        p_index -= table.size();
    }
    // Reached only when the index is at least the sum of all table sizes; callers dereference the
    // result, so they must keep the index below that sum.
    return nullptr;
}

}  // namespace

// Writes the tables in the order of kNodeTablesBeforeDate, then the delivery date as text, then
// kKeysAfterDate, which gives the node its fixed layout. The date has no table entry because it
// goes through date_vers_texte rather than being a number or plain text.
void t_BoatGenOD::SaveToNodeXML(pugi::xml_node p_Node) const {
    tv::ClearSheetNode(p_Node);
    for (const KeyTable table : kNodeTablesBeforeDate) tv::WriteSheetKeys<B>(p_Node, *this, table);
    tv::AddSheetInfo(p_Node, "RequiredDeliveryDate", date_vers_texte(f_RequiredDeliveryDate));
    tv::WriteSheetKeys<B>(p_Node, *this, kKeysAfterDate);
}

// Keys are matched by name, so their order in the node does not matter. A name that no table knows
// is ignored, and a field whose key is absent keeps the value it held before the call.
void t_BoatGenOD::LoadFromNodeXML(pugi::xml_node p_Node) {
    // Held only for the chain-plate derivation below; it is not a field of the sheet.
    float spreaderAngleDeg = 0.0f;
    tv::ForEachSheetInfo(p_Node, [&](std::string_view name, std::string_view data) {
        // A "BAS" key also fills f_BASRoof, and a malformed number there reads as zero. It is
        // tested before the tables, so it never reaches them.
        if (name == "BAS") {
            tv::ReadSheetReal(data, tv::MalformedNumber::ReadsZero, f_BASRoof);
        } else if (name == "RequiredDeliveryDate") {
            // If texte_vers_date throws EConvertError, the field keeps its prior value.
            try {
                f_RequiredDeliveryDate = texte_vers_date(data);
            } catch (const EConvertError&) {
                // Kept: a bad date must not cost the rest of the sheet.
            }
        } else if (name == "MASTBDFANGLE") {
            tv::ReadSheetReal(data, tv::MalformedNumber::ReadsZero, spreaderAngleDeg);
        } else {
            // The lambda returns as soon as a table claims the name, so kKeysAfterDate is tried
            // only when none of the earlier tables did.
            for (const KeyTable table : kNodeTablesBeforeDate)
                if (tv::ReadSheetKey<B>(*this, table, name, data)) return;
            tv::ReadSheetKey<B>(*this, kKeysAfterDate, name, data);
        }
    });
    // Older nodes gave the spreader sweep angle instead of the chain plates.
    if (f_ChainPlatesDistance < 0.001f && spreaderAngleDeg > 0.0f && f_mast_NbBdf > 0 &&
        f_Spreader1Length > 0.0f) {
        // This runs only when no chain-plate distance was read (under 0.001), the angle is
        // positive and there is at least one spreader of positive length. It comes after the loop,
        // so the mast width and spreader values are known whatever order the keys came in.
        // Example: 60 degrees, spreader length 1.0 and mast width 0.1 give a distance of cos 60 ×
        // 2 × 1.0 = 1.0 and a position of sin 60 × 1.0 − 0.05 ≈ 0.816.
        const double angle = spreaderAngleDeg * std::numbers::pi / 180.0;
        f_ChainPlatesDistance = static_cast<float>(std::cos(angle) * 2.0 * f_Spreader1Length);
        f_ChainPlatesPosVsBackMast =
            static_cast<float>(std::sin(angle) * f_Spreader1Length - f_MastWidth / 2.0);
    }
}

void t_BoatGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    // The base part is copied first, whatever the source's type.
    t_PriseCotesOD::TransfererFrom(p_source);
    // Only a boat sheet source has the fields below; a source of any other type, or a transfer
    // onto itself, stops after the base copy.
    const auto* src = dynamic_cast<const t_BoatGenOD*>(&p_source);
    if (src == nullptr || src == this) return;
    for (const KeyTable table : kNodeTablesBeforeDate) tv::CopySheetKeys<B>(*this, *src, table);
    tv::CopySheetKeys<B>(*this, *src, kKeysAfterDate);
    // These four have no key-table entry, so they are copied one by one.
    f_RequiredDeliveryDate = src->f_RequiredDeliveryDate;
    f_VorlaqModelFilename = src->f_VorlaqModelFilename;
    f_PriseCoteGvRef = src->f_PriseCoteGvRef;
    f_PriseCoteGeRef = src->f_PriseCoteGeRef;
}

// Compares the boat, deck and hull, mode and after-date tables; the two names passed with
// kBoatKeys are left out of that comparison. The delivery date, model filename and references are
// not compared at all.
bool t_BoatGenOD::isIdentique(const t_BoatGenOD& p_PCBoat) const {
    // The customer texts are not the boat's: two sheets of one boat compare
    // the same whoever ordered them.
    return tv::SameSheetKeys<B>(*this, p_PCBoat, kBoatKeys, {"ISBOATMEASUREMENT", "MASTSTEP"}) &&
           tv::SameSheetKeys<B>(*this, p_PCBoat, kDeckAndHullKeys) &&
           tv::SameSheetKeys<B>(*this, p_PCBoat, kModeKeys) &&
           tv::SameSheetKeys<B>(*this, p_PCBoat, kKeysAfterDate);
}

// Appends without clearing the list. The order here defines the positions that
// GetExcelVarsPriseCotesValue answers: 14 customer texts, the date at 14, 64 table keys at 15 to
// 78 and BoatNumber at 79, 80 names in all.
void t_BoatGenOD::FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const {
    for (const auto& k : kCustomerKeys) p_stringList.emplace_back(k.name);
    p_stringList.emplace_back("RequiredDeliveryDate");
    for (const KeyTable table : kExcelTablesAfterDate)
        for (const auto& k : table) p_stringList.emplace_back(k.name);
    p_stringList.emplace_back("BoatNumber");
}

tv::SheetValue t_BoatGenOD::GetExcelVarsPriseCotesValue(int p_indexVar) const {
    // Negative positions and any position past 79 give empty text.
    if (p_indexVar < 0) return tv::AnsiText{};
    if (p_indexVar < kDateExcelIndex) return tv::SheetKeyValue(*this, kCustomerKeys[p_indexVar]);
    if (p_indexVar == kDateExcelIndex) return tv::AnsiText{date_vers_texte(f_RequiredDeliveryDate)};
    // Position 15 maps to table index 0; for example, 20 gives index 5,
    // MastBendUnloadedMaxPosition. The static_assert keeps every index below 79 inside the tables,
    // so KeyAt never returns null here.
    if (p_indexVar < kBoatNumberExcelIndex)
        return tv::SheetKeyValue(
            *this, *KeyAt(kExcelTablesAfterDate, static_cast<std::size_t>(p_indexVar - kDateExcelIndex - 1)));
    if (p_indexVar == kBoatNumberExcelIndex) return tv::UnicodeText{f_BoatNumber};
    return tv::AnsiText{};
}

// Fills the boat from the app project's answers to the "Boat" form, after the base part has been
// filled. All lookups share one result code, which each call overwrites, so every helper reads it
// straight after its own lookup.
void t_BoatGenOD::FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                                     const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    // It is not read from the project; clearing it means no earlier value remains.
    f_BoatNumber.clear();
    const t_AppReponseList& answers = p_AppProject.f_AppReponseList;
    int code = 0;
    // A failed lookup empties the text field rather than keeping what it held.
    const auto text = [&](const char* question, std::string& field) {
        field = answers.FindReponseAsText("Boat", question, code, p_AppForm, p_AppForm2);
        if (code != 0) field.clear();
    };
    // Reports whether the answer was found; what the field holds after a failure is up to
    // FillWithReponseAsFloat.
    const auto real = [&](const char* question, float& field) {
        answers.FillWithReponseAsFloat("Boat", question, code, p_AppForm, p_AppForm2, field);
        return code == 0;
    };
    // The boat's answer, else the mainsail form's (any form).
    const auto realOrMainsail = [&](const char* question, const char* mainsailQuestion, float& field) {
        // The mainsail question is asked only when the boat answer failed, and the result tells
        // whether either lookup succeeded.
        if (real(question, field)) return true;
        answers.FillWithReponseAsFloat("Mainsail", mainsailQuestion, code, nullptr, nullptr, field);
        return code == 0;
    };

    text("Boat_Comments", f_COMMENT);
    // Name and type come from the project itself, not from form answers.
    f_nomBateau = p_AppProject.f_boatName;
    f_type = p_AppProject.f_boatType;
    text("Boat_RigType", f_greement);
    for (const auto& [question, field] :
         {std::pair{"Boat_I", &f_I}, std::pair{"Boat_J", &f_J}, std::pair{"Boat_P", &f_P},
          std::pair{"Boat_E", &f_E}, std::pair{"Boat_I1", &f_I1}, std::pair{"Boat_J1", &f_J1},
          std::pair{"Boat_I2", &f_I2}, std::pair{"Boat_J2", &f_J2}})
        real(question, *field);
    realOrMainsail("Boat_MastBendUnloaded", "Mainsail_MastBendUnloaded", f_mast_CintreMaxUnloadedMast);
    realOrMainsail("Boat_MastBendPosUnloaded", "Mainsail_MastBendPosUnloaded",
                   f_mast_CintreMaxPosUnloadedMast);
    // Whether a loaded bend was found, from either form, decides the bend text: "Measured" when it
    // was, empty otherwise.
    const bool loadedBend =
        realOrMainsail("Boat_MastBendLoaded", "Mainsail_MastBendLoaded", f_mast_CintreMaxLoadedMast);
    realOrMainsail("Boat_MastBendPosLoaded", "Mainsail_MastBendPosLoaded", f_mast_CintreMaxPosLoadedMast);
    f_mast_MastBend = loadedBend ? "Measured" : "";
    realOrMainsail("Boat_MaxLuffToTopMast", "Mainsail_MaxLuffToTopMast", f_MainMaxLuffToTopMast);
    realOrMainsail("Boat_TackToBackstay", "Mainsail_TackToBackstay", f_TackToBackStay);
    realOrMainsail("Boat_CraneLength", "Mainsail_CraneLength", f_CraneLength);
    for (const auto& [question, field] :
         {std::pair{"Boat_WaterlineToDeckAtMastPos", &f_WaterlineToDeckAtMastPos},
          std::pair{"Boat_WaterlineToDeckAtForestayPos", &f_WaterlineToDeckAtForestayPos},
          std::pair{"Boat_WaterlineToDeckAtInnerstayPos", &f_WaterlineToDeckAtInnerstayPos},
          std::pair{"Boat_WaterlineToDeckAtBowspritPos", &f_WaterlineToDeckAtBowspritPos},
          std::pair{"Boat_WaterlineToDeckAtStern", &f_WaterlineToDeckAtStern},
          std::pair{"Boat_BASRoof", &f_BASRoof}})
        real(question, *field);
    // The rake is answered as the masthead's horizontal offset over P'.
    const float P = MainsailP();
    // A P' near zero would make the division meaningless, so the rake is then set to 0. Otherwise
    // the ratio is taken as radians; for example, an offset of 0.5 over a P' of 10 gives 0.05
    // radians, about 2.86 degrees. A failed lookup skips the conversion.
    if (std::fabs(P) > 0.001f) {
        if (real("Boat_MastRakeEvaluationDist", f_MastRakeDegre))
            f_MastRakeDegre = static_cast<float>(f_MastRakeDegre / P / std::numbers::pi * 180.0);
    } else {
        f_MastRakeDegre = 0.0f;
    }
    for (const auto& [question, field] :
         {std::pair{"Boat_MastWidth", &f_MastWidth}, std::pair{"Boat_MastThickness", &f_MastThickness},
          std::pair{"Boat_RoofToDeckAtMastPos", &f_RoofToDeckAtMastPos},
          std::pair{"Boat_RoofFrontToMastFront", &f_RoofFrontToMastFront},
          std::pair{"Boat_RoofBackToMastBack", &f_RoofBackToMastBack},
          std::pair{"Boat_RoofMaxWidth", &f_RoofMaxWidth},
          std::pair{"Boat_HullLengthOverAll", &f_HullLengthOverAll},
          std::pair{"Boat_HullMaxBeam", &f_HullMaxBeam},
          std::pair{"Boat_HullForestayToBow", &f_HullForestayToBow}})
        real(question, *field);
    // The spreader count is read as an integer, and its result code is not checked.
    answers.FillWithReponseAsInt("Boat", "Boat_MastSpreaderNb", code, p_AppForm, p_AppForm2, f_mast_NbBdf);
    text("Boat_MastSpreaderType", f_mast_TypeBdf);
    for (const auto& [question, field] :
         {std::pair{"Boat_ChainPlatesDistance", &f_ChainPlatesDistance},
          std::pair{"Boat_ChainPlatesPosVsBackMast", &f_ChainPlatesPosVsBackMast},
          std::pair{"Boat_ChainPlatesDistanceD1", &f_ChainPlatesDistanceD1},
          std::pair{"Boat_ChainPlatesPosVsBackMastD1", &f_ChainPlatesPosVsBackMastD1}})
        real(question, *field);
    // Any case of "true" gives "1"; any other answer, including a missing one (which text
    // empties), gives "0".
    const auto flag = [&](const char* question, std::string& field) {
        std::string answer;
        text(question, answer);
        field = tv::SameTextIgnoringCase(answer, "true") ? "1" : "0";
    };
    flag("Boat_Runner", f_bastaques);
    flag("Boat_JumperStay", f_guignol);
    real("Boat_HullCataFrontBeamHeight", f_HullCataFrontBeamHeight);
    real("Boat_HullCataSeagullStrikerHeight", f_HullCataSeagullStrikerHeight);

    // Fields that the app does not fill get fixed values: the sheet is marked as a boat
    // measurement, ModeIJPE is set to -1, and the texts and reals below are emptied or zeroed, so
    // nothing from an earlier fill survives.
    f_ISBOATMEASUREMENT = 1;
    f_ModeIJPE = -1;
    // Only text keys are cleared; every key in kCustomerKeys is text, so all fourteen are emptied.
    for (const auto& k : kCustomerKeys)
        if (k.kind == tv::SheetKeyKind::Text) (this->*k.text).clear();
    for (std::string* empty :
         {&f_mast_MastStiffness, &f_mast_MastMounting, &f_mast_MastStep, &f_etai_Description, &f_jauge})
        empty->clear();
    for (float* zero : {&f_LP, &f_LP1, &f_etai_CintreMax, &f_etai_CintreMaxPos}) *zero = 0.0f;
    // Both the height and the length of spreaders 1 to 6 are assigned zero through SpreaderHeight
    // and SpreaderLength.
    for (int k = 1; k <= 6; ++k) SpreaderHeight(k) = SpreaderLength(k) = 0.0f;
    f_HullType = 0;
}
