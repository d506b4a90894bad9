/*
 * Implements t_matrice, a dense row-major matrix whose elements live in a vector of doubles
 * indexed i x nbColonnes + j. GET_valeur and SET_valeur check each index and pass values through
 * float. Every operation that returns a new matrix builds it with remplir and fills it through
 * SET_valeur, so its elements hold single-precision values. The row operations used by the
 * elimination check their row indices and then work on the stored doubles directly. Size and index
 * errors raise EIndexMatriceInvalid, except for the short row in AjoutLigne.
 */
#include "foundation/matrice.h"

#include <algorithm>
#include <string>

EIndexMatriceInvalid EIndexMatriceInvalid::Access(std::int32_t i_lig, std::int32_t i_col, std::int32_t rows,
                                                  std::int32_t cols) {
    return EIndexMatriceInvalid("Acces à l'élément i_lig=" + std::to_string(i_lig) +
                                ", i_col=" + std::to_string(i_col) +
                                " impossible avec la matrice de taille NbLignes=" + std::to_string(rows) +
                                " NbColonnes=" + std::to_string(cols));
}

void t_matrice::transfererFrom(const t_matrice& p_source) {
    // Self-copy is skipped. Otherwise the default copy assignment replaces both storage and sizes.
    if (&p_source != this) *this = p_source;
}

void t_matrice::checkIndex(std::int32_t i_lig, std::int32_t i_col) const {
    // For a matrix with no rows or no columns every index fails, so row operations on an empty
    // matrix throw.
    if (i_lig < 0 || i_lig >= f_nbLignes || i_col < 0 || i_col >= f_nbColonnes)
        throw EIndexMatriceInvalid::Access(i_lig, i_col, f_nbLignes, f_nbColonnes);
}

float t_matrice::GET_valeur(std::int32_t i_lig, std::int32_t i_col) const {
    checkIndex(i_lig, i_col);
    return static_cast<float>(at(i_lig, i_col));
}

void t_matrice::SET_valeur(std::int32_t i_lig, std::int32_t i_col, float p_valeur) {
    checkIndex(i_lig, i_col);
    at(i_lig, i_col) = p_valeur;
}

void t_matrice::remplir(std::int32_t p_size_lig, std::int32_t p_size_col, float p_val) {
    // A negative size is an empty matrix rather than a huge allocation.
    f_nbLignes = std::max(p_size_lig, 0);
    f_nbColonnes = std::max(p_size_col, 0);
    if (f_nbLignes == 0 || f_nbColonnes == 0) {
        f_valeurs.clear();
        return;
    }
    // size() multiplies in size_t, so a large row count times a large column count cannot overflow
    // int32 before the allocation.
    f_valeurs.assign(size(), static_cast<double>(p_val));
}

void t_matrice::Set_matrice_nulle() {
    // The sizes are kept; only the stored values are zeroed.
    std::fill(f_valeurs.begin(), f_valeurs.end(), 0.0);
}

void t_matrice::AjoutLigne(std::span<const float> p_ligne) {
    const auto given = static_cast<std::int32_t>(p_ligne.size());
    // The throw comes before any change, so a short row leaves the matrix as it was. The reported
    // index equals the row's length, which is its first missing column.
    if (given < f_nbColonnes) throw EListError::OutOfBounds(given);
    // Example: [[1, 2], [3, 4]] plus (5, 6, 7) re-lays the storage as 1, 2, 0, 3, 4, 0, and the
    // new row is then added after it. With no earlier rows nothing needs moving, and the first row
    // sets the width.
    if (given > f_nbColonnes && f_nbLignes > 0) {
        // Re-lay the earlier rows out at the new width, padded with zeros.
        std::vector<double> wider(static_cast<std::size_t>(f_nbLignes) * p_ligne.size(), 0.0);
        for (std::int32_t i = 0; i < f_nbLignes; ++i)
            std::copy_n(f_valeurs.begin() + static_cast<std::ptrdiff_t>(i) * f_nbColonnes, f_nbColonnes,
                        wider.begin() + static_cast<std::ptrdiff_t>(i) * given);
        f_valeurs = std::move(wider);
    }
    f_nbColonnes = given;
    ++f_nbLignes;
    f_valeurs.resize(size());
    for (std::int32_t j = 0; j < f_nbColonnes; ++j)
        at(f_nbLignes - 1, j) = p_ligne[static_cast<std::size_t>(j)];
}

void t_matrice::Switch_lignes(std::int32_t i_lig1, std::int32_t i_lig2) {
    checkIndex(i_lig1, 0);
    checkIndex(i_lig2, 0);
    if (i_lig1 == i_lig2) return;
    // Doubles are swapped as stored, so an exchange never rounds.
    std::swap_ranges(&at(i_lig1, 0), &at(i_lig1, 0) + f_nbColonnes, &at(i_lig2, 0));
}

