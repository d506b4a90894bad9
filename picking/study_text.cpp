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
bool EchelleVerticalePropre(const t_LayerBitmap& p_layer) {
    return tv::RealToE6(p_layer.f_scaleY) != tv::RealToE6(p_layer.f_scaleX);
}

}  // namespace

std::string t_TWVProject::VersionEcrite() const {
    for (std::int32_t i = 0; i < f_LayerBitmapList.Count(); ++i)
        if (EchelleVerticalePropre(*f_LayerBitmapList.get_LayerBitmap(i)))
            return std::string(tv::kStudyVersionScaleY);
    return std::string(tv::kStudyVersion);
}

void t_TWVProject::Lire(tv::StudyLineCursor& p_lignes, std::int32_t& pv_genColor, bool& pv_genColorLue,
                        tv::StudyPart& pv_lu) {
    using tv::StudyPart;
    pv_lu = StudyPart::None;
    f_LayerBitmapList.loadFromStringList(p_lignes);
    pv_lu = StudyPart::Layers;
    f_liste_outils.loadFromStringList(p_lignes);
    pv_lu = StudyPart::Tools;
    f_liste_profil.loadFromStringList(p_lignes);
    pv_lu = StudyPart::Profiles;

    p_lignes.SkipKey();  // "#TwistRef"
    f_indexProfileTwistRef = p_lignes.Int32();
    f_twistRefDeg = p_lignes.RealE6();
    pv_lu = StudyPart::TwistReference;

    if (p_lignes.Since("28042009")) {
        p_lignes.SkipKey();  // "#GeneralToolsColor"
        pv_genColor = p_lignes.Int32();
        pv_genColorLue = true;
    }
    pv_lu = StudyPart::ToolsColour;
    if (p_lignes.Since("31052011")) {
        p_lignes.SkipKey();  // "#Locked"
        f_Locked = p_lignes.StrictBoolean();
    }
    pv_lu = StudyPart::Lock;
    // Lines that end inside a list stop it without an error: the list counts
    // as read only with its whole count of entries, and the next key line
    // finds the end.
    if (p_lignes.Since("20112011")) {
        p_lignes.SkipKey();  // "#Comments"
        const std::int32_t n = p_lignes.Int32();
        std::int32_t i = 0;
        for (; i < n && !p_lignes.AtEnd(); ++i) f_Comments.push_back(p_lignes.Text());
        if (i >= n) pv_lu = StudyPart::Comments;
    } else {
        pv_lu = StudyPart::Comments;
    }
    if (p_lignes.Since("21112011")) {
        p_lignes.SkipKey();  // "#Parameters"
        const std::int32_t n = p_lignes.Int32();
        std::int32_t i = 0;
        for (; i < n && !p_lignes.AtEnd(); ++i) {
            std::string nom = p_lignes.Text();
            std::string valeur = p_lignes.Text();
            f_GlobalParameters.push_back(std::move(nom));
            f_GlobalParametersValues.push_back(std::move(valeur));
        }
        if (i >= n) pv_lu = StudyPart::Parameters;
    } else {
        pv_lu = StudyPart::Parameters;
    }
    if (p_lignes.Since("22112011")) {
        p_lignes.SkipKey();  // "#PTag"
        f_PrivacyTag = p_lignes.Int32();
    } else {
        f_PrivacyTag = 0;
    }
    pv_lu = StudyPart::Tag;
    if (p_lignes.Since("16092012")) {
        p_lignes.SkipKey();  // "#Background image orientation"
        f_BackgroundImageOrientation = p_lignes.Int32();
    }
    pv_lu = StudyPart::Orientation;
    if (p_lignes.Since("09052019")) {
        p_lignes.SkipKey();  // "#Tack"
        f_Tack = p_lignes.Int32();
        pv_lu = StudyPart::Tack;
        p_lignes.SkipKey();  // "#ViewPointMode"
        f_ViewPointMode = p_lignes.Int32();
        pv_lu = StudyPart::ViewPoint;
        p_lignes.SkipKey();  // "#IdCam"
        f_IdCam = p_lignes.Int32();
        pv_lu = StudyPart::Camera;
        p_lignes.SkipKey();  // "#Profiles3DMode"
        f_Profiles3DMode = p_lignes.Int32();
    }
    pv_lu = StudyPart::ProfilesMode;
    if (p_lignes.Since("12052019")) {
        p_lignes.SkipKey();  // "#SailCategory"
        f_SailCategory = p_lignes.Text();
    }
    pv_lu = StudyPart::SailCategory;
    if (p_lignes.Since("16062019")) {
        p_lignes.SkipKey();  // "#SailID"
        f_SailID = p_lignes.Text();
    }
    pv_lu = StudyPart::SailID;
    if (p_lignes.Since("25092019")) {
        p_lignes.SkipKey();  // "#Profiles3DModeDefaultTiltRd"
        f_Profiles3DModeDefaultTiltRd = p_lignes.DecimalReal();
    }
    pv_lu = StudyPart::DefaultTilt;
    if (p_lignes.Since("12112024")) {
        p_lignes.SkipKey();  // "#BackgroundImageFlip"
        f_BackgroundImageFlipVsX = p_lignes.StrictBoolean();
        f_BackgroundImageFlipVsY = p_lignes.StrictBoolean();
    }
    pv_lu = StudyPart::Flips;
}

