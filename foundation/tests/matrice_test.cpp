/*
 * Tests t_matrice, a matrix built row by row with AjoutLigne, read and written as float, and
 * exposing its storage through valeurs(), which holds 64-bit values. The tests cover bounds errors
 * and their exact message text, and the precision at which each operation rounds. They also cover
 * row growth and padding, and products that return owned matrices or null. Block extract and paste
 * are checked, along with the text dump written by Editer. FromRows builds a matrix from nested
 * vectors and ExpectRows compares its shape and every cell. MatrixErrorText turns an
 * EIndexMatriceInvalid into its message so that wording can be compared directly.
 */
#include "foundation/matrice.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "foundation/list_text_output.h"
#include "testsupport/temp_dir.h"

namespace {

// Appends the rows in order, so the AjoutLigne rules tested below apply: a longer later row widens
// the matrix and a shorter one throws.
t_matrice FromRows(const std::vector<std::vector<float>>& rows) {
    t_matrice m;
    for (const auto& r : rows) m.AjoutLigne(r);
    return m;
}

// ASSERT stops at the first shape mismatch, so the cell loop never reads out of range. The column
// count is checked against each expected row, so all expected rows must have the same length.
void ExpectRows(const t_matrice& m, const std::vector<std::vector<float>>& rows) {
    ASSERT_EQ(m.nbLignes(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(m.nbColonnes(), static_cast<int>(rows[i].size()));
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            EXPECT_EQ(m.GET_valeur(static_cast<int>(i), static_cast<int>(j)), rows[i][j]) << i << "," << j;
    }
}

// Returns the what() text of an EIndexMatriceInvalid thrown by f. Any other exception propagates
// and fails the test, and a normal return gives "no error" so a missing throw shows as a readable
// mismatch.
template <class F>
std::string MatrixErrorText(F&& f) {
    try {
        f();
    } catch (const EIndexMatriceInvalid& e) {
        return e.what();
    }
    return "no error";
}

// Each message carries the requested indices and the current size. The last case shows that a
// default-constructed matrix is 0 x 0, so even (0, 0) is out of range.
TEST(MatriceAccess, OutOfRangeGivesTheFullFrenchMessage) {
    t_matrice m;
    m.remplir(2, 2, 1.0f);
    EXPECT_EQ(
        MatrixErrorText([&] { (void)m.GET_valeur(2, 0); }),
        "Acces à l'élément i_lig=2, i_col=0 impossible avec la matrice de taille NbLignes=2 NbColonnes=2");
    EXPECT_EQ(
        MatrixErrorText([&] { m.SET_valeur(0, -1, 3.0f); }),
        "Acces à l'élément i_lig=0, i_col=-1 impossible avec la matrice de taille NbLignes=2 NbColonnes=2");
    EXPECT_EQ(
        MatrixErrorText([&] { (void)t_matrice().GET_valeur(0, 0); }),
        "Acces à l'élément i_lig=0, i_col=0 impossible avec la matrice de taille NbLignes=0 NbColonnes=0");
    // The row operations check their row indices too and leave the matrix unchanged.
    EXPECT_THROW(m.Switch_lignes(0, 2), EIndexMatriceInvalid);
    EXPECT_THROW(m.Add_ligne_multipliee(5, 0, 1.0f), EIndexMatriceInvalid);
    EXPECT_THROW(m.Div_ligne_scalaire(-1, 2.0), EIndexMatriceInvalid);
    // Checking the cells after the three throws shows that the failed row operations made no
    // partial change.
    ExpectRows(m, {{1, 1}, {1, 1}});
}

TEST(MatricePrecision, ValuesGoThroughSinglePrecision) {
    t_matrice m;
    m.remplir(1, 3, 0.0f);
    m.SET_valeur(0, 0, 0.1f);
    EXPECT_EQ(m.GET_valeur(0, 0), 0.1f);
    // The stored value is 0.1f widened to double, not the double 0.1, so SET_valeur keeps the
    // float rounding.
    EXPECT_EQ(m.valeurs()[0], static_cast<double>(0.1f));
    // Division keeps the 64-bit quotient; the add-multiple rounds to single.
    m.SET_valeur(0, 1, 1.0f);
    // Row 0 is (0.1f, 1, 0); after dividing by 3, cell 1 holds exactly the double 1.0 / 3.0.
    m.Div_ligne_scalaire(0, 3.0);
    EXPECT_EQ(m.valeurs()[1], 1.0 / 3.0);
    // remplir resets to 2 x 1 ones, and row 1 becomes 1/3. The expectation on valeurs()[0] shows
    // that Add_ligne_multipliee(1, 0, 1) adds row 1 into row 0, giving 1 + 1/3 rounded to float.
    m.remplir(2, 1, 1.0f);
    m.Div_ligne_scalaire(1, 3.0);
    m.Add_ligne_multipliee(1, 0, 1.0f);
    EXPECT_EQ(m.valeurs()[0], static_cast<double>(static_cast<float>(1.0 + 1.0 / 3.0)));
    // Copies are exact in 64 bits.
    t_matrice copy(m);
    t_matrice other;
    other.transfererFrom(m);
    // Both the copy constructor and transfererFrom keep cell 1 at the double 1/3, so neither
    // passes values through float.
    EXPECT_EQ(copy.valeurs()[1], 1.0 / 3.0);
    EXPECT_EQ(other.valeurs()[1], 1.0 / 3.0);
}

TEST(MatriceRows, AjoutLigneKeepsRowsAligned) {
    t_matrice m;
    m.AjoutLigne(std::vector<float>{1, 2});
    m.AjoutLigne(std::vector<float>{3, 4});
    // A longer row widens the matrix and pads the earlier rows with zeros.
    m.AjoutLigne(std::vector<float>{5, 6, 7});
    ExpectRows(m, {{1, 2, 0}, {3, 4, 0}, {5, 6, 7}});
    // A shorter row is the list error for its first missing index; nothing changes.
    try {
        // The row {8} has one element against three columns, so index 1 is the first missing one
        // and is the index the message reports.
        m.AjoutLigne(std::vector<float>{8});
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (1)");
    }
    ExpectRows(m, {{1, 2, 0}, {3, 4, 0}, {5, 6, 7}});
    m.Switch_lignes(0, 2);
    ExpectRows(m, {{5, 6, 7}, {3, 4, 0}, {1, 2, 0}});
    // Zeroes every value but keeps the 3 x 3 shape.
    m.Set_matrice_nulle();
    ExpectRows(m, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
}

TEST(MatriceProducts, VectorAndMatrixProducts) {
    const t_matrice a = FromRows({{1, 2, 3}, {4, 5, 6}});
    // Row sums: 1 + 2 + 3 = 6 and 4 + 5 + 6 = 15.
    EXPECT_EQ(a.Mul_Vecteur(std::vector<float>{1, 1, 1}), (std::vector<float>{6, 15}));
    // A shorter vector uses the first columns only.
    EXPECT_EQ(a.Mul_Vecteur(std::vector<float>{2}), (std::vector<float>{2, 8}));
    EXPECT_THROW((void)a.Mul_Vecteur(std::vector<float>{1, 1, 1, 1}), EIndexMatriceInvalid);

    // The vector product accumulates in single precision, the matrix
    // product in extended precision.
    const t_matrice cancel = FromRows({{1e8f, 1, -1e8f}});
    // In float, 1e8 + 1 rounds back to 1e8, so the vector product cancels to 0. The matrix product
    // keeps the 1.
    EXPECT_EQ(cancel.Mul_Vecteur(std::vector<float>{1, 1, 1}), (std::vector<float>{0}));
    EXPECT_EQ(cancel.Mul_Matrice(FromRows({{1}, {1}, {1}}))->GET_valeur(0, 0), 1.0f);

    const t_matrice b = FromRows({{1, 0}, {0, 1}, {1, 1}});
    // Row 1 of a times b: 4*1 + 5*0 + 6*1 = 10 and 4*0 + 5*1 + 6*1 = 11.
    ExpectRows(*a.Mul_Matrice(b), {{4, 5}, {10, 11}});
    // The inner sizes disagree (3 against 2), and Mul_Matrice reports that by returning null
    // rather than throwing.
    EXPECT_EQ(a.Mul_Matrice(a), nullptr);  // 2 x 3 by 2 x 3

    ExpectRows(*a.transpose(), {{1, 4}, {2, 5}, {3, 6}});
    ExpectRows(*a.scalmult(2.0f), {{2, 4, 6}, {8, 10, 12}});
    ExpectRows(*t_matrice::scalmult(b, -1.0f), {{-1, 0}, {0, -1}, {-1, -1}});
    ExpectRows(*a.sub(a), {{0, 0, 0}, {0, 0, 0}});
    // Unequal shapes throw EIndexMatriceInvalid with the text "different sizes"; MatrixErrorText
    // catches only that type.
    EXPECT_EQ(MatrixErrorText([&] { (void)a.sub(b); }), "different sizes");
    EXPECT_TRUE(a.sameDim(*a.scalmult(3.0f)));
    EXPECT_FALSE(a.sameDim(b));
}

TEST(MatriceProducts, MultSymmetric) {
    // With no argument the result is the transpose times the matrix: a 2 x 1 column {1, 2} gives
    // 1*1 + 2*2 = 5.
    ExpectRows(*FromRows({{1}, {2}}).multSymmetric(), {{5}});
    const t_matrice a = FromRows({{1, 2, 3}, {4, 5, 6}});
    // With an argument the result is this matrix times it: the first row of a times itself gives 1
    // + 4 + 9 = 14. The no-argument form on a gives 3 x 3, for example 1*1 + 4*4 = 17.
    ExpectRows(*a.multSymmetric(*a.transpose()), {{14, 32}, {32, 77}});
    ExpectRows(*t_matrice::multSymmetric(a, *a.transpose()), {{14, 32}, {32, 77}});
    ExpectRows(*a.multSymmetric(), {{17, 22, 27}, {22, 29, 36}, {27, 36, 45}});
    EXPECT_EQ(MatrixErrorText([&] { (void)a.multSymmetric(a); }), "incompatible sizes");
}

TEST(MatriceBlocks, ExtractAndPaste) {
    const t_matrice a = FromRows({{1, 2}, {3, 4}});
    // Bounds are inclusive, in the order first row, last row, first column, last column: rows 1..1
    // and columns 0..1 give {3, 4}.
    ExpectRows(*a.extract(1, 1, 0, 1), {{3, 4}});
    ExpectRows(*a.extract(0, 1, 1, 1), {{2}, {4}});
    struct Range {
        int r1, r2, c1, c2;
    };
    // The rejected ranges are: a row end past the last row, reversed rows, reversed columns,
    // negative starts, and a column end past the last column.
    for (const Range r : {Range{0, 2, 0, 0}, Range{1, 0, 0, 0}, Range{0, 0, 1, 0}, Range{-1, 0, 0, 0},
                          Range{0, 0, -1, 0}, Range{0, 0, 0, 2}})
        EXPECT_EQ(MatrixErrorText([&] { (void)a.extract(r.r1, r.r2, r.c1, r.c2); }), "incorrect range")
            << r.r1 << " " << r.r2 << " " << r.c1 << " " << r.c2;

    t_matrice big;
    big.remplir(3, 3, 0.0f);
    // The top-left of the pasted matrix lands at (1, 1).
    big.paste(1, 1, a);
    ExpectRows(big, {{0, 0, 0}, {0, 1, 2}, {0, 3, 4}});
    t_matrice target(a);
    // A 2 x 2 pasted at (1, 1) of a 2 x 2 would reach index 2, so it is refused; a negative origin
    // throws as well. The next check shows target is untouched.
    EXPECT_EQ(MatrixErrorText([&] { target.paste(1, 1, a); }), "pasted matrix too large");
    EXPECT_THROW(big.paste(-1, 0, a), EIndexMatriceInvalid);
    ExpectRows(target, {{1, 2}, {3, 4}});
    // extract returns a separate matrix before paste writes, so the overlapping copy reads the old
    // block {1, 2; 3, 4}. Cells outside the pasted area keep their values.
    big.paste(0, 0, *big.extract(1, 2, 1, 2));
    ExpectRows(big, {{1, 2, 0}, {3, 4, 2}, {0, 3, 4}});
}

TEST(MatriceBlocks, TildeIsTheCrossProductMatrix) {
    // For a column (x, y, z) the result is the skew matrix whose product with w is the cross
    // product with w; a column of 2 throws.
    ExpectRows(*FromRows({{1}, {2}, {3}}).tilde(), {{0, -3, 2}, {3, 0, -1}, {-2, 1, 0}});
    EXPECT_THROW((void)FromRows({{1}, {2}}).tilde(), EIndexMatriceInvalid);
}

TEST(MatriceEditer, WritesFixedColumnsWithCrLf) {
    tv::test::TempDir dir;
    const auto file = (dir / "m.txt").string();
    // Each value has five decimals, is right-aligned in 10 characters and is followed by four
    // spaces; each row ends with CR LF. A wider value such as 123456.25000 overflows the field and
    // is not cut, and 0.000004 prints as 0.00000.
    FromRows({{1.5f, -2.0f}, {123456.25f, 0.000004f}}).Editer(file);
    EXPECT_EQ(tv::test::ReadFileBytes(file),
              "   1.50000      -2.00000    \r\n"
              "123456.25000       0.00000    \r\n");
    // A target inside a directory that does not exist raises EFCreateError.
    EXPECT_THROW(FromRows({{1}}).Editer((dir / "missing" / "m.txt").string()), EFCreateError);
}

TEST(MatriceEditer, FilesOfTheOldTemporaryNamesSurvive) {
    // A user's file where the matrix dump and ReplaceFileWith once put their
    // temporaries; the dump and the list writer both replace their target
    // through the one atomic writer.
    tv::test::TempDir dir;
    const auto file = (dir / "m.txt").string();
    tv::test::WriteFileBytes(file + ".tmp", "mine");
    tv::test::WriteFileBytes(dir / "n.txt.tmp-write", "mine too");
    FromRows({{1.0f}}).Editer(file);
    tv::ReplaceFileWith(dir / "n.txt", "list");
    // All four files hold exactly the expected bytes afterwards, so neither writer leaves its own
    // content at, or removes, the two side names.
    EXPECT_EQ(tv::test::ReadFileBytes(file), "   1.00000    \r\n");
    EXPECT_EQ(tv::test::ReadFileBytes(file + ".tmp"), "mine");
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "n.txt.tmp-write"), "mine too");
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "n.txt"), "list");
}

// A C++ locale with a decimal comma; the C locale too when one is installed.
struct CommaDecimal : std::numpunct<char> {
    // Any stream using the global C++ locale would print 0,5 instead of 0.5.
    char do_decimal_point() const override { return ','; }
};

TEST(MatriceEditer, IgnoresTheLocale) {
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    // std::locale::global returns the previous global locale, which is kept so it can be restored.
    const std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // If neither C locale is installed, both calls return null and the C locale stays as it was;
    // the C++ comma locale is still in force.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "fr_FR.UTF-8");
    tv::test::TempDir dir;
    const auto file = (dir / "m.txt").string();
    FromRows({{0.5f}}).Editer(file);
    // Both locales are restored before the check, so the remaining tests run with the saved
    // settings.
    std::setlocale(LC_ALL, savedC.c_str());
    std::locale::global(savedCpp);
    EXPECT_EQ(tv::test::ReadFileBytes(file), "   0.50000    \r\n");
}

}  // namespace