void t_matrice::Div_ligne_scalaire(std::int32_t i_lig, double p_Divisor) {
    checkIndex(i_lig, 0);
    double* row = &at(i_lig, 0);
    // Unlike in Add_ligne_multipliee, the quotient is kept in double and not rounded to float.
    for (std::int32_t j = 0; j < f_nbColonnes; ++j) row[j] = row[j] / p_Divisor;
}

void t_matrice::Add_ligne_multipliee(std::int32_t i_source, std::int32_t i_target, float p_Multiplier) {
    checkIndex(i_source, 0);
    checkIndex(i_target, 0);
    const double* src = &at(i_source, 0);
    double* dst = &at(i_target, 0);
    // Each element is computed in long double and rounded to float. If i_source equals i_target,
    // each element is read before it is written, so the row is scaled by 1 + p_Multiplier.
    const long double m = p_Multiplier;
    for (std::int32_t j = 0; j < f_nbColonnes; ++j)
        dst[j] = static_cast<float>(static_cast<long double>(dst[j]) + m * static_cast<long double>(src[j]));
}

std::vector<float> t_matrice::Mul_Vecteur(std::span<const float> p_vect) const {
    // A shorter vector uses only the first columns: row (1, 2, 3) times (4, 5) gives 14. The sum
    // is rounded to float after every term, unlike Mul_Matrice, which rounds once per element.
    if (p_vect.size() > static_cast<std::size_t>(f_nbColonnes))
        throw EIndexMatriceInvalid::Access(0, static_cast<std::int32_t>(f_nbColonnes), f_nbLignes,
                                           f_nbColonnes);
    std::vector<float> result(static_cast<std::size_t>(f_nbLignes));
    for (std::int32_t i = 0; i < f_nbLignes; ++i) {
        float sum = 0.0f;
        for (std::size_t j = 0; j < p_vect.size(); ++j)
            sum = static_cast<float>(
                static_cast<long double>(sum) +
                static_cast<long double>(static_cast<float>(at(i, static_cast<std::int32_t>(j)))) *
                    p_vect[j]);
        result[static_cast<std::size_t>(i)] = sum;
    }
    return result;
}

std::unique_ptr<t_matrice> t_matrice::Mul_Matrice(const t_matrice& p_Mat) const {
    // A size mismatch returns null instead of throwing, so callers must test the result.
    if (f_nbColonnes != p_Mat.f_nbLignes) return nullptr;
    auto result = std::make_unique<t_matrice>();
    result->remplir(f_nbLignes, p_Mat.f_nbColonnes, 0.0f);
    for (std::int32_t i = 0; i < f_nbLignes; ++i)
        for (std::int32_t j = 0; j < p_Mat.f_nbColonnes; ++j) {
            long double sum = 0.0L;
            for (std::int32_t k = 0; k < f_nbColonnes; ++k)
                sum += static_cast<long double>(GET_valeur(i, k)) * p_Mat.GET_valeur(k, j);
            result->SET_valeur(i, j, static_cast<float>(sum));
        }
    return result;
}

bool t_matrice::sameDim(const t_matrice& p_m) const {
    return f_nbLignes == p_m.f_nbLignes && f_nbColonnes == p_m.f_nbColonnes;
}

std::unique_ptr<t_matrice> t_matrice::sub(const t_matrice& p_m1) const {
    // The difference is taken in long double from the float-rounded elements and rounded once.
    if (!sameDim(p_m1)) throw EIndexMatriceInvalid("different sizes");
    auto result = std::make_unique<t_matrice>();
    result->remplir(f_nbLignes, f_nbColonnes, 0.0f);
    for (std::int32_t i = 0; i < f_nbLignes; ++i)
        for (std::int32_t j = 0; j < f_nbColonnes; ++j)
            result->SET_valeur(
                i, j, static_cast<float>(static_cast<long double>(GET_valeur(i, j)) - p_m1.GET_valeur(i, j)));
    return result;
}

std::unique_ptr<t_matrice> t_matrice::transpose() const {
    auto result = std::make_unique<t_matrice>();
    result->remplir(f_nbColonnes, f_nbLignes, 0.0f);
    for (std::int32_t i = 0; i < f_nbLignes; ++i)
        for (std::int32_t j = 0; j < f_nbColonnes; ++j) result->SET_valeur(j, i, GET_valeur(i, j));
    return result;
}

