#pragma once
// t_TWVProject: the study of one photograph, everything the user adds to it:
// image layers, measurer tools, stripe profiles, the twist reference, the
// lock flag, comments, global parameter values and the 3D choices. It is
// stored beside the photograph as lines of text (study_file.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_streams.h"
#include "picking/layer_bitmap.h"
#include "picking/measurement_tool_list.h"

namespace tv {

// The parts of a study's lines, in the order the file holds them: how far
// the lines of a file cut short were read (the last part read whole).
enum class StudyPart : std::uint8_t {
    None,
    Layers,
    Tools,
    Profiles,
    TwistReference,
    ToolsColour,
    Lock,
    Comments,
    Parameters,
    Tag,
    Orientation,
    Tack,
    ViewPoint,
    Camera,
    ProfilesMode,
    SailCategory,
    SailID,
    DefaultTilt,
    Flips,
};

// Why the study reader refused a study's lines (None: it did not).
enum class StudyRefusal : std::uint8_t {
    None,
    Empty,         // "Error: empty file!"
    Invalid,       // "Error: invalid file!"
    LaterVersion,  // "Error: your software version is too old to open this file!"
};

}  // namespace tv

class t_TWVProject {
public:
    t_TWVProject() = default;
    t_TWVProject(const t_TWVProject&) = delete;
    t_TWVProject& operator=(const t_TWVProject&) = delete;

    float f_twistRefDeg = 0.0f;
    std::int32_t f_indexProfileTwistRef = -1;  // -1: no twist reference
    t_LayerBitmapList f_LayerBitmapList;
    t_outilMesureList f_liste_outils;  // measurer tools
    t_outilMesureList f_liste_profil;  // stripe profiles
    bool f_Locked = false;             // kept by vider
    std::vector<std::string> f_Comments;
    std::vector<std::string> f_GlobalParameters;
    std::vector<std::string> f_GlobalParametersValues;  // same index as the names
    std::int32_t f_PrivacyTag = -1;
    // EXIF-style turn of the photograph (3, 6, 8); negative: not decided yet.
    std::int32_t f_BackgroundImageOrientation = -1;
    bool f_BackgroundImageFlipVsX = false;  // mirrored top to bottom
    bool f_BackgroundImageFlipVsY = false;  // mirrored left to right
    std::int32_t f_Tack = 0;                // 0 starboard, 1 port
    std::int32_t f_ViewPointMode = 0;       // 0 from deck, 1 from top
    std::int32_t f_IdCam = 0;
    std::int32_t f_Profiles3DMode = 0;
    float f_Profiles3DModeDefaultTiltRd = 0.0f;
    std::string f_SailCategory;
    std::string f_SailID;

    // Becomes an exact copy of the source, every field (layer pictures,
    // tools and profiles copies of their own): what reading the same text
    // into a study that starts as the source's did gives, without the parse.
    void TransfererFrom(const t_TWVProject& p_source);
    // Back to the cleared values; the lock flag keeps its value.
    void vider();
    // No layer, no tool and no profile.
    bool IsEmpty() const;
    // The unsaved-changes test: the profiles' values and value names are
    // compared only when asked.
    bool IsSimilar(const t_TWVProject& p_project, bool p_testValeursEtNomsValeursProfiles) const;

    // Reads the study from its lines. pv_error becomes empty on success, or
    // "Error: empty file!", "Error: invalid file!" or "Error: your software
    // version is too old to open this file!"; with an error the study is
    // left cleared. The lines end silently: what was read stays. A value
    // line that does not parse makes the file invalid: nothing of it is
    // applied. p_genColor receives the general tool colour when the file has
    // one. A layer picture that cannot be decoded raises tv::PictureError and
    // leaves the study as it was. With an error, pv_errorLine (when given)
    // receives the line (from 1) where reading stopped: the malformed value,
    // or the version line; 0 for an empty file. pv_endedEarly (when given)
    // tells whether the lines ended before the study did: the file was cut,
    // which the reader itself does not count as an error.
    void LoadStudyFromStringList(const t_liste_lignes& p_stringList, std::int32_t& p_genColor,
                                 std::string& pv_error, std::size_t* pv_errorLine = nullptr,
                                 bool* pv_endedEarly = nullptr);
    // The same from the study's decoded text, whose lines are those
    // tv::SplitLines makes of it; they are read where they lie, without the
    // list of lines being built. For lines that ended early,
    // pv_lastPartRead (when given) receives the last part read whole; the
    // parts after it keep their cleared values. pv_refusal (when given)
    // receives why the lines were refused, None when they were not.
    void LoadStudyFromText(std::string_view p_text, std::int32_t& p_genColor, std::string& pv_error,
                           std::size_t* pv_errorLine = nullptr, bool* pv_endedEarly = nullptr,
                           tv::StudyPart* pv_lastPartRead = nullptr, tv::StudyRefusal* pv_refusal = nullptr);
    // Appends the study's lines; p_genColor is written as the general tool
    // colour.
    void SaveStudyToStringList(t_liste_lignes& p_stringList, std::int32_t p_genColor) const;
    // The same lines, handed to the sink in order.
    void SaveStudyToLines(tv::StudyLineSink& p_lines, std::int32_t p_genColor) const;

    // The version tag SaveStudyToStringList writes: the usual one unless a
    // layer's vertical scale would otherwise be lost.
    std::string WrittenVersion() const;

private:
    void Swap(t_TWVProject& p_other) noexcept;
    // pv_partRead follows the parts as they are read whole.
    void ReadParts(tv::StudyLineCursor& p_lines, std::int32_t& pv_genColor, bool& pv_genColorRead,
                   tv::StudyPart& pv_partRead);
    // p_lines stands on the line after the version tag, whose tag it
    // carries; without one (p_lines null) the lines held only p_count < 2 lines.
    void LoadLines(tv::StudyLineCursor* p_lines, std::size_t p_count, std::int32_t& p_genColor,
                   std::string& pv_error, std::size_t* pv_errorLine, bool* pv_endedEarly,
                   tv::StudyPart* pv_lastPartRead = nullptr, tv::StudyRefusal* pv_refusal = nullptr);
};

namespace tv {

inline constexpr const char* kStudyErrorEmpty = "Error: empty file!";
inline constexpr const char* kStudyErrorInvalid = "Error: invalid file!";
inline constexpr const char* kStudyErrorTooOld = "Error: your software version is too old to open this file!";

}  // namespace tv
