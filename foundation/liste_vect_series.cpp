/*
 * Adds the sort of 4-vector lists and the text form of 7-vector lists, both working directly on
 * the value storage of CheckedValueList.
 */
#include "foundation/liste_vect_series.h"

#include <algorithm>

#include "foundation/list_text_output.h"

void t_liste_vect4::trier_Indice0() {
    // The sort is stable, so entries with equal component 0 keep their previous relative order.
    std::stable_sort(f_valeurs.begin(), f_valeurs.end(),
                     [](const t_vect4& a, const t_vect4& b) { return a[0] < b[0]; });
}

std::string t_liste_vect7::ToText(bool p_withId, bool p_withLineReturn) const {
    std::string s;
    for (std::size_t i = 0; i < f_valeurs.size(); ++i) {
        // The separator goes before every entry except the first, so nothing trails the last
        // entry. An empty list gives "".
        if (i > 0) s += p_withLineReturn ? "\r\n" : ";";
        if (p_withId) {
            s += std::to_string(i);
            s += ':';
        }
        s += '(';
        for (std::size_t c = 0; c < 7; ++c) {
            if (c > 0) s += ';';
            s += tv::FormatFixed(f_valeurs[i][c], 6);
        }
        s += ')';
    }
    return s;
}
