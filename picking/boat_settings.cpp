/*
 * Keeps a boat's sail categories in four parallel lists (names, types, tack anchors and head
 * anchors) that share one index. AddSailCategory appends to all four, CategoryIndex finds a name's
 * position, and the three getters read that position from their own list. CommitFrom empties this
 * object, then takes the cameras, lists and mast data of a freshly read one and marks the data as
 * read from a file.
 */
#include "picking/boat_settings.h"

#include "foundation/text_helpers.h"

void t_TWPicking3DSettings::Vider() {
    f_CamSettingsList.clear();
    f_listeSailCat.clear();
    f_listeSailType.Clear();
    f_listeSailTackAncPos.vider();
    f_listeSailHeadAncPos.vider();
    readFromFile = false;
}

t_TWPicking3DSettingsCam& t_TWPicking3DSettings::GetCamSettings(std::int32_t p_index) const {
    // The returned object is owned by the list, so Vider, and CommitFrom through it, frees it.
    if (p_index < 0 || p_index >= CamCount()) throw EListError::OutOfBounds(p_index);
    return *f_CamSettingsList[static_cast<std::size_t>(p_index)];
}

std::int32_t t_TWPicking3DSettings::CategoryIndex(const std::string& p_SailCat) const {
    if (f_listeSailCat.empty()) return -1;
    const std::string_view wanted = tv::TrimBlanksView(p_SailCat);
    for (std::size_t k = 0; k < f_listeSailCat.size(); ++k)
        if (tv::SameTextIgnoringCase(tv::TrimBlanksView(f_listeSailCat[k]), wanted))
            return static_cast<std::int32_t>(k);
    // A name matching no entry falls back to the first category: with {"Main", "Jib"}, " jib "
    // gives 1 and "Genoa" gives 0.
    return 0;
}

t_vect3 t_TWPicking3DSettings::GetSailTackAncPos(const std::string& p_SailCat) const {
    const std::int32_t k = CategoryIndex(p_SailCat);
    // The index found among the names is used directly in the anchor and type lists, so all four
    // must keep the same length and order.
    return k < 0 ? t_vect3{} : f_listeSailTackAncPos[k];
}

t_vect3 t_TWPicking3DSettings::GetSailHeadAncPos(const std::string& p_SailCat) const {
    const std::int32_t k = CategoryIndex(p_SailCat);
    return k < 0 ? t_vect3{} : f_listeSailHeadAncPos[k];
}

std::int32_t t_TWPicking3DSettings::GetSailType(const std::string& p_SailCat) const {
    const std::int32_t k = CategoryIndex(p_SailCat);
    return k < 0 ? 0 : f_listeSailType[k];
}

void t_TWPicking3DSettings::AddSailCategory(const std::string& p_id, std::int32_t p_type,
                                            const t_vect3& p_tack, const t_vect3& p_head) {
    f_listeSailCat.push_back(p_id);
    f_listeSailType.ajouter(p_type);
    f_listeSailTackAncPos.ajouter(p_tack);
    f_listeSailHeadAncPos.ajouter(p_head);
}

void t_TWPicking3DSettings::CommitFrom(t_TWPicking3DSettings& p_read) {
    // Emptying first matters because the types are appended below, and stale entries would break
    // the index shared with the names.
    Vider();
    f_version = p_read.f_version;
    f_comment = p_read.f_comment;
    f_MastBall = p_read.f_MastBall;
    f_MastRotAxisTopPos = p_read.f_MastRotAxisTopPos;
    f_MastTracksDistance = p_read.f_MastTracksDistance;
    // Cameras and names are moved out of p_read, not copied. The computed measurement fields of
    // this object are not touched.
    f_CamSettingsList = std::move(p_read.f_CamSettingsList);
    f_listeSailCat = std::move(p_read.f_listeSailCat);
    for (int k = 0; k < p_read.f_listeSailType.Count(); ++k)
        f_listeSailType.ajouter(p_read.f_listeSailType[k]);
    f_listeSailTackAncPos.transfererFrom(p_read.f_listeSailTackAncPos);
    f_listeSailHeadAncPos.transfererFrom(p_read.f_listeSailHeadAncPos);
    readFromFile = true;
}
