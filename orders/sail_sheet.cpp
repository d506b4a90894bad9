/*
 * Implements the part shared by all sail sheets: five leading XML keys, the comment, the
 * extra-information lines and spreadsheet variables 0 to 4. On save the header keys come first,
 * then the derived sheet's own keys, then the sail spec values. On load, each name/data pair from
 * ForEachSheetInfo goes first to the header, then to LoadSheetKey, and only a pair neither claims
 * goes to LoadSailSpecValue.
 */
#include "orders/sail_sheet.h"

#include "foundation/number_text.h"

namespace tv {

// Separators only go between lines: "" with {"a","b"} gives "a\r\nb". An empty first line leaves
// the comment empty, so {"", "b"} gives just "b".
void AppendCommentLines(std::string& comment, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!comment.empty()) comment += "\r\n";
        comment += line;
    }
}

void SailSheet::AjouteAuCommentaire(const std::vector<std::string>& p_lines) {
    AppendCommentLines(f_COMMENT, p_lines);
}

void SailSheet::SaveToNodeXML(pugi::xml_node p_Node) const {
    ClearSheetNode(p_Node);
    SaveSailSheetHeader(p_Node);
    SaveSheetKeys(p_Node);
    SaveSailSpecValuesToNodeXML(p_Node);
}

void SailSheet::LoadFromNodeXML(pugi::xml_node p_Node) {
    // The virtual is asked once, before the loop, so a derived sheet decides how bad numbers in
    // the two leading flags are read.
    const MalformedNumber malformed = HeaderMalformedNumbers();
    ForEachSheetInfo(p_Node, [&](std::string_view name, std::string_view data) {
        // The header is tried first, so a derived sheet's LoadSheetKey never sees the five leading
        // names.
        if (!LoadSailSheetHeaderKey(name, data, malformed) && !LoadSheetKey(name, data))
            LoadSailSpecValue(name, data);
    });
}

void SailSheet::AppendInfoIdentity(std::vector<std::string>& p_dest) const {
    p_dest.push_back("Comment: " + f_COMMENT);
    p_dest.push_back("ModeIJPE: " + std::to_string(f_ModeIJPE));
    p_dest.push_back("identificateur: " + f_identificateur);
}

std::string SailSheet::InfoReal(float p_value) {
    return formater_reel(p_value, 3, false, 4, 0.0f, 0.0f, false, false);
}

void SailSheet::AppendInfoReals(std::vector<std::string>& p_dest, std::string_view p_prefix,
                                std::initializer_list<std::pair<const char*, float>> p_values) {
    // With prefix "Main " and label "Luff", the line starts "Main Luff: ", followed by the
    // InfoReal text of the value.
    for (const auto& [label, value] : p_values) {
        std::string line(p_prefix);
        line += label;
        line += ": ";
        line += InfoReal(value);
        p_dest.push_back(std::move(line));
    }
}

t_sailEdgesMeasurements SailMeasuredEdges(float luff, float leech, float foot, float headLength) {
    // Starting from the defaults keeps every field not set below at its default value; the head
    // twist is 18 whatever headLength is.
    t_sailEdgesMeasurements edges = k_SailEdgesMeasurementsDefaut;
    edges.mode = 0;
    edges.luffGeo = false;
    edges.headGeo = false;
    edges.footMode = 1;
    edges.leechMode = 0;
    edges.luffLength = luff;
    edges.leechLength = leech;
    edges.footLength = foot;
    edges.clewThroatLength = 0.0f;
    edges.headLength = headLength;
    edges.headAngle = 0.0f;
    edges.headTwist = 18.0f;
    return edges;
}

void SailSheet::SaveSailSheetHeader(pugi::xml_node p_Node) const {
    AddSheetInfo(p_Node, "ISBOATMEASUREMENT", SheetIntegerText(f_ISBOATMEASUREMENT));
    AddSheetInfo(p_Node, "ISMEASUREDSAIL", SheetIntegerText(f_ISMEASUREDSAIL));
    AddSheetInfo(p_Node, "COMMENT", f_COMMENT);
    AddSheetInfo(p_Node, "ModeIJPE", SheetIntegerText(f_ModeIJPE));
    AddSheetInfo(p_Node, "identificateur", f_identificateur);
}

bool SailSheet::LoadSailSheetHeaderKey(std::string_view p_name, std::string_view p_data,
                                       MalformedNumber p_malformed) {
    if (p_name == "ISBOATMEASUREMENT") {
        // The two flags follow p_malformed, but ModeIJPE below always reads a malformed text as
        // zero.
        ReadSheetInteger(p_data, p_malformed, f_ISBOATMEASUREMENT);
    } else if (p_name == "ISMEASUREDSAIL") {
        ReadSheetInteger(p_data, p_malformed, f_ISMEASUREDSAIL);
    } else if (p_name == "COMMENT") {
        // The comment is replaced, not appended, so if the key appears twice only the last one is
        // kept.
        f_COMMENT = std::string(p_data);
    } else if (p_name == "ModeIJPE") {
        ReadSheetInteger(p_data, MalformedNumber::ReadsZero, f_ModeIJPE);
    } else if (p_name == "identificateur") {
        f_identificateur = std::string(p_data);
    } else {
        // False lets LoadFromNodeXML offer the key to the derived sheet next.
        return false;
    }
    return true;
}

void SailSheet::CopySailSheetHeader(const SailSheet& p_source) {
    // f_identificateur is not copied here, so the target keeps its own.
    f_COMMENT = p_source.f_COMMENT;
    f_ISBOATMEASUREMENT = p_source.f_ISBOATMEASUREMENT;
    f_ISMEASUREDSAIL = p_source.f_ISMEASUREDSAIL;
    f_ModeIJPE = p_source.f_ModeIJPE;
}

void SailSheet::FillSailSheetHeaderExcelNames(std::vector<std::string>& p_stringList) {
    // These names are positional and match the cases 0 to 4 of SailSheetHeaderExcelValue and
    // kHeaderExcelVarCount.
    p_stringList.insert(p_stringList.end(),
                        {"Comment", "MeasurementID", "IsBoatMeasurement", "IsSailMeasurement", "ModeIJPE"});
}

SheetValue SailSheet::SailSheetHeaderExcelValue(int p_indexVar) const {
    switch (p_indexVar) {
        case 0:
            return AnsiText{f_COMMENT};
        case 1:
            return UnicodeText{f_identificateur};
        case 2:
            return f_ISBOATMEASUREMENT;
        case 3:
            return f_ISMEASUREDSAIL;
        case 4:
            return f_ModeIJPE;
        default:
            // Any index outside 0 to 4 gives the empty ANSI text, the same value SheetRealIf gives
            // when a value does not apply.
            return AnsiText{};
    }
}

}  // namespace tv
