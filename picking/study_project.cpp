/*
 * Clears, tests, copies and swaps a whole t_TWVProject. vider, IsSimilar, TransfererFrom and Swap
 * each go over the same fields in the same order, so a field added to the class has to be added to
 * all four. The lock flag is the one field vider leaves alone, while the other three include it.
 * Reading a study relies on Swap: LoadLines reads into a fresh study and swaps it in once reading
 * has finished or the lines have ended early.
 */
#include "picking/study_project.h"

#include <cmath>
#include <utility>

// Every field except f_Locked goes back to the value a default-built study has. LoadLines' failure
// path calls this and then sets the orientation to 1.
void t_TWVProject::vider() {
    f_twistRefDeg = 0.0f;
    f_indexProfileTwistRef = -1;
    f_LayerBitmapList.vider();
    f_liste_outils.vider();
    f_liste_profil.vider();
    f_Comments.clear();
    f_GlobalParameters.clear();
    f_GlobalParametersValues.clear();
    f_PrivacyTag = -1;
    f_BackgroundImageOrientation = -1;
    f_BackgroundImageFlipVsX = false;
    f_BackgroundImageFlipVsY = false;
    f_Tack = 0;
    f_ViewPointMode = 0;
    f_IdCam = 0;
    f_Profiles3DMode = 0;
    f_Profiles3DModeDefaultTiltRd = 0.0f;
    f_SailCategory.clear();
    f_SailID.clear();
}

// Comments, parameters and sail names are not counted, so a study holding only comments still
// counts as empty.
bool t_TWVProject::IsEmpty() const {
    return f_LayerBitmapList.Count() == 0 && f_liste_outils.Count() == 0 && f_liste_profil.Count() == 0;
}

bool t_TWVProject::IsSimilar(const t_TWVProject& p_project, bool p_testValeursEtNomsValeursProfiles) const {
    const t_TWVProject& o = p_project;
    // Floats are compared within 1e-6 instead of exactly. The negated test also makes a NaN on
    // either side count as a difference, since NaN < 1e-6 is false.
    if (!(std::fabs(f_twistRefDeg - o.f_twistRefDeg) < 1e-6f) ||
        f_indexProfileTwistRef != o.f_indexProfileTwistRef)
        return false;
    if (!f_LayerBitmapList.IsSimilar(o.f_LayerBitmapList)) return false;
    // Tools always compare their values and value names; only the profiles follow the caller's
    // flag.
    if (!f_liste_outils.IsSimilar(o.f_liste_outils, true)) return false;
    if (!f_liste_profil.IsSimilar(o.f_liste_profil, p_testValeursEtNomsValeursProfiles)) return false;
    // Vectors compare element by element, so reordered comments or parameters count as a change.
    if (f_Locked != o.f_Locked || f_Comments != o.f_Comments || f_GlobalParameters != o.f_GlobalParameters ||
        f_GlobalParametersValues != o.f_GlobalParametersValues)
        return false;
    if (f_PrivacyTag != o.f_PrivacyTag || f_BackgroundImageOrientation != o.f_BackgroundImageOrientation ||
        f_BackgroundImageFlipVsX != o.f_BackgroundImageFlipVsX ||
        f_BackgroundImageFlipVsY != o.f_BackgroundImageFlipVsY || f_Tack != o.f_Tack ||
        f_ViewPointMode != o.f_ViewPointMode || f_IdCam != o.f_IdCam ||
        f_Profiles3DMode != o.f_Profiles3DMode)
        return false;
    if (!(std::fabs(f_Profiles3DModeDefaultTiltRd - o.f_Profiles3DModeDefaultTiltRd) < 1e-6f)) return false;
    return f_SailCategory == o.f_SailCategory && f_SailID == o.f_SailID;
}

void t_TWVProject::TransfererFrom(const t_TWVProject& p_source) {
    // Transferring a study onto itself does nothing.
    if (&p_source == this) return;
    f_twistRefDeg = p_source.f_twistRefDeg;
    f_indexProfileTwistRef = p_source.f_indexProfileTwistRef;
    // The three lists copy through their own TransfererFrom instead of assignment.
    f_LayerBitmapList.TransfererFrom(p_source.f_LayerBitmapList);
    f_liste_outils.TransfererFrom(p_source.f_liste_outils);
    f_liste_profil.TransfererFrom(p_source.f_liste_profil);
    f_Locked = p_source.f_Locked;
    f_Comments = p_source.f_Comments;
    f_GlobalParameters = p_source.f_GlobalParameters;
    f_GlobalParametersValues = p_source.f_GlobalParametersValues;
    f_PrivacyTag = p_source.f_PrivacyTag;
    f_BackgroundImageOrientation = p_source.f_BackgroundImageOrientation;
    f_BackgroundImageFlipVsX = p_source.f_BackgroundImageFlipVsX;
    f_BackgroundImageFlipVsY = p_source.f_BackgroundImageFlipVsY;
    f_Tack = p_source.f_Tack;
    f_ViewPointMode = p_source.f_ViewPointMode;
    f_IdCam = p_source.f_IdCam;
    f_Profiles3DMode = p_source.f_Profiles3DMode;
    f_Profiles3DModeDefaultTiltRd = p_source.f_Profiles3DModeDefaultTiltRd;
    f_SailCategory = p_source.f_SailCategory;
    f_SailID = p_source.f_SailID;
}

// Exchanges every field, the lock flag included. LoadLines copies this study's lock flag into the
// fresh study before reading, so the flag keeps its value when the swap commits the read.
void t_TWVProject::Swap(t_TWVProject& p_other) noexcept {
    std::swap(f_twistRefDeg, p_other.f_twistRefDeg);
    std::swap(f_indexProfileTwistRef, p_other.f_indexProfileTwistRef);
    f_LayerBitmapList.Swap(p_other.f_LayerBitmapList);
    f_liste_outils.Swap(p_other.f_liste_outils);
    f_liste_profil.Swap(p_other.f_liste_profil);
    std::swap(f_Locked, p_other.f_Locked);
    std::swap(f_Comments, p_other.f_Comments);
    std::swap(f_GlobalParameters, p_other.f_GlobalParameters);
    std::swap(f_GlobalParametersValues, p_other.f_GlobalParametersValues);
    std::swap(f_PrivacyTag, p_other.f_PrivacyTag);
    std::swap(f_BackgroundImageOrientation, p_other.f_BackgroundImageOrientation);
    std::swap(f_BackgroundImageFlipVsX, p_other.f_BackgroundImageFlipVsX);
    std::swap(f_BackgroundImageFlipVsY, p_other.f_BackgroundImageFlipVsY);
    std::swap(f_Tack, p_other.f_Tack);
    std::swap(f_ViewPointMode, p_other.f_ViewPointMode);
    std::swap(f_IdCam, p_other.f_IdCam);
    std::swap(f_Profiles3DMode, p_other.f_Profiles3DMode);
    std::swap(f_Profiles3DModeDefaultTiltRd, p_other.f_Profiles3DModeDefaultTiltRd);
    std::swap(f_SailCategory, p_other.f_SailCategory);
    std::swap(f_SailID, p_other.f_SailID);
}
