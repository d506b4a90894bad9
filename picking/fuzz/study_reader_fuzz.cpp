// Fuzz harness over the study reader. The first byte picks the form: odd the
// scrambled bytes of a ".twvk" file, even the text of a ".twv" file; the rest
// is the file's content. Layer pictures are not loaded. A study that reads
// must write lines that read back to a similar study and write again
// identically; a study that does not read must be left cleared. A text read
// where its lines lie must give what its list of lines gives: the same error
// and line, or the same study. Anything else, or a sanitizer report, is a
// finding.

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/text_codec.h"
#include "picking/study_file.h"
#include "testsupport/fuzz_replay.h"

namespace {

void Load(t_TWVProject& p_study, const t_liste_lignes& p_lines, std::string& pv_error) {
    p_study.f_LayerBitmapList.f_loadBitmap = false;
    std::int32_t colour = 0;
    p_study.LoadStudyFromStringList(p_lines, colour, pv_error);
}

}  // namespace

int tv_fuzz_study_reader(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool scrambled = (data[0] & 1) != 0;
    t_liste_lignes lines;
    std::string text;
    if (scrambled) {
        try {
            lines = tv::ScrambledStudyBytesToLines(std::vector<std::uint8_t>(data + 1, data + size));
        } catch (const tv::InvalidStudyFileError&) {
            return 0;
        }
    } else {
        text = tv::DecodeTextToUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        lines = tv::SplitLines(text);
    }
    t_TWVProject study;
    std::string error;
    std::size_t errorLine = 0;
    study.f_LayerBitmapList.f_loadBitmap = false;
    std::int32_t colour = 0;
    study.LoadStudyFromStringList(lines, colour, error, &errorLine);
    if (!scrambled) {
        t_TWVProject fromText;
        fromText.f_LayerBitmapList.f_loadBitmap = false;
        std::string textError;
        std::size_t textErrorLine = 0;
        std::int32_t textColour = 0;
        fromText.LoadStudyFromText(text, textColour, textError, &textErrorLine);
        if (textError != error || textErrorLine != errorLine || textColour != colour) std::abort();
        t_liste_lignes fromLines, fromTextLines;
        study.SaveStudyToStringList(fromLines, 0);
        fromText.SaveStudyToStringList(fromTextLines, 0);
        if (fromLines != fromTextLines || !fromText.IsSimilar(study, true)) std::abort();
    }
    if (!error.empty()) {
        if (!study.IsEmpty() || !study.f_Comments.empty()) std::abort();
        return 0;
    }
    t_liste_lignes once;
    study.SaveStudyToStringList(once, 0);
    // Through the scrambled form and back.
    const t_liste_lignes unscrambled = tv::ScrambledStudyBytesToLines(tv::LinesToScrambledStudyBytes(once));
    if (unscrambled != once) std::abort();
    t_TWVProject again;
    Load(again, once, error);
    if (!error.empty() || !again.IsSimilar(study, true)) std::abort();
    t_liste_lignes twice;
    again.SaveStudyToStringList(twice, 0);
    if (twice != once) std::abort();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_study_reader)
