// Feeds arbitrary bytes, read as an XML document, to the node readers of
// every measurement sheet (mainsail, genoa, boat and rig, asymmetric,
// symmetric and pole spinnakers, gaff sail), then places their points on a
// fixed rig and writes their DES blocks. Text that is no XML document is simply not loaded; a crash, a
// sanitizer report, a value that does not survive writing and reading back,
// or a number that is not finite in a written DES block is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "foundation/user_message.h"
#include "orders/asymmetric_spinnaker_sheet.h"
#include "orders/boat_sheet.h"
#include "orders/gaff_sheet.h"
#include "orders/genoa_sheet.h"
#include "orders/mainsail_sheet.h"
#include "orders/pole_spinnaker_sheet.h"
#include "orders/symmetric_spinnaker_sheet.h"
#include "testsupport/fuzz_replay.h"

namespace {

template <class Sheet>
void Exercise(pugi::xml_node node) {
    Sheet sheet;
    sheet.LoadFromNodeXML(node);
    t_liste_vect3 face;
    face.ajouter({0.0f, 1.0f, 0.0f});
    face.ajouter({-0.2f, 15.0f, 0.0f});
    sheet.MAJInfoPositionnementGeometry(1, 0.4f, 1.5f, 14, 4.5f, 0.2f, 15, 6, face, face, 12, 3.5f, 1, 1.1f,
                                        1.2f, 1.3f, 0.9f, 0.1f, 0.5f, 2);
    std::string errors;
    sheet.IsValid(errors);
    std::vector<std::string> lines;
    sheet.SaveToDES("FUZZ", lines);
    for (const std::string& line : lines) {
        if (line.find("NAN") != std::string::npos || line.find("INF") != std::string::npos) std::abort();
    }
    std::vector<std::string> names;
    sheet.FillListeExcelVarsPriseCotes(names);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) (void)sheet.GetExcelVarsPriseCotesValue(i);

    // What was read is written back and reads again to the same text.
    pugi::xml_document first, second;
    sheet.SaveToNodeXML(first.append_child("sheet"));
    Sheet back;
    back.LoadFromNodeXML(first.child("sheet"));
    back.SaveToNodeXML(second.append_child("sheet"));
    std::string a, b;
    struct Writer : pugi::xml_writer {
        std::string* out;
        void write(const void* data, size_t size) override {
            out->append(static_cast<const char*>(data), size);
        }
    } wa, wb;
    wa.out = &a;
    wb.out = &b;
    first.save(wa);
    second.save(wb);
    if (a != b) std::abort();
}

}  // namespace

int tv_fuzz_sail_sheet_node(const uint8_t* data, size_t size) {
    tv::SetUserMessageHook([](const std::string&) {});
    pugi::xml_document doc;
    if (doc.load_buffer(data, size)) {
        const pugi::xml_node node = doc.document_element();
        Exercise<t_GvQuendalOD>(node);
        Exercise<t_GeQuendalOD>(node);
        Exercise<t_BoatGenOD>(node);
        Exercise<t_AsyQuendalOD>(node);
        Exercise<t_SpiGenOD>(node);
        Exercise<t_GaffGenOD>(node);
        Exercise<t_SpiQuendalOD>(node);
    }
    tv::SetUserMessageHook(nullptr);
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_sail_sheet_node)