void t_TWVProject::LoadStudyFromStringList(const t_liste_lignes& p_stringList, std::int32_t& p_genColor,
                                           std::string& pv_error, std::size_t* pv_errorLine,
                                           bool* pv_endedEarly) {
    if (p_stringList.size() < 2)
        return Charger(nullptr, p_stringList.size(), p_genColor, pv_error, pv_errorLine, pv_endedEarly);
    tv::StudyLineCursor lignes(p_stringList, 2, p_stringList[1]);
    Charger(&lignes, 2, p_genColor, pv_error, pv_errorLine, pv_endedEarly);
}

void t_TWVProject::LoadStudyFromText(std::string_view p_text, std::int32_t& p_genColor, std::string& pv_error,
                                     std::size_t* pv_errorLine, bool* pv_endedEarly,
                                     tv::StudyPart* pv_lastPartRead) {
    // The first two lines: the heading, then the version tag.
    tv::StudyLineCursor tete(p_text, 0, 0, {});
    std::string version;
    try {
        tete.SkipKey();
        version = tete.Text();
    } catch (const tv::StudyLineCursor::EndOfLines&) {
        return Charger(nullptr, tete.Position(), p_genColor, pv_error, pv_errorLine, pv_endedEarly,
                       pv_lastPartRead);
    }
    tv::StudyLineCursor lignes(p_text, tete.Offset(), 2, std::move(version));
    Charger(&lignes, 2, p_genColor, pv_error, pv_errorLine, pv_endedEarly, pv_lastPartRead);
}

void t_TWVProject::Charger(tv::StudyLineCursor* p_lignes, std::size_t p_count, std::int32_t& p_genColor,
                           std::string& pv_error, std::size_t* pv_errorLine, bool* pv_endedEarly,
                           tv::StudyPart* pv_lastPartRead) {
    pv_error.clear();
    if (pv_errorLine) *pv_errorLine = 0;
    if (pv_endedEarly) *pv_endedEarly = false;
    if (pv_lastPartRead) *pv_lastPartRead = tv::StudyPart::None;
    const auto echec = [this, &pv_error, pv_errorLine](const char* p_message, std::size_t p_line) {
        vider();
        f_BackgroundImageOrientation = 1;
        pv_error = p_message;
        if (pv_errorLine) *pv_errorLine = p_line;
    };
    // The version tag stands on the second line.
    constexpr std::size_t kVersionLine = 2;
    if (p_count == 0) return echec(tv::kStudyErrorEmpty, 0);
    if (!p_lignes) return echec(tv::kStudyErrorInvalid, kVersionLine);
    const std::string& version = p_lignes->Version();
    if (!IsVersionTag(version)) return echec(tv::kStudyErrorInvalid, kVersionLine);
    // Tags up to the usual one, and the vertical-scale tag; any other later
    // tag may hold lines this program would misread or drop.
    if (est_version_posterieure(tv::kStudyVersion, version) && !tv::CarriesScaleY(version))
        return echec(tv::kStudyErrorTooOld, kVersionLine);

    // Read into a fresh study and commit only when every line was understood.
    t_TWVProject lu;
    lu.f_Locked = f_Locked;
    lu.f_LayerBitmapList.f_loadBitmap = f_LayerBitmapList.f_loadBitmap;
    lu.f_LayerBitmapList.f_photoFolder = f_LayerBitmapList.f_photoFolder;
    lu.f_BackgroundImageOrientation = 1;
    std::int32_t couleur = 0;
    bool couleurLue = false;
    tv::StudyPart partie = tv::StudyPart::None;
    try {
        lu.Lire(*p_lignes, couleur, couleurLue, partie);
    } catch (const tv::StudyLineCursor::EndOfLines&) {
        // A file that ends early keeps what it holds; the caller is told
        // how far it went.
        if (pv_endedEarly) *pv_endedEarly = true;
        if (pv_lastPartRead) *pv_lastPartRead = partie;
    } catch (const tv::StudyFormatError& e) {
        return echec(tv::kStudyErrorInvalid, static_cast<std::size_t>(e.Line().value_or(0)));
    }
    Echanger(lu);
    if (couleurLue) p_genColor = couleur;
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
    tv::StudyLineList lignes(p_stringList);
    SaveStudyToLines(lignes, p_genColor);
}

