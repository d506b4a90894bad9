// The text routines under a locale with a decimal comma give the same texts
// and values as under the classic locale, and case folding under a
// single-byte locale the same as under the classic one.

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>

#include "foundation/column_letters.h"
#include "foundation/date_text.h"
#include "foundation/expression_evaluator.h"
#include "foundation/file_mask.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "number_text_cases.h"
#include "testsupport/single_byte_locale.h"
#include "testsupport/temp_dir.h"

namespace {

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Puts a decimal-comma locale in place for the C++ global locale and, when a
// German locale can be installed or compiled here, for the C library too.
class CommaLocale {
public:
    CommaLocale() : saved_c_(std::setlocale(LC_ALL, nullptr)) {
        saved_cpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) CompileGermanLocale();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        c_comma_ = std::string(buf) == "1,5";
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, saved_c_.c_str());
        std::locale::global(saved_cpp_);
    }
    bool CLocaleHasComma() const { return c_comma_; }

private:
    void CompileGermanLocale() {
        const std::string target = (dir_.path() / "de_DE.UTF-8").string();
        const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        ::setenv("LOCPATH", dir_.path().c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        ::unsetenv("LOCPATH");
    }

    tv::test::TempDir dir_;
    std::string saved_c_;
    std::locale saved_cpp_;
    bool c_comma_ = false;
};

}  // namespace

// Names, masks and column letters compared without regard to case fold only
// A..Z, whatever the C locale says.
TEST(LocaleIndependence, CaseFoldingIgnoresASingleByteLocale) {
    const tv::test::TurkishLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no Turkish ISO-8859-9 locale can be compiled here";
    ASSERT_NE(std::tolower('I'), 'i');  // the locale does bite

    EXPECT_EQ(tv::LowerAscii("TWIST \xC3\x89"), "twist \xC3\x89");
    EXPECT_TRUE(tv::MatchesFileMask("IMG_0001.JPG", "img_*.jpg"));
    EXPECT_EQ(colonne_vers_numero("I"), 9);
}

TEST(LocaleIndependence, TextRoutinesIgnoreACommaLocale) {
    const CommaLocale locale;
    if (!locale.CLocaleHasComma())
        std::printf("note: no German C locale here; only the C++ global locale has a decimal comma\n");

    for (const auto& c : tv::test::kFormatRealCases) {
        EXPECT_EQ(formater_reel(c.valeur, c.decimales, c.sans_reduction, c.code_exposant, c.seuil_haut,
                                c.seuil_bas, c.paliers_fins, c.supprimer_zeros),
                  c.texte);
    }
    EXPECT_EQ(formater_vect3({1.5f, -2.0f, 2e7f}, 2, false, 2, 1e6f, ";", ""), "1.50;-2.00;2E7");
    EXPECT_EQ(double_vers_texte(1234567.25), "1234567.25");
    EXPECT_EQ(double_vers_texte(1.5e-7), "1.5E-7");

    int code = 7;
    EXPECT_EQ(texte_vers_double("1.5e3", code, false, -1), 1500.0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(texte_vers_double("1.25", code, true, -1), 1.25);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(texte_vers_double("1,5", code, true, -1), -1.0);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(texte_vers_single("0.1", code, false, -1), 0.1f);

    EXPECT_EQ(evaluer_expression("7/8 + 0.5"), 1.375f);
    const tv::DateTime d = tv::CombineDateTime(tv::EncodeDate(2024, 3, 5), tv::EncodeTime(9, 7, 2, 0));
    EXPECT_EQ(date_heure_vers_texte_compact("_", d), "20240305_090702");
    EXPECT_NEAR(lire_date_heure("05/03/2024 09.07.02", code), d, 1e-9);
    EXPECT_EQ(code, 0);
}
