// The study as lines of text: the positional, versioned format kept beside
// each photograph. Sections introduced after a date are present only when
// the file's tag is strictly later than that date.

#include <cmath>
#include <utility>

#include "foundation/number_text.h"
#include "foundation/version_tag.h"
#include "picking/study_lines.h"
#include "picking/study_project.h"

namespace {

// A tag as the writer puts it: six or eight digits.
bool IsVersionTag(const std::string& p_tag) {
    if (p_tag.size() != 6 && p_tag.size() != 8) return false;
    for (const char c : p_tag)
        if (c < '0' || c > '9') return false;
    return true;
}

// The rounded integers are compared, so a file written with the later tag
// reads back to scales that are written with it again.
bool HasOwnVerticalScale(const t_LayerBitmap& p_layer) {
    return tv::RealToE6(p_layer.f_scaleY) != tv::RealToE6(p_layer.f_scaleX);
}

}  // namespace

std::string t_TWVProject::WrittenVersion() const {
    for (std::int32_t i = 0; i < f_LayerBitmapList.Count(); ++i)
        if (HasOwnVerticalScale(*f_LayerBitmapList.get_LayerBitmap(i)))
            return std::string(tv::kStudyVersionScaleY);
    return std::string(tv::kStudyVersion);
}

void t_TWVProject::ReadParts(tv::StudyLineCursor& p_lines, std::int32_t& pv_genColor, bool& pv_genColorRead,
                             tv::StudyPart& pv_partRead) {
    using tv::StudyPart;
    pv_partRead = StudyPart::None;
    f_LayerBitmapList.loadFromStringList(p_lines);
    pv_partRead = StudyPart::Layers;
    f_liste_outils.loadFromStringList(p_lines);
    pv_partRead = StudyPart::Tools;
    f_liste_profil.loadFromStringList(p_lines);
    pv_partRead = StudyPart::Profiles;

    p_lines.SkipKey();  // "#TwistRef"
    f_indexProfileTwistRef = p_lines.Int32();
    f_twistRefDeg = p_lines.RealE6();
    pv_partRead = StudyPart::TwistReference;

    if (p_lines.Since("28042009")) {
        p_lines.SkipKey();  // "#GeneralToolsColor"
        pv_genColor = p_lines.Int32();
        pv_genColorRead = true;
    }
    pv_partRead = StudyPart::ToolsColour;
    if (p_lines.Since("31052011")) {
        p_lines.SkipKey();  // "#Locked"
        f_Locked = p_lines.StrictBoolean();
    }
    pv_partRead = StudyPart::Lock;
    // Lines that end inside a list stop it without an error: the list counts
    // as read only with its whole count of entries, and the next key line
    // finds the end.
    if (p_lines.Since("20112011")) {
        p_lines.SkipKey();  // "#Comments"
        const std::int32_t n = p_lines.Int32();
        std::int32_t i = 0;
        for (; i < n && !p_lines.AtEnd(); ++i) f_Comments.push_back(p_lines.Text());
        if (i >= n) pv_partRead = StudyPart::Comments;
    } else {
        pv_partRead = StudyPart::Comments;
    }
    if (p_lines.Since("21112011")) {
        p_lines.SkipKey();  // "#Parameters"
        const std::int32_t n = p_lines.Int32();
        std::int32_t i = 0;
        for (; i < n && !p_lines.AtEnd(); ++i) {
            std::string name = p_lines.Text();
            std::string valeur = p_lines.Text();
            f_GlobalParameters.push_back(std::move(name));
            f_GlobalParametersValues.push_back(std::move(valeur));
        }
        if (i >= n) pv_partRead = StudyPart::Parameters;
    } else {
        pv_partRead = StudyPart::Parameters;
    }
    if (p_lines.Since("22112011")) {
        p_lines.SkipKey();  // "#PTag"
        f_PrivacyTag = p_lines.Int32();
    } else {
        f_PrivacyTag = 0;
    }
    pv_partRead = StudyPart::Tag;
    if (p_lines.Since("16092012")) {
        p_lines.SkipKey();  // "#Background image orientation"
        f_BackgroundImageOrientation = p_lines.Int32();
    }
    pv_partRead = StudyPart::Orientation;
    if (p_lines.Since("09052019")) {
        p_lines.SkipKey();  // "#Tack"
        f_Tack = p_lines.Int32();
        pv_partRead = StudyPart::Tack;
        p_lines.SkipKey();  // "#ViewPointMode"
        f_ViewPointMode = p_lines.Int32();
        pv_partRead = StudyPart::ViewPoint;
        p_lines.SkipKey();  // "#IdCam"
        f_IdCam = p_lines.Int32();
        pv_partRead = StudyPart::Camera;
        p_lines.SkipKey();  // "#Profiles3DMode"
        f_Profiles3DMode = p_lines.Int32();
    }
    pv_partRead = StudyPart::ProfilesMode;
    if (p_lines.Since("12052019")) {
        p_lines.SkipKey();  // "#SailCategory"
        f_SailCategory = p_lines.Text();
    }
    pv_partRead = StudyPart::SailCategory;
    if (p_lines.Since("16062019")) {
        p_lines.SkipKey();  // "#SailID"
        f_SailID = p_lines.Text();
    }
    pv_partRead = StudyPart::SailID;
    if (p_lines.Since("25092019")) {
        p_lines.SkipKey();  // "#Profiles3DModeDefaultTiltRd"
        f_Profiles3DModeDefaultTiltRd = p_lines.DecimalReal();
    }
    pv_partRead = StudyPart::DefaultTilt;
    if (p_lines.Since("12112024")) {
        p_lines.SkipKey();  // "#BackgroundImageFlip"
        f_BackgroundImageFlipVsX = p_lines.StrictBoolean();
        f_BackgroundImageFlipVsY = p_lines.StrictBoolean();
    }
    pv_partRead = StudyPart::Flips;
}

