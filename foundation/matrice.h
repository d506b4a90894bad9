#pragma once
// Dense matrix of the system: storage in double precision, but every element
// goes in and out through a single-precision value so that results agree with
// the single-precision geometry around it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/errors.h"

// Every size or index error of a t_matrice, with the texts callers expect.
class EIndexMatriceInvalid : public tv::Error {
public:
    using tv::Error::Error;
    // "Acces à l'élément i_lig=.., i_col=.. impossible avec la matrice de taille NbLignes=.. NbColonnes=.."
    static EIndexMatriceInvalid Access(std::int32_t i_lig, std::int32_t i_col, std::int32_t rows,
                                       std::int32_t cols);
};

class t_matrice {
public:
    t_matrice() = default;                           // create: 0 x 0, no storage
    t_matrice(const t_matrice& p_source) = default;  // copie: exact 64-bit copy
    t_matrice& operator=(const t_matrice&) = default;
    t_matrice(t_matrice&&) noexcept = default;
    t_matrice& operator=(t_matrice&&) noexcept = default;

    // The matrix becomes an exact copy of p_source.
    void transfererFrom(const t_matrice& p_source);

    std::int32_t count() const { return f_nbLignes; }
    std::int32_t nbLignes() const { return f_nbLignes; }
    std::int32_t nbColonnes() const { return f_nbColonnes; }

    // Element rounded to single precision; EIndexMatriceInvalid outside the matrix.
    float GET_valeur(std::int32_t i_lig, std::int32_t i_col) const;
    // Stores the single-precision value widened to double; same check.
    void SET_valeur(std::int32_t i_lig, std::int32_t i_col, float p_valeur);

    // Resizes to p_size_lig x p_size_col with every element p_val.
    void remplir(std::int32_t p_size_lig, std::int32_t p_size_col, float p_val);
    void Set_matrice_nulle();

    // Appends a row. A row longer than the earlier ones widens the matrix and
    // pads the earlier rows with zeros; a shorter one raises the list error
    // for its first missing index and leaves the matrix unchanged.
    void AjoutLigne(std::span<const float> p_ligne);

    // Row operations of the elimination. Indices are checked (the matrix
    // error), since an unchecked row index would corrupt memory.
    void Switch_lignes(std::int32_t i_lig1, std::int32_t i_lig2);
    // Keeps the 64-bit quotient.
    void Div_ligne_scalaire(std::int32_t i_lig, double p_Divisor);
    // Row i_target += p_Multiplier x row i_source, each result rounded to single.
    void Add_ligne_multipliee(std::int32_t i_source, std::int32_t i_target, float p_Multiplier);

    // One value per row: sum over j < p_vect.size() of element (i, j) x p_vect[j],
    // accumulated in single precision. A vector longer than a row raises the
    // matrix error.
    std::vector<float> Mul_Vecteur(std::span<const float> p_vect) const;
    // Product this x p_Mat; null when the column count of this differs from
    // the row count of p_Mat.
    std::unique_ptr<t_matrice> Mul_Matrice(const t_matrice& p_Mat) const;

    bool sameDim(const t_matrice& p_m) const;
    // this - p_m1; "different sizes" when the sizes differ.
    std::unique_ptr<t_matrice> sub(const t_matrice& p_m1) const;
    std::unique_ptr<t_matrice> transpose() const;
    // Rows p_row1..p_row2 and columns p_col1..p_col2, bounds included.
    std::unique_ptr<t_matrice> extract(std::int32_t p_row1, std::int32_t p_row2, std::int32_t p_col1,
                                       std::int32_t p_col2) const;
    // Copies p_m with its element (0, 0) at (p_row, p_col).
    void paste(std::int32_t p_row, std::int32_t p_col, const t_matrice& p_m);
    std::unique_ptr<t_matrice> scalmult(float x) const;
    // The same as p_m.scalmult(x).
    static std::unique_ptr<t_matrice> scalmult(const t_matrice& p_m, float x);
    // this x m1 (r x c times c x r) computed as a symmetric r x r result: the
    // lower triangle is summed, the upper one mirrored.
    std::unique_ptr<t_matrice> multSymmetric(const t_matrice& m1) const;
    static std::unique_ptr<t_matrice> multSymmetric(const t_matrice& m1, const t_matrice& m2);
    // Transpose of this times this (columns x columns).
    std::unique_ptr<t_matrice> multSymmetric() const;
    // 3 x 3 cross-product matrix of the column (a, b, c) in elements (0..2, 0).
    std::unique_ptr<t_matrice> tilde() const;

    // Text file p_NomFic: one line per row, each element "%10.5f" then four
    // spaces, lines ended by CR LF. Written to a temporary file then renamed;
    // EFCreateError when it cannot be written.
    void Editer(const std::string& p_NomFic) const;

    // Inverse, first through the outside inversion library, then by the
    // elimination of InverserMatriceOld when the library is absent or fails.
    // pv_error: 0 inverted (or empty matrix, empty result), 2 singular or not
    // square (empty result).
    std::unique_ptr<t_matrice> InverserMatrice(std::int32_t& pv_error) const;
    // Inverse by elimination with row exchanges and full reduction.
    // pv_error: 0 inverted, 1 empty matrix, 2 singular or not square (for a
    // non-square matrix the result is empty).
    std::unique_ptr<t_matrice> InverserMatriceOld(std::int32_t& pv_error) const;

    // The 64-bit elements, row by row (element (i, j) at i x nbColonnes + j):
    // what the outside inversion exchanges without rounding.
    std::span<const double> valeurs() const { return {f_valeurs.data(), size()}; }
    std::span<double> valeurs() { return {f_valeurs.data(), size()}; }

private:
    std::size_t size() const {
        return static_cast<std::size_t>(f_nbLignes) * static_cast<std::size_t>(f_nbColonnes);
    }
    void checkIndex(std::int32_t i_lig, std::int32_t i_col) const;
    double& at(std::int32_t i, std::int32_t j) {
        return f_valeurs[static_cast<std::size_t>(i) * static_cast<std::size_t>(f_nbColonnes) +
                         static_cast<std::size_t>(j)];
    }
    double at(std::int32_t i, std::int32_t j) const {
        return f_valeurs[static_cast<std::size_t>(i) * static_cast<std::size_t>(f_nbColonnes) +
                         static_cast<std::size_t>(j)];
    }

    std::vector<double> f_valeurs;
    std::int32_t f_nbLignes = 0;
    std::int32_t f_nbColonnes = 0;
};
