// The mainsail sheet's stored values: XML keys, spreadsheet variables,
// description lines, edges, validation and the measurement-app fill.

#include <cmath>
#include <numbers>

#include "foundation/number_text.h"
#include "orders/app_projects.h"
#include "orders/mainsail_sheet.h"
#include "orders/sheet_xml.h"

namespace {

// Real keys of the node, in the order written.
struct RealKey {
    const char* key;
    float t_GvQuendalOD::*field;
};

constexpr RealKey kRealKeys[] = {
    {"B_P", &t_GvQuendalOD::f_B_MAXLUFF},
    {"B_E", &t_GvQuendalOD::f_B_MAXFOOT},
    {"B_MAXLEECH", &t_GvQuendalOD::f_B_MAXLEECH},
    {"B_BOOMANGLE", &t_GvQuendalOD::f_B_BOOMANGLE},
    {nullptr, nullptr},  // B_MeasurementMethod (integer) goes here
    {"B_CLEWMARGIN", &t_GvQuendalOD::f_B_CLEWMARGIN},
    {"B_HEADMARGIN", &t_GvQuendalOD::f_B_HEADMARGIN},
    {"B_SLIDESOFFSET", &t_GvQuendalOD::f_B_SLIDESOFFSET},
    {"B_CRANE", &t_GvQuendalOD::f_B_CRANE},
    {"B_TACKBACKSTAY", &t_GvQuendalOD::f_B_TACKBACKSTAY},
    {"B_DISTPTOTOPMAST", &t_GvQuendalOD::f_B_MAXLUFFTOTOPMAST},
    {"B_HEAD", &t_GvQuendalOD::f_B_HEAD},
    {"B_SHEETINGANGLE", &t_GvQuendalOD::f_B_SHEETINGANGLE},
    {"S_LUFF", &t_GvQuendalOD::f_S_LUFF},
    {"S_LEECH", &t_GvQuendalOD::f_S_LEECH},
    {"S_FOOT", &t_GvQuendalOD::f_S_FOOT},
    {"S_HEAD", &t_GvQuendalOD::f_S_HEAD},
    {"S_LEECHROACHCAMBER", &t_GvQuendalOD::f_BS_LEECHROACHCAMBER},
    {"S_LEECHROACHCAMBERPOS", &t_GvQuendalOD::f_BS_LEECHROACHCAMBERPOS},
    {"M_88", &t_GvQuendalOD::f_M_88},
    {"M_78", &t_GvQuendalOD::f_M_78},
    {"M_34", &t_GvQuendalOD::f_M_34},
    {"M_12", &t_GvQuendalOD::f_M_12},
    {"M_14", &t_GvQuendalOD::f_M_14},
    {"M_P", &t_GvQuendalOD::f_M_P},
    {"M_E", &t_GvQuendalOD::f_M_E},
};

std::string InfoReal(float v) {
    return formater_reel(v, 3, false, 4, 0.0f, 0.0f, false, false);
}

}  // namespace

void t_GvQuendalOD::SaveToNodeXML(pugi::xml_node p_Node) const {
    tv::ClearSheetNode(p_Node);
    tv::AddSheetInfo(p_Node, "ISBOATMEASUREMENT", tv::SheetIntegerText(f_ISBOATMEASUREMENT));
    tv::AddSheetInfo(p_Node, "ISMEASUREDSAIL", tv::SheetIntegerText(f_ISMEASUREDSAIL));
    tv::AddSheetInfo(p_Node, "COMMENT", f_COMMENT);
    tv::AddSheetInfo(p_Node, "ModeIJPE", tv::SheetIntegerText(f_ModeIJPE));
    tv::AddSheetInfo(p_Node, "identificateur", f_identificateur);
    for (const RealKey& k : kRealKeys) {
        if (k.key == nullptr)
            tv::AddSheetInfo(p_Node, "B_MeasurementMethod", tv::SheetIntegerText(f_B_MeasurementMethod));
        else
            tv::AddSheetInfo(p_Node, k.key, tv::SheetRealText(this->*k.field));
    }
    tv::AddSheetInfo(p_Node, "NomJauge", f_NomJauge);
    SaveSailSpecValuesToNodeXML(p_Node);
}

