// The reset (raz) and the copy of every registered sheet, seen through what
// the sheet shows: a new sheet holds the values pinned in
// testdata/orders/reset_sheets.txt; a sheet whose stored keys, rig geometry
// and head-board angles were all changed is back to the new sheet's state
// after raz, but for the keys the class leaves alone; and a copy shows what
// its source shows. The fields a sheet does not show are checked one by one
// in sheet_fields_copy_test.cpp.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "orders/measurement_sheet.h"
#include "orders/sheet_registry.h"
#include "sheet_test_support.h"
#include "testsupport/temp_dir.h"

namespace {

std::string ValueText(const tv::SheetValue& v) {
    if (const auto* t = std::get_if<tv::AnsiText>(&v)) return "ansi '" + t->text + "'";
    if (const auto* t = std::get_if<tv::UnicodeText>(&v)) return "unicode '" + t->text + "'";
    if (const auto* i = std::get_if<std::int32_t>(&v)) return "integer " + std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "real %.9g", *d);
        return buffer;
    }
    return "nothing";
}

// What a sheet shows of its values: its node, its own spreadsheet values,
// its extra information and its DES block (which reads the rig geometry).
std::string Snapshot(const t_PriseCotesOD& sheet) {
    std::string out = tv::test::NodeText(sheet);
    std::vector<std::string> names;
    sheet.FillListeExcelVarsPriseCotes(names);
    for (std::size_t i = 0; i < names.size(); ++i)
        out += names[i] + " = " + ValueText(sheet.GetExcelVarsPriseCotesValue(static_cast<int>(i))) + "\n";
    std::vector<std::string> lines;
    sheet.SaveInfoComplementaires(lines);
    for (const std::string& line : lines) out += "info: " + line + "\n";
    lines.clear();
    try {
        sheet.SaveToDES("S", lines);
    } catch (const std::exception& e) {
        lines.push_back(std::string("error: ") + e.what());
    }
    for (const std::string& line : lines) out += "des: " + line + "\n";
    return out;
}

// Every child of the sheet's node set to `data`, read back into the sheet,
// but for the keys named in `kept`.
void LoadEveryKeyAs(t_PriseCotesOD& sheet, const char* data, const std::set<std::string>& kept) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("sheet");
    sheet.SaveToNodeXML(node);
    for (pugi::xml_node info : node.children()) {
        if (kept.count(info.attribute("name").value()) == 0) info.attribute("data").set_value(data);
    }
    sheet.LoadFromNodeXML(node);
}

// The rig geometry handed to the sheet, every value distinct and not 0,
// with front and aft faces of two points.
void GiveGeometry(t_PriseCotesOD& sheet) {
    t_liste_vect3 face;
    face.ajouter({0.1f, 0.2f, 0.0f});
    face.ajouter({0.3f, 9.0f, 0.0f});
    sheet.MAJInfoPositionnementGeometry(1.1f, 1.2f, 1.3f, 11.0f, 3.5f, 0.15f, 10.5f, 3.6f, face, face, 10.8f,
                                        3.7f, 0.9f, 0.95f, 0.97f, 0.99f, 0.8f, 0.12f, 0.6f, 1.4f);
    sheet.SetAnglesTetiere(3.0f, 4.0f);
}

struct ResetCase {
    const char* className;
    // Node keys raz leaves as they are.
    std::set<std::string> kept;
    // Pinned in the golden file (the boat sheet's reset holds today's date).
    bool pinned;
    // Reads its node back (the symmetric spinnaker sheet never does; its
    // reset is checked field by field with its copy).
    bool readsNode = true;
};

const std::set<std::string> kHeaderKeys = {"ISBOATMEASUREMENT", "ISMEASUREDSAIL", "COMMENT", "ModeIJPE",
                                           "identificateur"};

// The boat sheet's reset keeps the spreader heights and lengths.
std::set<std::string> SpreaderKeys() {
    std::set<std::string> keys;
    for (int k = 1; k <= 6; ++k) {
        keys.insert("Spreader" + std::to_string(k) + "height");
        keys.insert("Spreader" + std::to_string(k) + "Length");
    }
    return keys;
}

