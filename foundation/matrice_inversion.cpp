// The two inversions of t_matrice: the elimination in process and the
// exchange with the outside library that falls back to it.
#include <cmath>

#include "foundation/external_inversion.h"
#include "foundation/matrice.h"
#include "foundation/value_types.h"

// Gauss-Jordan elimination: every row operation on the copy a is repeated on result, which starts
// as the identity, so once a is reduced to the identity result holds the inverse. Codes are 1 for
// no rows and 2 for a non-square or singular matrix; result is then empty or only partly reduced.
std::unique_ptr<t_matrice> t_matrice::InverserMatriceOld(std::int32_t& pv_error) const {
    pv_error = 0;
    auto result = std::make_unique<t_matrice>();
    const std::int32_t n = f_nbLignes;
    if (n <= 0) {
        pv_error = 1;
        return result;
    }
    if (f_nbColonnes != n) {  // never "invert" the left block of a non-square matrix
        pv_error = 2;
        return result;
    }
    t_matrice a(*this);
    result->remplir(n, n, 0.0f);
    for (std::int32_t i = 0; i < n; ++i) result->SET_valeur(i, i, 1.0f);

    for (std::int32_t i = 0; i < n && pv_error == 0; ++i) {
        // A pivot below tolerance_pivot is replaced by swapping in the first lower row whose entry
        // in column i exceeds it; with no such row the matrix counts as singular.
        if (std::fabs(a.GET_valeur(i, i)) < tolerance_pivot) {
            std::int32_t swap = -1;
            for (std::int32_t r = i + 1; r < n; ++r)
                if (std::fabs(a.GET_valeur(r, i)) > tolerance_pivot) {
                    swap = r;
                    break;
                }
            if (swap < 0) {
                pv_error = 2;
                break;
            }
            a.Switch_lignes(i, swap);
            result->Switch_lignes(i, swap);
        }
        const double d = a.GET_valeur(i, i);
        a.Div_ligne_scalaire(i, d);
        result->Div_ligne_scalaire(i, d);
        for (std::int32_t r = 0; r < n; ++r) {
            if (r == i) continue;
            const float ari = a.GET_valeur(r, i);
            if (std::fabs(ari) > tolerance_pivot) {
                // m = -a(r,i)/a(i,i) is the multiple of row i that cancels a(r,i); the division is
                // done in long double.
                const auto m = static_cast<float>(-static_cast<long double>(ari) / a.GET_valeur(i, i));
                a.Add_ligne_multipliee(i, r, m);
                result->Add_ligne_multipliee(i, r, m);
            }
        }
    }
    return result;
}

std::unique_ptr<t_matrice> t_matrice::InverserMatrice(std::int32_t& pv_error) const {
    pv_error = 0;
    auto result = std::make_unique<t_matrice>();
    if (f_nbLignes == 0 || f_nbColonnes == 0) {
        result->remplir(f_nbLignes, f_nbColonnes, 0.0f);
        return result;
    }
    if (f_nbLignes != f_nbColonnes) {
        pv_error = 2;
        return result;
    }
    result->remplir(f_nbLignes, f_nbColonnes, 0.0f);
    const auto library = tv::CurrentOutsideInversionLibrary();
    // With no library, or an answer of 1, the code falls back to the elimination.
    // InverserMatriceOld resets pv_error itself, so the caller sees the fallback's code.
    const std::int32_t answer = library ? tv::ExchangeInversion(*this, *result, *library) : 1;
    if (answer == 1) {
        pv_error = 1;
        return InverserMatriceOld(pv_error);
    }
    return result;
}