std::unique_ptr<t_matrice> t_matrice::extract(std::int32_t p_row1, std::int32_t p_row2, std::int32_t p_col1,
                                              std::int32_t p_col2) const {
    // Bounds are inclusive: rows 1..2 and columns 0..0 of a 3 x 3 matrix give a 2 x 1 matrix.
    if (p_row2 < p_row1 || p_col2 < p_col1 || p_row1 < 0 || p_col1 < 0 || p_row2 >= f_nbLignes ||
        p_col2 >= f_nbColonnes)
        throw EIndexMatriceInvalid("incorrect range");
    auto result = std::make_unique<t_matrice>();
    result->remplir(p_row2 - p_row1 + 1, p_col2 - p_col1 + 1, 0.0f);
    for (std::int32_t i = p_row1; i <= p_row2; ++i)
        for (std::int32_t j = p_col1; j <= p_col2; ++j)
            result->SET_valeur(i - p_row1, j - p_col1, GET_valeur(i, j));
    return result;
}

void t_matrice::paste(std::int32_t p_row, std::int32_t p_col, const t_matrice& p_m) {
    // The sums are taken in int64 so that a position near the int32 limit cannot wrap around the
    // check.
    if (static_cast<std::int64_t>(p_row) + p_m.f_nbLignes > f_nbLignes ||
        static_cast<std::int64_t>(p_col) + p_m.f_nbColonnes > f_nbColonnes)
        throw EIndexMatriceInvalid("pasted matrix too large");
    // A negative position fails on its first element, before anything is written.
    if (p_m.f_nbLignes > 0 && p_m.f_nbColonnes > 0) checkIndex(p_row, p_col);
    // Without the copy, pasting a matrix into itself at an offset would read elements that were
    // already overwritten.
    const t_matrice source(p_m);  // p_m may be this matrix
    for (std::int32_t i = 0; i < source.f_nbLignes; ++i)
        for (std::int32_t j = 0; j < source.f_nbColonnes; ++j)
            SET_valeur(p_row + i, p_col + j, source.GET_valeur(i, j));
}

std::unique_ptr<t_matrice> t_matrice::scalmult(float x) const {
    auto result = std::make_unique<t_matrice>();
    result->remplir(f_nbLignes, f_nbColonnes, 0.0f);
    for (std::int32_t i = 0; i < f_nbLignes; ++i)
        for (std::int32_t j = 0; j < f_nbColonnes; ++j)
            result->SET_valeur(i, j, static_cast<float>(static_cast<long double>(x) * GET_valeur(i, j)));
    return result;
}

std::unique_ptr<t_matrice> t_matrice::scalmult(const t_matrice& p_m, float x) {
    return p_m.scalmult(x);
}

std::unique_ptr<t_matrice> t_matrice::multSymmetric(const t_matrice& m1) const {
    if (f_nbColonnes != m1.f_nbLignes || f_nbLignes != m1.f_nbColonnes)
        throw EIndexMatriceInvalid("incompatible sizes");
    auto result = std::make_unique<t_matrice>();
    result->remplir(f_nbLignes, f_nbLignes, 0.0f);
    // Only the lower triangle is summed, and each partial sum goes through SET_valeur, so it is
    // rounded to float after every term. Because the upper triangle is mirrored, the result equals
    // the plain product only when that product is symmetric, as in the transpose of A times A.
    for (std::int32_t i = 0; i < f_nbLignes; ++i)
        for (std::int32_t j = 0; j <= i; ++j)
            for (std::int32_t k = 0; k < f_nbColonnes; ++k)
                result->SET_valeur(
                    i, j,
                    static_cast<float>(static_cast<long double>(result->GET_valeur(i, j)) +
                                       static_cast<long double>(GET_valeur(i, k)) * m1.GET_valeur(k, j)));
    for (std::int32_t i = 0; i < f_nbLignes; ++i)
        for (std::int32_t j = i + 1; j < f_nbLignes; ++j) result->SET_valeur(i, j, result->GET_valeur(j, i));
    return result;
}

std::unique_ptr<t_matrice> t_matrice::multSymmetric(const t_matrice& m1, const t_matrice& m2) {
    return m1.multSymmetric(m2);
}

std::unique_ptr<t_matrice> t_matrice::multSymmetric() const {
    // transpose() is c x r and this is r x c, so the sizes always fit and the result is c x c.
    return transpose()->multSymmetric(*this);
}

std::unique_ptr<t_matrice> t_matrice::tilde() const {
    // At least three rows and one column are needed, or GET_valeur throws. The result times v
    // equals (a, b, c) x v; for example, row 0 gives b v2 - c v1.
    const float a = GET_valeur(0, 0);
    const float b = GET_valeur(1, 0);
    const float c = GET_valeur(2, 0);
    auto result = std::make_unique<t_matrice>();
    result->remplir(3, 3, 0.0f);
    result->SET_valeur(0, 1, -c);
    result->SET_valeur(0, 2, b);
    result->SET_valeur(1, 0, c);
    result->SET_valeur(1, 2, -a);
    result->SET_valeur(2, 0, -b);
    result->SET_valeur(2, 1, a);
    return result;
}