void t_TWVProject::SaveStudyToLines(tv::StudyLineSink& p_lignes, std::int32_t p_genColor) const {
    const std::string version = VersionEcrite();
    const auto depuis = [&version](const char* p_date) { return est_version_posterieure(p_date, version); };
    tv::StudyLineSink& l = p_lignes;
    l.Line("#Tervane Vision File version");
    l.Line(version);
    f_LayerBitmapList.SaveToLines(l, version);
    f_liste_outils.SaveToLines(l, version);
    f_liste_profil.SaveToLines(l, version);
    l.Line("#TwistRef");
    l.IntegerLine(f_indexProfileTwistRef);
    l.RealE6Line(f_twistRefDeg);
    if (depuis("28042009")) {
        l.Line("#GeneralToolsColor");
        l.IntegerLine(p_genColor);
    }
    if (depuis("31052011")) {
        l.Line("#Locked");
        l.Line(tv::FlagBMinus1(f_Locked));
    }
    if (depuis("20112011")) {
        l.Line("#Comments");
        l.IntegerLine(f_Comments.size());
        for (const std::string& c : f_Comments) l.TextLine(c);
    }
    if (depuis("21112011")) {
        l.Line("#Parameters");
        l.IntegerLine(f_GlobalParameters.size());
        for (std::size_t i = 0; i < f_GlobalParameters.size(); ++i) {
            l.TextLine(f_GlobalParameters[i]);
            l.TextLine(i < f_GlobalParametersValues.size() ? std::string_view(f_GlobalParametersValues[i])
                                                           : std::string_view());
        }
    }
    if (depuis("22112011")) {
        l.Line("#PTag");
        l.IntegerLine(f_PrivacyTag);
    }
    if (depuis("16092012")) {
        l.Line("#Background image orientation");
        l.IntegerLine(f_BackgroundImageOrientation);
    }
    if (depuis("09052019")) {
        l.Line("#Tack");
        l.IntegerLine(f_Tack);
        l.Line("#ViewPointMode");
        l.IntegerLine(f_ViewPointMode);
        l.Line("#IdCam");
        l.IntegerLine(f_IdCam);
        l.Line("#Profiles3DMode");
        l.IntegerLine(f_Profiles3DMode);
    }
    if (depuis("12052019")) {
        l.Line("#SailCategory");
        l.TextLine(f_SailCategory);
    }
    if (depuis("16062019")) {
        l.Line("#SailID");
        l.TextLine(f_SailID);
    }
    if (depuis("25092019")) {
        // A tilt that is not a number would be written "NAN" and refused on reading.
        const float tilt =
            std::isfinite(f_Profiles3DModeDefaultTiltRd) ? f_Profiles3DModeDefaultTiltRd : 0.0f;
        l.Line("#Profiles3DModeDefaultTiltRd");
        l.Line(formater_reel(tilt, 8, false, 0, 0.0f, 0.0f, false, false));
    }
    if (depuis("12112024")) {
        l.Line("#BackgroundImageFlip");
        l.Line(tv::FlagBMinus1(f_BackgroundImageFlipVsX));
        l.Line(tv::FlagBMinus1(f_BackgroundImageFlipVsY));
    }
}