void t_GvQuendalOD::LoadFromNodeXML(pugi::xml_node p_Node) {
    tv::ForEachSheetInfo(p_Node, [this](std::string_view name, std::string_view data) {
        if (name == "ISBOATMEASUREMENT") {
            f_ISBOATMEASUREMENT = tv::SheetIntegerFromText(data);
        } else if (name == "ISMEASUREDSAIL") {
            f_ISMEASUREDSAIL = tv::SheetIntegerFromText(data);
        } else if (name == "COMMENT") {
            f_COMMENT = std::string(data);
        } else if (name == "ModeIJPE") {
            f_ModeIJPE = tv::SheetIntegerFromText(data);
        } else if (name == "identificateur") {
            f_identificateur = std::string(data);
        } else if (name == "B_MeasurementMethod") {
            f_B_MeasurementMethod = tv::SheetIntegerFromText(data);
        } else if (name == "NomJauge") {
            f_NomJauge = std::string(data);
        } else {
            for (const RealKey& k : kRealKeys) {
                if (k.key != nullptr && name == k.key) {
                    this->*k.field = tv::SheetRealFromText(data);
                    return;
                }
            }
            LoadSailSpecValue(name, data);
        }
    });
}

void t_GvQuendalOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    p_dest.clear();
    p_dest.push_back("Comment: " + f_COMMENT);
    p_dest.push_back("ModeIJPE: " + std::to_string(f_ModeIJPE));
    p_dest.push_back("identificateur: " + f_identificateur);
    if (f_ISBOATMEASUREMENT != 1) {
        p_dest.push_back("Sails measurements - Luff: " + InfoReal(f_S_LUFF));
        p_dest.push_back("Sails measurements - Leech: " + InfoReal(f_S_LEECH));
        p_dest.push_back("Sails measurements - Foot: " + InfoReal(f_S_FOOT));
        p_dest.push_back("Sails measurements - Head: " + InfoReal(f_S_HEAD));
    }
    if (f_ISMEASUREDSAIL == 1) {
        p_dest.push_back("Measurement rules - Head width: " + InfoReal(f_M_88));
        p_dest.push_back("Measurement rules - Width 7/8: " + InfoReal(f_M_78));
        p_dest.push_back("Measurement rules - Width 3/4: " + InfoReal(f_M_34));
        p_dest.push_back("Measurement rules - Width 1/2: " + InfoReal(f_M_12));
        p_dest.push_back("Measurement rules - Width 1/4: " + InfoReal(f_M_14));
        p_dest.push_back("Measurement rules - P: " + InfoReal(f_M_P));
        p_dest.push_back("Measurement rules - E: " + InfoReal(f_M_E));
    }
}

t_sailEdgesMeasurements t_GvQuendalOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements edges = k_SailEdgesMeasurementsDefaut;
    if (f_ISBOATMEASUREMENT == 0) {
        edges.mode = 0;
        edges.luffGeo = false;
        edges.headGeo = false;
        edges.footMode = 1;
        edges.leechMode = 2;
        edges.luffLength = f_S_LUFF;
        edges.leechLength = f_S_LEECH;
        edges.footLength = f_S_FOOT;
        edges.clewThroatLength = 0.0f;
        edges.headLength = f_S_HEAD;
        edges.headAngle = 0.0f;
        edges.headTwist = 18.0f;
    }
    edges.leechRoachCamberDefined = f_BS_LEECHROACHCAMBERPOS >= 0.001f;
    edges.leechRoachCamber = f_BS_LEECHROACHCAMBER;
    edges.leechRoachCamberPosition = f_BS_LEECHROACHCAMBERPOS;
    return edges;
}

