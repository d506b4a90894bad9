/*
 * MinimalSheet gives each virtual of t_PriseCotesOD the smallest body that works. These include
 * five XML keys plus the sail-spec values, a DES frame with one anchor, two spreadsheet variables,
 * and validation of the luff. Its own state is f_luff and f_comment; raz, TransfererFrom, IsValid
 * and the edge measurements handle these fields next to what the base does. CreateSameClass lets
 * the base build a copy of the same dynamic type.
 */
#pragma once
// A small measurement sheet for the tests of the base: a few keys of each
// kind, its own spreadsheet variables, and everything else trivial.

#include <string>

#include "orders/measurement_sheet.h"
#include "orders/sheet_des.h"
#include "orders/sheet_xml.h"

namespace tv::test {

class MinimalSheet : public t_PriseCotesOD {
public:
    // raz runs in the constructor, so every sheet starts with a luff of 0 and no comment.
    MinimalSheet() : t_PriseCotesOD("Mainsail") { raz(); }

    std::string ClassName() const override { return "t_MinimalSheetOD"; }

    void LoadFromNodeXML(pugi::xml_node p_Node) override {
        // Any name not matched here falls through to LoadSailSpecValue, which skips keys it cannot
        // read. A later element with the same name overwrites an earlier one.
        tv::ForEachSheetInfo(p_Node, [this](std::string_view name, std::string_view data) {
            if (name == "identificateur")
                f_identificateur = std::string(data);
            else if (name == "idBateau")
                f_idBateau = tv::SheetIntegerFromText(data);
            else if (name == "idVoile")
                f_idVoile = tv::SheetIntegerFromText(data);
            else if (name == "Luff")
                f_luff = tv::SheetRealFromText(data);
            else if (name == "Comment")
                f_comment = std::string(data);
            else
                LoadSailSpecValue(name, data);
        });
    }
    void SaveToNodeXML(pugi::xml_node p_Node) const override {
        // Clearing first drops earlier attributes and children, so saving twice leaves one set of
        // keys. The order of the calls below is the order written to the document.
        tv::ClearSheetNode(p_Node);
        tv::AddSheetInfo(p_Node, "identificateur", f_identificateur);
        tv::AddSheetInfo(p_Node, "idBateau", tv::SheetIntegerText(f_idBateau));
        tv::AddSheetInfo(p_Node, "idVoile", tv::SheetIntegerText(f_idVoile));
        tv::AddSheetInfo(p_Node, "Luff", tv::SheetRealText(f_luff));
        tv::AddSheetInfo(p_Node, "Comment", f_comment);
        SaveSailSpecValuesToNodeXML(p_Node);
    }
    std::string StrTypePC() const override { return "Minimal"; }
    void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const override {
        tv::AppendDesFrameOpening(p_stringList, p_ident);
        tv::AppendDesAnchorBlock(p_stringList, "Tack", f_TriangleVoile.amure);
        tv::AppendDesFrameClosing(p_stringList);
    }
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override {
        // assign replaces whatever the caller's vector already held.
        p_dest.assign({"Luff: " + tv::SheetRealText(f_luff)});
    }
    bool getIsBoatMeasurement() const override { return false; }
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override {
        // Starts from the base defaults, so only luffLength reflects this sheet.
        t_sailEdgesMeasurements edges = k_SailEdgesMeasurementsDefaut;
        edges.luffLength = f_luff;
        return edges;
    }
    void raz() override {
        // Resets only the two fields this class adds.
        f_luff = 0.0f;
        f_comment.clear();
    }
    void TransfererFrom(const t_PriseCotesOD& p_source) override {
        // The base part is copied first. The own fields are copied only when the source is also a
        // MinimalSheet; otherwise they keep their values.
        t_PriseCotesOD::TransfererFrom(p_source);
        if (const auto* same = dynamic_cast<const MinimalSheet*>(&p_source)) {
            f_luff = same->f_luff;
            f_comment = same->f_comment;
        }
    }
    bool IsValid(std::string& p_errors) const override {
        // The sail-spec check runs first, so its messages come before "Luff". A luff of 0 or below
        // is invalid.
        bool valid = SailSpecValuesValid(p_errors);
        if (f_luff <= 0.0f) {
            AddErrorMessage(p_errors, "Luff");
            valid = false;
        }
        return valid;
    }
    // Two variables: the luff (always) and the comment (only when there is one).
    void FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const override {
        p_stringList.insert(p_stringList.end(), {"Luff", "Comment"});
    }
    tv::SheetValue GetExcelVarsPriseCotesValue(int p_indexVar) const override {
        // Indexes count from the start of this sheet's own variables, not from the full list that
        // FillListeExcelVars builds.
        if (p_indexVar == 0) return static_cast<double>(f_luff);
        if (p_indexVar == 1 && !f_comment.empty()) return tv::AnsiText{f_comment};
        return tv::AnsiText{};
    }

    float f_luff = 0.0f;
    std::string f_comment;

protected:
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        // Returns a fresh MinimalSheet so that GetCopie yields the same class.
        return std::make_unique<MinimalSheet>();
    }
};

}  // namespace tv::test
