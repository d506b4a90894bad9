// Fuzz harness over the study reader. The first byte picks the form: odd the
// scrambled bytes of a ".twvk" file, even the text of a ".twv" file; the rest
// is the file's content. Layer pictures are not loaded. A study that reads
// must write lines that read back to a similar study and write again
// identically, but for its default tilt, which the lines round: it may come
// back off by that rounding, only once; a study that does not read must be
// left cleared. A text read where its lines lie must give what its list of
// lines gives: the same error and line, or the same study. Anything else, or
// a sanitizer report, is a finding.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "picking/study_file.h"
#include "testsupport/fuzz_replay.h"

namespace {

void Load(t_TWVProject& p_study, const t_liste_lignes& p_lines, std::string& pv_error) {
    p_study.f_LayerBitmapList.f_loadBitmap = false;
    std::int32_t colour = 0;
    p_study.LoadStudyFromStringList(p_lines, colour, pv_error);
}

// The study writes its default tilt in fixed notation with eight decimals,
// fewer as the tilt grows (three above 10 rad, two above 100, one above 1000,
// none above 10000), and reads it back as the float nearest that text. So
// the tilt read back may be off by half a unit of the last decimal written,
// plus half the gap between floats where it lands, and by no more.
bool IsTiltAsWritten(float p_tilt, float p_readBack) {
    constexpr int kTiltDecimals = 8;
    const int decimals = tv::CoarseCappedDecimals(std::fabs(double{p_tilt}), kTiltDecimals);
    const float landed = std::fabs(p_readBack);
    const double floatGap =
        landed >= std::numeric_limits<float>::min()
            ? std::ldexp(1.0, std::ilogb(landed) - (std::numeric_limits<float>::digits - 1))
            : double{std::numeric_limits<float>::denorm_min()};
    const double bound = 0.5 * std::pow(10.0, -decimals) + 0.5 * floatGap;
    return std::fabs(double{p_readBack} - double{p_tilt}) <= bound;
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
    if (!error.empty()) std::abort();
    // A tilt the lines rounded stands for the study's own from here on: every
    // other field must still read back similar and write the same lines.
    const bool tiltRounded = again.f_Profiles3DModeDefaultTiltRd != study.f_Profiles3DModeDefaultTiltRd;
    if (tiltRounded) {
        if (!IsTiltAsWritten(study.f_Profiles3DModeDefaultTiltRd, again.f_Profiles3DModeDefaultTiltRd))
            std::abort();
        study.f_Profiles3DModeDefaultTiltRd = again.f_Profiles3DModeDefaultTiltRd;
    }
    if (!again.IsSimilar(study, true)) std::abort();
    t_liste_lignes twice;
    again.SaveStudyToStringList(twice, 0);
    if (!tiltRounded) {
        if (twice != once) std::abort();
        return 0;
    }
    t_liste_lignes rounded;
    study.SaveStudyToStringList(rounded, 0);
    if (twice != rounded) std::abort();
    // A tilt is rounded once: the lines written from it read back to it and
    // write again identically.
    t_TWVProject third;
    Load(third, twice, error);
    if (!error.empty() || third.f_Profiles3DModeDefaultTiltRd != again.f_Profiles3DModeDefaultTiltRd)
        std::abort();
    t_liste_lignes thrice;
    third.SaveStudyToStringList(thrice, 0);
    if (thrice != twice) std::abort();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_study_reader)