void t_TWVProject::LoadStudyFromStringList(const t_liste_lignes& p_stringList, std::int32_t& p_genColor,
                                           std::string& pv_error, std::size_t* pv_errorLine,
                                           bool* pv_endedEarly) {
    if (p_stringList.size() < 2)
        return LoadLines(nullptr, p_stringList.size(), p_genColor, pv_error, pv_errorLine, pv_endedEarly);
    tv::StudyLineCursor lines(p_stringList, 2, p_stringList[1]);
    LoadLines(&lines, 2, p_genColor, pv_error, pv_errorLine, pv_endedEarly);
}

void t_TWVProject::LoadStudyFromText(std::string_view p_text, std::int32_t& p_genColor, std::string& pv_error,
                                     std::size_t* pv_errorLine, bool* pv_endedEarly,
                                     tv::StudyPart* pv_lastPartRead, tv::StudyRefusal* pv_refusal) {
    // The first two lines: the heading, then the version tag.
    tv::StudyLineCursor head(p_text, 0, 0, {});
    std::string version;
    try {
        head.SkipKey();
        version = head.Text();
    } catch (const tv::StudyLineCursor::EndOfLines&) {
        return LoadLines(nullptr, head.Position(), p_genColor, pv_error, pv_errorLine, pv_endedEarly,
                         pv_lastPartRead, pv_refusal);
    }
    tv::StudyLineCursor lines(p_text, head.Offset(), 2, std::move(version));
    LoadLines(&lines, 2, p_genColor, pv_error, pv_errorLine, pv_endedEarly, pv_lastPartRead, pv_refusal);
}

void t_TWVProject::LoadLines(tv::StudyLineCursor* p_lines, std::size_t p_count, std::int32_t& p_genColor,
                             std::string& pv_error, std::size_t* pv_errorLine, bool* pv_endedEarly,
                             tv::StudyPart* pv_lastPartRead, tv::StudyRefusal* pv_refusal) {
    using tv::StudyRefusal;
    pv_error.clear();
    if (pv_errorLine) *pv_errorLine = 0;
    if (pv_endedEarly) *pv_endedEarly = false;
    if (pv_lastPartRead) *pv_lastPartRead = tv::StudyPart::None;
    if (pv_refusal) *pv_refusal = StudyRefusal::None;
    const auto fail = [this, &pv_error, pv_errorLine, pv_refusal](StudyRefusal p_refusal,
                                                                  std::size_t p_line) {
        vider();
        f_BackgroundImageOrientation = 1;
        pv_error = p_refusal == StudyRefusal::Empty          ? tv::kStudyErrorEmpty
                   : p_refusal == StudyRefusal::LaterVersion ? tv::kStudyErrorTooOld
                                                             : tv::kStudyErrorInvalid;
        if (pv_errorLine) *pv_errorLine = p_line;
        if (pv_refusal) *pv_refusal = p_refusal;
    };
    // The version tag stands on the second line.
    constexpr std::size_t kVersionLine = 2;
    if (p_count == 0) return fail(StudyRefusal::Empty, 0);
    if (!p_lines) return fail(StudyRefusal::Invalid, kVersionLine);
    const std::string& version = p_lines->Version();
    if (!IsVersionTag(version)) return fail(StudyRefusal::Invalid, kVersionLine);
    // Tags up to the usual one, and the vertical-scale tag; any other later
    // tag may hold lines this program would misread or drop.
    if (est_version_posterieure(tv::kStudyVersion, version) && !tv::CarriesScaleY(version))
        return fail(StudyRefusal::LaterVersion, kVersionLine);

    // Read into a fresh study and commit only when every line was understood.
    t_TWVProject fresh;
    fresh.f_Locked = f_Locked;
    fresh.f_LayerBitmapList.f_loadBitmap = f_LayerBitmapList.f_loadBitmap;
    fresh.f_LayerBitmapList.f_photoFolder = f_LayerBitmapList.f_photoFolder;
    fresh.f_BackgroundImageOrientation = 1;
    std::int32_t colour = 0;
    bool colourRead = false;
    tv::StudyPart part = tv::StudyPart::None;
    try {
        fresh.ReadParts(*p_lines, colour, colourRead, part);
    } catch (const tv::StudyLineCursor::EndOfLines&) {
        // A file that ends early keeps what it holds; the caller is told
        // how far it went.
        if (pv_endedEarly) *pv_endedEarly = true;
        if (pv_lastPartRead) *pv_lastPartRead = part;
    } catch (const tv::StudyFormatError& e) {
        return fail(StudyRefusal::Invalid, static_cast<std::size_t>(e.Line().value_or(0)));
    }
    Swap(fresh);
    if (colourRead) p_genColor = colour;
}

