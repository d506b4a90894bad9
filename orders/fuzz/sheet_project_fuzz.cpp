// Feeds arbitrary bytes to the project-document reader of a measurement
// sheet. Its own errors are the expected answer to bad input, and must leave
// the sheet reset; anything else, or a sanitizer report, is a finding. A
// sheet that loads is written back and must load again to the same values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "orders/tests/minimal_sheet.h"
#include "testsupport/fuzz_replay.h"

namespace {

bool SameValues(const tv::test::MinimalSheet& a, const tv::test::MinimalSheet& b) {
    const bool sameLuff = a.f_luff == b.f_luff || (a.f_luff != a.f_luff && b.f_luff != b.f_luff);
    return sameLuff && a.f_identificateur == b.f_identificateur && a.f_idBateau == b.f_idBateau &&
           a.f_idVoile == b.f_idVoile && a.f_comment == b.f_comment &&
           a.f_SailSpecValues == b.f_SailSpecValues;
}

}  // namespace

int tv_fuzz_sheet_project(const uint8_t* data, size_t size) {
    tv::MemoryStream stream(data, size);
    tv::test::MinimalSheet sheet;
    sheet.f_luff = 1.0f;
    sheet.f_SailSpecValues = {"x"};
    sheet.f_SailSpecParamsVisible.ajouter(true);
    try {
        sheet.LoadFromStream(stream);
    } catch (const tv::Error&) {
        if (sheet.f_luff != 0.0f || !sheet.f_SailSpecValues.empty() ||
            sheet.f_SailSpecParamsVisible.Count() != 0)
            std::abort();  // a failed load must leave the sheet reset
        return 0;
    }
    if (sheet.f_SailSpecValues.size() != static_cast<std::size_t>(sheet.f_SailSpecParamsVisible.Count()))
        std::abort();

    tv::MemoryStream out;
    sheet.SaveToStream(out);
    out.SetPosition(0);
    tv::test::MinimalSheet back;
    back.LoadFromStream(out);
    if (!SameValues(sheet, back)) std::abort();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_sheet_project)
