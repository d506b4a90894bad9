#pragma once
// One entry of a production-detail template: what a sail's production sheet
// shows on one line (title, identifier, value or choice, display options,
// formulas and an optional picture).

#include <cstdint>
#include <memory>
#include <string>

#include "config/detail_picture.h"
#include "foundation/stream.h"
#include "foundation/value_types.h"

class t_ElemSailProductionDetails {
public:
    std::string f_title;
    std::string f_ID;
    // Kind of value, interpreted by the windows that edit and print templates.
    std::int32_t f_datatype = 0;
    std::string f_value;
    // Name of the choice list the value is taken from.
    std::string f_comboRef;
    // Bit 0 hidden, bit 1 on the same line, bit 2 hidden from the template,
    // bit 3 not printed from the template.
    std::int32_t f_optionElem = 0;
    bool f_checked = false;
    bool f_ManualOverride = false;
    std::string f_valueFormula;
    std::string f_conditionFormula;
    std::string f_pictureFilename;
    // -1 = not set.
    float f_picturePrintWidth = -1.0f;
    float f_picturePrintHeight = -1.0f;
    tv::DetailPictureRef f_picture;
    bool f_elemVisibleFromFormula = true;

    t_ElemSailProductionDetails() = default;
    t_ElemSailProductionDetails(const t_ElemSailProductionDetails&) = default;
    t_ElemSailProductionDetails& operator=(const t_ElemSailProductionDetails&) = default;

    static std::unique_ptr<t_ElemSailProductionDetails> copie(const t_ElemSailProductionDetails& p_source);
    // Every field, f_checked and f_ManualOverride included.
    void copierValeursFrom(const t_ElemSailProductionDetails& p_source);

    bool Option_Hidden() const { return (f_optionElem & 1) != 0; }
    bool Option_MemeLigne() const { return (f_optionElem & 2) != 0; }
    bool Option_HiddenFromTemplate() const { return (f_optionElem & 4) != 0; }
    bool Option_NotPrintedFromTemplate() const { return (f_optionElem & 8) != 0; }
    void SetOption_Hidden(bool p_val) { SetBit(1, p_val); }
    void SetOption_MemeLigne(bool p_val) { SetBit(2, p_val); }
    void SetOption_HiddenFromTemplate(bool p_val) { SetBit(4, p_val); }
    void SetOption_NotPrintedFromTemplate(bool p_val) { SetBit(8, p_val); }

    void ClearPicture() { f_picture.reset(); }
    // Drops the picture, then loads the file f_pictureFilename (trimmed)
    // names when it exists; a missing file leaves no picture, silently.
    void LoadPictureFromFile();

    // False at the first difference: title, identifier, kind and choice-list
    // name always; the flagged fields; then the picture file name and print
    // sizes (within 1e-6). Texts compare exactly; pictures are not compared.
    bool IsElemSailProductionDetailsSimilar(const t_ElemSailProductionDetails& p_ref, bool p_testValues,
                                            bool p_testChecked, bool p_testOption_Hidden,
                                            bool p_testOption_MemeLigne, bool p_testOption_HiddenFromTemplate,
                                            bool p_testOption_NotPrintedFromTemplate, bool p_testValueFormula,
                                            bool p_testConditionFormula,
                                            bool p_testElemVisibleFromFormula) const;

    // Stream record (see detail_template_stream.h for the layout).
    static std::unique_ptr<t_ElemSailProductionDetails> ESPD_LoadFromStream(
        tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
        const tv::PictureLimits& p_limits = {});
    void ESPD_ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                bool p_savePicture) const;

private:
    void SetBit(std::int32_t bit, bool on) {
        f_optionElem = on ? (f_optionElem | bit) : (f_optionElem & ~bit);
    }
};