bool t_GvQuendalOD::IsValid(std::string& p_errors) const {
    bool valid = true;
    const auto fail = [&](std::string_view message) {
        AddErrorMessage(p_errors, message);
        valid = false;
    };
    if (f_ISBOATMEASUREMENT == 1) {
        if (f_B_MAXLUFF < 0.1f) fail("P");
        if (f_B_MAXFOOT < 0.1f) fail("E");
        if (f_B_MAXLEECH > -0.5f && f_B_MAXLEECH < 0.1f) fail("Max leech");
        if (f_B_HEAD < 0.0005f) fail("Head");
        if (f_B_MeasurementMethod == 1) {
            if (std::fabs(f_B_HEADMARGIN - f_B_MAXLUFF) < 0.0005f) fail("Final luff");
            if (std::fabs(f_B_CLEWMARGIN - f_B_MAXFOOT) < 0.0005f) fail("Final foot");
        }
    } else {
        if (f_S_LUFF < 0.1f) fail("Luff");
        if (f_S_LEECH < 0.1f) fail("Leech");
        if (f_S_FOOT < 0.1f) fail("Foot");
        if (f_S_HEAD < 0.0005f) fail("Head");
        if (f_S_LEECH / 2.0f < std::fabs(f_BS_LEECHROACHCAMBER)) fail("Leech roach camber");
        if (f_BS_LEECHROACHCAMBERPOS > f_S_LEECH) fail("Leech roach camber pos.");
    }
    if (valid) {
        // Measurements each in range may still not close the sail's triangle.
        t_vect3 a{}, b{}, c{}, d{}, e{}, f{};
        std::string failure;
        if (!CalculateAncPoints(a, b, c, d, e, f, true, &failure)) fail(failure);
    }
    if (valid) valid = SailSpecValuesValid(p_errors);
    return valid;
}

void t_GvQuendalOD::FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const {
    p_stringList.insert(p_stringList.end(), {"Comment",
                                             "MeasurementID",
                                             "IsBoatMeasurement",
                                             "IsSailMeasurement",
                                             "ModeIJPE",
                                             "BoatMeasurement_P",
                                             "BoatMeasurement_E",
                                             "BoatMeasurement_MaxLeech",
                                             "BoatMeasurement_BoomAngle",
                                             "BoatMeasurement_MeasurementMethod",
                                             "BoatMeasurement_ClewMargin",
                                             "BoatMeasurement_HeadMargin",
                                             "BoatMeasurement_SlidesOffset",
                                             "BoatMeasurement_CraneLength",
                                             "BoatMeasurement_DistanceTackBackStay",
                                             "BoatMeasurement_DistancePMarkToTopMast",
                                             "BoatMeasurement_HeadLength",
                                             "BoatMeasurement_Sheetingangle",
                                             "SailMeasurement_Luff",
                                             "SailMeasurement_Leech",
                                             "SailMeasurement_Foot",
                                             "SailMeasurement_Head",
                                             "Measurement_LeechRoachCamber",
                                             "Measurement_LeechRoachCamberPos",
                                             "MeasurementRules_Type",
                                             "MeasurementRules_Head",
                                             "MeasurementRules_Girth7/8",
                                             "MeasurementRules_Girth3/4",
                                             "MeasurementRules_Girth1/2",
                                             "MeasurementRules_Girth1/4",
                                             "MeasurementRules_P",
                                             "MeasurementRules_E"});
}

