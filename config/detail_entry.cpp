/*
 * Copies, compares and reloads the picture of one production-detail entry. Copying is the
 * defaulted member-wise copy, so copies share the read-only picture object. The comparison always
 * tests a fixed core of fields and adds those its flags select.
 */
#include "config/detail_entry.h"

#include <cmath>

namespace {

// Largest gap between two print sizes that still counts as equal; the floats are widened to double
// before subtracting.
constexpr double kPrintSizeTolerance = 1e-6;

// Example: 12.5 against 12.5 gives a gap of 0 and is equal, while 12.5 against 12.6 differs; two
// unset sizes of -1 compare equal.
bool PrintSizesDiffer(float a, float b) {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) > kPrintSizeTolerance;
}

}  // namespace

std::unique_ptr<t_ElemSailProductionDetails> t_ElemSailProductionDetails::copie(
    const t_ElemSailProductionDetails& p_source) {
    return std::make_unique<t_ElemSailProductionDetails>(p_source);
}

void t_ElemSailProductionDetails::copierValeursFrom(const t_ElemSailProductionDetails& p_source) {
    // Skips the work when copying onto itself; otherwise the defaulted assignment replaces every
    // field.
    if (&p_source == this) return;
    *this = p_source;  // the picture is read-only and shared, which is as good as a copy
}

void t_ElemSailProductionDetails::LoadPictureFromFile() {
    // Cleared first, so a load that raises PictureError leaves the entry with no picture rather
    // than its previous one.
    f_picture.reset();
    f_picture = tv::LoadDetailPictureFile(f_pictureFilename);
}

bool t_ElemSailProductionDetails::IsElemSailProductionDetailsSimilar(
    const t_ElemSailProductionDetails& p_ref, bool p_testValues, bool p_testChecked, bool p_testOption_Hidden,
    bool p_testOption_MemeLigne, bool p_testOption_HiddenFromTemplate,
    bool p_testOption_NotPrintedFromTemplate, bool p_testValueFormula, bool p_testConditionFormula,
    bool p_testElemVisibleFromFormula) const {
    if (f_title != p_ref.f_title || f_ID != p_ref.f_ID || f_datatype != p_ref.f_datatype ||
        f_comboRef != p_ref.f_comboRef)
        return false;
    if (p_testValues && f_value != p_ref.f_value) return false;
    if (p_testOption_Hidden && Option_Hidden() != p_ref.Option_Hidden()) return false;
    if (p_testOption_MemeLigne && Option_MemeLigne() != p_ref.Option_MemeLigne()) return false;
    if (p_testOption_HiddenFromTemplate && Option_HiddenFromTemplate() != p_ref.Option_HiddenFromTemplate())
        return false;
    if (p_testOption_NotPrintedFromTemplate &&
        Option_NotPrintedFromTemplate() != p_ref.Option_NotPrintedFromTemplate())
        return false;
    if (p_testChecked && f_checked != p_ref.f_checked) return false;
    if (p_testValueFormula && f_valueFormula != p_ref.f_valueFormula) return false;
    if (p_testConditionFormula && f_conditionFormula != p_ref.f_conditionFormula) return false;
    if (p_testElemVisibleFromFormula && f_elemVisibleFromFormula != p_ref.f_elemVisibleFromFormula)
        return false;
    // These are compared whatever the flags say; f_ManualOverride is not part of the comparison.
    if (f_pictureFilename != p_ref.f_pictureFilename) return false;
    return !PrintSizesDiffer(f_picturePrintWidth, p_ref.f_picturePrintWidth) &&
           !PrintSizesDiffer(f_picturePrintHeight, p_ref.f_picturePrintHeight);
}