namespace {

// About the lines a tool list writes: per tool its keys, its polygons'
// coordinates and its exported values.
std::size_t EstimatedLines(const t_outilMesureList& p_list) {
    std::size_t lines = 32;
    for (std::int32_t i = 0; i < p_list.Count(); ++i) {
        const t_outilMesure& o = *p_list[i];
        lines +=
            32 +
            2 * static_cast<std::size_t>(o.f_poly.Count() + o.f_PolyRef.Count() + o.f_PolyMesure.Count()) +
            5 * o.f_listeNomValeurs.size();
    }
    return lines;
}

}  // namespace

void t_TWVProject::SaveStudyToStringList(t_liste_lignes& p_stringList, std::int32_t p_genColor) const {
    // Reserved once: a large study's list then grows without moving its lines.
    p_stringList.reserve(p_stringList.size() + 128 +
                         16 * static_cast<std::size_t>(f_LayerBitmapList.Count()) +
                         EstimatedLines(f_liste_outils) + EstimatedLines(f_liste_profil) + f_Comments.size() +
                         2 * f_GlobalParameters.size());
    tv::StudyLineList lines(p_stringList);
    SaveStudyToLines(lines, p_genColor);
}

void t_TWVProject::SaveStudyToLines(tv::StudyLineSink& p_lines, std::int32_t p_genColor) const {
    const std::string version = WrittenVersion();
    const auto since = [&version](const char* p_date) { return est_version_posterieure(p_date, version); };
    tv::StudyLineSink& l = p_lines;
    l.Line("#Tervane Vision File version");
    l.Line(version);
    f_LayerBitmapList.SaveToLines(l, version);
    f_liste_outils.SaveToLines(l, version);
    f_liste_profil.SaveToLines(l, version);
    l.Line("#TwistRef");
    l.IntegerLine(f_indexProfileTwistRef);
    l.RealE6Line(f_twistRefDeg);
    if (since("28042009")) {
        l.Line("#GeneralToolsColor");
        l.IntegerLine(p_genColor);
    }
    if (since("31052011")) {
        l.Line("#Locked");
        l.Line(tv::FlagBMinus1(f_Locked));
    }
    if (since("20112011")) {
        l.Line("#Comments");
        l.IntegerLine(f_Comments.size());
        for (const std::string& c : f_Comments) l.TextLine(c);
    }
    if (since("21112011")) {
        l.Line("#Parameters");
        l.IntegerLine(f_GlobalParameters.size());
        for (std::size_t i = 0; i < f_GlobalParameters.size(); ++i) {
            l.TextLine(f_GlobalParameters[i]);
            l.TextLine(i < f_GlobalParametersValues.size() ? std::string_view(f_GlobalParametersValues[i])
                                                           : std::string_view());
        }
    }
    if (since("22112011")) {
        l.Line("#PTag");
        l.IntegerLine(f_PrivacyTag);
    }
    if (since("16092012")) {
        l.Line("#Background image orientation");
        l.IntegerLine(f_BackgroundImageOrientation);
    }
    if (since("09052019")) {
        l.Line("#Tack");
        l.IntegerLine(f_Tack);
        l.Line("#ViewPointMode");
        l.IntegerLine(f_ViewPointMode);
        l.Line("#IdCam");
        l.IntegerLine(f_IdCam);
        l.Line("#Profiles3DMode");
        l.IntegerLine(f_Profiles3DMode);
    }
    if (since("12052019")) {
        l.Line("#SailCategory");
        l.TextLine(f_SailCategory);
    }
    if (since("16062019")) {
        l.Line("#SailID");
        l.TextLine(f_SailID);
    }
    if (since("25092019")) {
        // A tilt that is not a number would be written "NAN" and refused on reading.
        const float tilt =
            std::isfinite(f_Profiles3DModeDefaultTiltRd) ? f_Profiles3DModeDefaultTiltRd : 0.0f;
        l.Line("#Profiles3DModeDefaultTiltRd");
        l.Line(formater_reel(tilt, 8, false, 0, 0.0f, 0.0f, false, false));
    }
    if (since("12112024")) {
        l.Line("#BackgroundImageFlip");
        l.Line(tv::FlagBMinus1(f_BackgroundImageFlipVsX));
        l.Line(tv::FlagBMinus1(f_BackgroundImageFlipVsY));
    }
}