tv::SheetValue t_GvQuendalOD::GetExcelVarsPriseCotesValue(int p_indexVar) const {
    const bool boat = f_ISBOATMEASUREMENT == 1;
    const bool sail = f_ISBOATMEASUREMENT == 0;
    const bool roach = f_BS_LEECHROACHCAMBERPOS > 0.001f;
    const bool rules = f_ISMEASUREDSAIL == 1;
    const auto real = [](bool given, float v) -> tv::SheetValue {
        if (!given) return tv::AnsiText{};
        return static_cast<double>(v);
    };
    switch (p_indexVar) {
        case 0:
            return tv::AnsiText{f_COMMENT};
        case 1:
            return tv::UnicodeText{f_identificateur};
        case 2:
            return f_ISBOATMEASUREMENT;
        case 3:
            return f_ISMEASUREDSAIL;
        case 4:
            return f_ModeIJPE;
        case 5:
            return real(boat, f_B_MAXLUFF);
        case 6:
            return real(boat, f_B_MAXFOOT);
        case 7:
            return real(boat && f_B_MAXLEECH >= 0.0f, f_B_MAXLEECH);
        case 8:
            return real(boat && f_B_MAXLEECH < 0.0f, f_B_BOOMANGLE);
        case 9:
            if (!boat) return tv::AnsiText{};
            return f_B_MeasurementMethod;
        case 10:
            return real(boat, f_B_CLEWMARGIN);
        case 11:
            return real(boat, f_B_HEADMARGIN);
        case 12:
            return real(boat, f_B_SLIDESOFFSET);
        case 13:
            return real(boat, f_B_CRANE);
        case 14:
            return real(boat, f_B_TACKBACKSTAY);
        case 15:
            return real(boat, f_B_MAXLUFFTOTOPMAST);
        case 16:
            return real(boat, f_B_HEAD);
        case 17:
            return real(boat, f_B_SHEETINGANGLE);
        case 18:
            return real(sail, f_S_LUFF);
        case 19:
            return real(sail, f_S_LEECH);
        case 20:
            return real(sail, f_S_FOOT);
        case 21:
            return real(sail, f_S_HEAD);
        case 22:
            return real(roach, f_BS_LEECHROACHCAMBER);
        case 23:
            return real(roach, f_BS_LEECHROACHCAMBERPOS);
        case 24:
            if (!rules) return tv::AnsiText{};
            return tv::AnsiText{f_NomJauge};
        case 25:
            return real(rules, f_M_88);
        case 26:
            return real(rules, f_M_78);
        case 27:
            return real(rules, f_M_34);
        case 28:
            return real(rules, f_M_12);
        case 29:
            return real(rules, f_M_14);
        case 30:
            return real(rules, f_M_P);
        case 31:
            return real(rules, f_M_E);
        default:
            return tv::AnsiText{};
    }
}

void t_GvQuendalOD::FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                                       const t_AppForm* p_AppForm2) {
    f_ISBOATMEASUREMENT = 1;
    f_ISMEASUREDSAIL = 0;
    f_ModeIJPE = 0;
    const t_AppReponseList& answers = p_AppProject.f_AppReponseList;
    int code = 0;
    f_COMMENT = answers.FindReponseAsText("Mainsail", "Mainsail_Comments", code, p_AppForm, p_AppForm2);
    if (code != 0) f_COMMENT.clear();

    const auto fillFirst = [&](float& field,
                               std::initializer_list<std::pair<const char*, const char*>> keys) {
        for (const auto& [form, question] : keys) {
            answers.FillWithReponseAsFloat(form, question, code, p_AppForm, p_AppForm2, field);
            if (code == 0) return;
        }
    };
    fillFirst(f_B_MAXLUFF,
              {{"Mainsail", "Mainsail_P"}, {"Mainsail", "Mainsail_MaxLuff"}, {"Boat", "Boat_P"}});
    fillFirst(f_B_MAXFOOT,
              {{"Mainsail", "Mainsail_E"}, {"Mainsail", "Mainsail_MaxFoot"}, {"Boat", "Boat_E"}});
    fillFirst(f_B_MAXLEECH, {{"Mainsail", "Mainsail_MaxLeech"}});
    // An answer in degrees arrives in radians; any other unit is taken as it is.
    const std::string unit =
        answers.FindReponseUnit("Mainsail", "Mainsail_BoomAngle", code, p_AppForm, p_AppForm2);
    const bool inDegrees = code == 0 && unit == "\xC2\xB0";
    answers.FillWithReponseAsFloat("Mainsail", "Mainsail_BoomAngle", code, p_AppForm, p_AppForm2,
                                   f_B_BOOMANGLE);
    if (code == 0 && inDegrees) f_B_BOOMANGLE = static_cast<float>(f_B_BOOMANGLE * 180.0 / std::numbers::pi);
    fillFirst(f_B_SLIDESOFFSET, {{"Mainsail", "Mainsail_LuffSlidesOffset"}});
    fillFirst(f_B_CRANE, {{"Mainsail", "Mainsail_CraneLength"}});
    fillFirst(f_B_TACKBACKSTAY, {{"Mainsail", "Mainsail_TackToBackstay"}});
    fillFirst(f_B_MAXLUFFTOTOPMAST, {{"Mainsail", "Mainsail_MaxLuffToTopMast"}});
    fillFirst(f_B_HEAD, {{"Mainsail", "Mainsail_HeadLength"}});
    f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_HEAD = 0.0f;
}
