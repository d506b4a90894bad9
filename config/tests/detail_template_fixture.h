/*
 * Builds template sets for the stream tests, with stored fields set to values other than their
 * defaults and small generated pictures on request, and compares two sets. FullSet assembles two
 * templates from FullEntry and FullChoiceList. SimilarSets checks the template count first, then
 * compares each pair of templates by position.
 */
#pragma once
// A template set that uses every stored field, for the stream tests.

#include <memory>

#include "config/detail_template.h"
#include "platform/bitmap32.h"

namespace tv::test {

// The colour channels are x*15 and y*30. For the default 16 by 8 picture the largest are 225 and
// 210, so no channel wraps in the byte cast.
inline TBitmap32 SmallPicture(int w = 16, int h = 8) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetAt(x, y,
                    MakeColor32(static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 30), 90));
    return b;
}

// Values differ from the defaults so that a dropped field shows up on reading.
// f_elemVisibleFromFormula is set false because it reads back true when absent, and the print
// sizes read -1 when absent.
inline std::unique_ptr<t_ElemSailProductionDetails> FullEntry(const std::string& title, bool withPicture) {
    auto e = std::make_unique<t_ElemSailProductionDetails>();
    e->f_title = title;
    e->f_ID = title + "-id";
    e->f_datatype = 3;
    e->f_value = "Dacron 6.2 oz";
    e->f_comboRef = "Cloth";
    // Two option bits, 10 in all.
    e->f_optionElem = 2 | 8;
    e->f_checked = true;
    e->f_ManualOverride = true;
    e->f_valueFormula = "=LUFF*1.02";
    e->f_conditionFormula = "TYPE=\"GENOA\"";
    e->f_pictureFilename = "pictures/" + title + ".jpg";
    e->f_picturePrintWidth = 42.5f;
    e->f_picturePrintHeight = 17.25f;
    e->f_elemVisibleFromFormula = false;
    // Only entries asked for get a picture, and FullSet asks for one on the first entry alone.
    if (withPicture) e->f_picture = MakeDetailPicture(SmallPicture());
    return e;
}

// Two choices: the first has a file name and, when asked, a picture; the second has neither. The
// parallel lists are therefore written with one filled and one empty slot.
inline std::unique_ptr<t_comboElems> FullChoiceList(const std::string& name, bool shared, bool withPicture) {
    auto c = std::make_unique<t_comboElems>();
    c->f_ComboElemsName = name;
    c->f_SharedList = shared;
    c->AjouterElem("Dacron", "dacron.jpg", withPicture ? MakeDetailPicture(SmallPicture(8, 8)) : nullptr);
    // The non-ASCII name must survive both the short-string blocks of old tags and the texts of
    // later ones.
    c->AjouterElem("Mylar \xC3\xA9t\xC3\xA9", "", nullptr);  // "Mylar été"
    return c;
}

// Two templates; pictures on the first entry and the first choice when asked.
inline t_ListeListeElemSailProductionDetails FullSet(bool withPictures) {
    t_ListeListeElemSailProductionDetails set;
    auto t1 = std::make_unique<t_ListeElemSailProductionDetails>();
    t1->f_ident = "Mainsail";
    t1->ajouter(FullEntry("Cloth", withPictures));
    t1->ajouter(FullEntry("Batten pockets", false));
    t1->f_listeComboElems.ajouter(FullChoiceList("Cloth", true, withPictures));
    t1->f_listeComboElems.ajouter(FullChoiceList("Colours", false, false));
    set.ajouter(std::move(t1));
    // The second template has one entry and no choice lists.
    auto t2 = std::make_unique<t_ListeElemSailProductionDetails>();
    t2->f_ident = "genoa";
    t2->ajouter(FullEntry("Luff tape", false));
    set.ajouter(std::move(t2));
    return set;
}

// Similar in every stored field (f_checked is not stored).
inline bool SimilarSets(const t_ListeListeElemSailProductionDetails& a,
                        const t_ListeListeElemSailProductionDetails& b) {
    // Sets with different template counts are dissimilar at once, before any template is compared.
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i) {
        if (!a.get_ListeElemSailProductionDetails(i).IsListeElemSailProductionDetailsSimilar(
                b.get_ListeElemSailProductionDetails(i), true, false, true, true, true, true, true, true,
                true))
            return false;
    }
    return true;
}

}  // namespace tv::test
