/*
 * Turns a stored solver ordinal into its type, gives each solver's fixed axis-change matrix and
 * its inverse, and implements the section-properties list. The list's editing methods check
 * indices and raise EListError, except set_element, which appends past the end. The lookups scan
 * every record by height, so the records need no order.
 */
#include "rig/model_types.h"

#include <cmath>

#include "foundation/errors.h"

t_modelType ModelTypeFromInteger(std::int32_t p_value) {
    switch (p_value) {
        case 1:
            return MT_NASTRAN;
        case 2:
            return MT_EF;
        case 3:
            return MT_IQ;
        default:
            return MT_RUVURIDA;
    }
}

namespace {

t_mat44 FromRows(const t_vect4& r1, const t_vect4& r2, const t_vect4& r3) {
    return {{r1, r2, r3, {0, 0, 0, 1}}};
}

}  // namespace

// Read as rows, the RUVURIDA and EF matrix sends (x, y, z) to (x, -z, y): rig point (1, 2, 3)
// becomes (1, -3, 2), and the inverse below brings it back.
t_mat44 MatriceMiseEnPlaceCST(t_modelType p_modelType, bool p_invertTack) {
    switch (p_modelType) {
        case MT_RUVURIDA:
        case MT_EF:
            return FromRows({1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0});
        case MT_NASTRAN:
            // NASTRAN sends (x, y, z) to (-x, z, y); applying it twice gives the identity.
            return FromRows({-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
        case MT_IQ:
            // IQ flips x, and also z when the tack is inverted.
            return p_invertTack ? FromRows({-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0})
                                : FromRows({-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0});
    }
    // Reached only for values outside the four enumerators, each of which returns above.
    return mat44_identite;
}

t_mat44 MatriceMiseEnPlaceCSTInverse(t_modelType p_modelType, bool p_invertTack) {
    if (p_modelType == MT_RUVURIDA || p_modelType == MT_EF)
        return FromRows({1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0});
    // NASTRAN and IQ are their own inverses; other values the identity.
    return MatriceMiseEnPlaceCST(p_modelType, p_invertTack);
}

void t_listeSectionProperties::inserer(const t_sectionProperties& p_sectionProperties, std::int32_t p_pos) {
    if (p_pos < 0 || p_pos > Count()) throw EListError::OutOfBounds(p_pos);
    f_items.insert(f_items.begin() + p_pos, p_sectionProperties);
}

t_sectionProperties t_listeSectionProperties::get_element(std::int32_t p_index) const {
    if (p_index < 0 || p_index >= Count()) throw EListError::OutOfBounds(p_index);
    return f_items[static_cast<std::size_t>(p_index)];
}

void t_listeSectionProperties::set_element(std::int32_t p_index, const t_sectionProperties& p_value) {
    if (p_index < 0) throw EListError::OutOfBounds(p_index);
    // Any index at or past the end appends one record, so index 10 on a list of 3 stores the
    // record at index 3.
    if (p_index >= Count())
        f_items.push_back(p_value);
    else
        f_items[static_cast<std::size_t>(p_index)] = p_value;
}

void t_listeSectionProperties::supprimer(std::int32_t p_index) {
    if (p_index < 0 || p_index >= Count()) throw EListError::OutOfBounds(p_index);
    f_items.erase(f_items.begin() + p_index);
}

void t_listeSectionProperties::transfererFrom(const t_listeSectionProperties& p_source) {
    // Copying a list onto itself does nothing; otherwise every record is replaced. With copy
    // assignment deleted, this is how one list is copied into another.
    if (&p_source == this) return;
    f_items = p_source.f_items;
}

bool t_listeSectionProperties::FindPropAvEtAp(float p_h, t_sectionProperties& pv_sectionPropBase,
                                              t_sectionProperties& pv_sectionPropTete) const {
    float hBefore = -1e10f, hAfter = 1e10f, hMin = 1e10f, hMax = -1e10f;
    int iBefore = -1, iAfter = -1, iMin = -1, iMax = -1;
    bool foundBefore = false, foundAfter = false;
    for (int i = 0; i < Count(); ++i) {
        const float h = f_items[static_cast<std::size_t>(i)].Sec_Height;
        // A record exactly at p_h counts as the base; among equal heights the first record is
        // kept, as only strictly better ones replace it.
        if (p_h >= h) {
            if (h > hBefore) {
                hBefore = h;
                iBefore = i;
            }
            foundBefore = true;
        } else {
            if (h < hAfter) {
                hAfter = h;
                iAfter = i;
            }
            foundAfter = true;
        }
        if (h < hMin) {
            hMin = h;
            iMin = i;
        }
        if (h > hMax) {
            hMax = h;
            iMax = i;
        }
    }
    int iBase, iTop;
    if (foundBefore && foundAfter) {
        iBase = iBefore;
        iTop = iAfter;
    } else if (foundBefore) {
        iBase = iBefore;
        iTop = iMax;
    } else if (foundAfter) {
        iBase = iMin;
        iTop = iAfter;
    } else {
        return false;
    }
    // Heights beyond +-1e10 (or NaN) leave an index unset: use the other one.
    if (iBase < 0) iBase = iTop;
    if (iTop < 0) iTop = iBase;
    if (iBase < 0) return false;
    pv_sectionPropBase = f_items[static_cast<std::size_t>(iBase)];
    pv_sectionPropTete = f_items[static_cast<std::size_t>(iTop)];
    return true;
}

t_sectionProperties t_listeSectionProperties::FindPropHMin() const {
    t_sectionProperties result = k_sectionPropertiesDefaut;
    // Records at or above 1e10 are never picked, so a list holding only such records also returns
    // the default.
    float hMin = 1e10f;
    for (const t_sectionProperties& p : f_items) {
        if (p.Sec_Height < hMin) {
            hMin = p.Sec_Height;
            result = p;
        }
    }
    return result;
}

float t_listeSectionProperties::GetESMax() const {
    // Compared in double and narrowed to float only at the end.
    double largest = 0.0;
    for (const t_sectionProperties& p : f_items)
        if (std::fabs(p.Sec_ES) > largest) largest = std::fabs(p.Sec_ES);
    return static_cast<float>(largest);
}

bool t_listeSectionProperties::SectionPropertiesOk(bool p_checkES) const {
    for (const t_sectionProperties& p : f_items) {
        if ((p_checkES && p.Sec_ES < 0.001) || p.Sec_EIy < 0.001 || p.Sec_EIz < 0.001 || p.Sec_GJ < 0.001)
            return false;
    }
    return true;
}

bool t_listeSectionProperties::SectionPropertiesCoherentes(std::string& pv_msg) const {
    pv_msg.clear();
    return true;
}
