/*
 * Tests evaluer_expression, a float evaluator with operator precedence, left associativity,
 * parentheses and unary signs. It stops at the first character it cannot use and keeps the value
 * so far, and it gives 0 when nesting is too deep. It also tests texte_vers_reel_prefixe, which
 * reads the leading number of a text.
 */
#include "foundation/expression_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(ExpressionEvaluator, Table) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"", 0.0f},         {"7/8", 0.875f}, {"8-2-1", 5.0f},       {"8/2/2", 2.0f}, {"2*(3+4", 14.0f},
        {"2*(3+4)", 14.0f}, {"3--2", 5.0f},  {"-2*3", -6.0f},       {"2x+1", 2.0f},  {".5", 0.0f},
        {"1e5", 1.0f},      {"1 2", 12.0f},  {" 1 + 2 * 3 ", 7.0f}, {"1.2.3", 1.2f}, {"+-+4", -4.0f},
        {"(1+2]*3", 9.0f},  {"0.1", 0.1f},   {"abc", 0.0f},
    };
    // "2x+1" gives 2, "1e5" gives 1 and ".5" gives 0 (no leading digit). Spaces are skipped, so "1
    // 2" reads as 12, and an unclosed parenthesis still evaluates.
    for (const auto& c : cases) EXPECT_EQ(evaluer_expression(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(evaluer_expression("1/0")));
}

TEST(ExpressionEvaluator, DeepNestingGivesZeroInsteadOfOverflow) {
    // Very deep parentheses or sign chains give 0 instead of exhausting the stack, while 200
    // levels still evaluate.
    EXPECT_EQ(evaluer_expression(std::string(100000, '(') + "1"), 0.0f);
    EXPECT_EQ(evaluer_expression(std::string(100000, '-') + "1"), 0.0f);
    EXPECT_EQ(evaluer_expression(std::string(200, '(') + "2*3" + std::string(200, ')')), 6.0f);
}

TEST(ExpressionEvaluator, PrefixConversion) {
    EXPECT_EQ(texte_vers_reel_prefixe("1.5"), 1.5f);
    EXPECT_EQ(texte_vers_reel_prefixe("1.2.3"), 1.2f);
    EXPECT_EQ(texte_vers_reel_prefixe("x"), 0.0f);
    EXPECT_EQ(texte_vers_reel_prefixe(""), 0.0f);
    // Fifty nines overflow a float to infinity.
    EXPECT_TRUE(std::isinf(texte_vers_reel_prefixe(std::string(50, '9'))));
}