std::vector<ResetCase> Cases() {
    return {
        {"t_GvQuendalOD", {}, true},
        {"t_GeQuendalOD", {}, true},
        {"t_AsyQuendalOD", {"identificateur"}, true},
        {"t_GaffGenOD", {"identificateur"}, true},
        {"t_SpiQuendalOD", kHeaderKeys, true},
        {"t_SpiGenOD", {}, true, false},
        {"t_BoatGenOD", SpreaderKeys(), false},
    };
}

}  // namespace

TEST(SheetResetAndCopy, EveryRegisteredClassHasACase) {
    registerAllSheets();
    std::set<std::string> covered;
    for (const ResetCase& c : Cases()) covered.insert(c.className);
    for (const std::string& name : tv::RegisteredSheetClassNames()) {
        if (name == "t_MinimalSheetOD") continue;  // the tests' own sheet
        EXPECT_EQ(covered.count(name), 1u) << name;
    }
}

// Set TV_UPDATE_GOLDEN=1 to rewrite the golden file after a deliberate change.
TEST(SheetResetAndCopy, NewSheetsHoldThePinnedValues) {
    registerAllSheets();
    std::string written;
    for (const ResetCase& c : Cases()) {
        if (!c.pinned) continue;
        const std::unique_ptr<t_PriseCotesOD> sheet = tv::CreateSheetByClassName(c.className);
        ASSERT_NE(sheet, nullptr) << c.className;
        written += std::string("==== ") + c.className + "\n" + Snapshot(*sheet);
    }
    const auto golden = tv::test::TestDataDir() / "orders" / "reset_sheets.txt";
    if (std::getenv("TV_UPDATE_GOLDEN") != nullptr) tv::test::WriteFileBytes(golden, written);
    EXPECT_EQ(written, tv::test::ReadFileBytes(golden));
}

TEST(SheetResetAndCopy, RazUndoesEveryChange) {
    registerAllSheets();
    for (const ResetCase& c : Cases()) {
        if (!c.readsNode) continue;
        SCOPED_TRACE(c.className);
        const std::unique_ptr<t_PriseCotesOD> fresh = tv::CreateSheetByClassName(c.className);
        ASSERT_NE(fresh, nullptr);
        // "1" and "2" in turn, so that no field keeps a changed value that
        // happens to be its reset value: a Boolean reads "1" as true, "2" as
        // false.
        for (const char* data : {"1", "2"}) {
            SCOPED_TRACE(data);
            const std::unique_ptr<t_PriseCotesOD> sheet = tv::CreateSheetByClassName(c.className);
            LoadEveryKeyAs(*sheet, data, c.kept);
            GiveGeometry(*sheet);
            ASSERT_NE(Snapshot(*sheet), Snapshot(*fresh));
            sheet->raz();
            EXPECT_EQ(Snapshot(*sheet), Snapshot(*fresh));
        }
    }
}

// The copy's side of the same tables: a sheet loaded with "1" everywhere
// copied onto one loaded with "2" shows what its source shows.
TEST(SheetResetAndCopy, CopyCarriesEveryStoredKey) {
    registerAllSheets();
    for (const ResetCase& c : Cases()) {
        if (!c.readsNode) continue;
        SCOPED_TRACE(c.className);
        const std::unique_ptr<t_PriseCotesOD> source = tv::CreateSheetByClassName(c.className);
        const std::unique_ptr<t_PriseCotesOD> copy = tv::CreateSheetByClassName(c.className);
        LoadEveryKeyAs(*source, "1", {});
        GiveGeometry(*source);
        LoadEveryKeyAs(*copy, "2", {});
        ASSERT_NE(Snapshot(*copy), Snapshot(*source));
        copy->TransfererFrom(*source);
        EXPECT_EQ(Snapshot(*copy), Snapshot(*source));
    }
}
