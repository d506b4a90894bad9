/*
 * Tests the line tokenizers, which cut a token off the front of a std::string, return it and leave
 * the unread remainder in the string. By default leading separators such as spaces, "(", "#", ":",
 * "[" and "{" are skipped, and the character that ends the token stays at the front of the
 * remainder. Other cases cover the option flags, alphanumeric tokens, parenthesised values, typed
 * readers, first words and parenthesis helpers.
 */
#include "foundation/line_tokens.h"

#include <gtest/gtest.h>

#include <string>

// The terminator is not consumed: " ( 12.5 ;word" leaves " ;word". A line made only of separators,
// such as "(((", is emptied and gives an empty token.
TEST(LineTokens, ExtraireJeton) {
    const struct {
        const char* line;
        const char* token;
        const char* rest;
    } cases[] = {
        {" ( 12.5 ;word", "12.5", " ;word"}, {"((a,b)", "a", ",b)"}, {"", "", ""},
        {"#:[{ x\ty", "x", "\ty"},           {";abc", "", ";abc"},  // a leading ";" is never skipped
        {"abc\r\n", "abc", "\r\n"},          {"1 2 3", "1", " 2 3"}, {"(((", "", ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(extraire_jeton(line), c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
    std::string line = " 1, 2 ,3)";
    std::string tokens;
    // Repeated calls walk a comma list; once only ")" remains, the fourth call gives an empty
    // token.
    for (int k = 0; k < 4; ++k) tokens += "[" + extraire_jeton(line) + "]";
    EXPECT_EQ(tokens, "[1][2][3][]");
}

// The flags, as these cases show: space makes a space end the token, paren makes "(" end it (so
// "f(1)" yields "f"), semicolon lets a leading ";" be skipped instead of stopping at once.
TEST(LineTokens, ExtraireJetonOptions) {
    const struct {
        const char* line;
        bool space, paren, semicolon;
        const char* token;
        const char* rest;
    } cases[] = {
        {"((a,b)", false, false, false, "(a", ",b)"},
        {"((a,b)", false, true, false, "", "(a,b)"},
        {"my name;x", false, false, false, "my name", ";x"},
        {"my name;x", true, false, false, "my", " name;x"},
        {";x y", false, false, true, "x y", ""},
        {";x y", false, false, false, "", ";x y"},
        {"f(1)", false, true, false, "f", "(1)"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(extraire_jeton_options(line, c.space, c.paren, c.semicolon), c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
    // Leading characters that are neither letters nor digits are dropped, and the token runs while
    // they are.
    std::string line = "  **=Name2 rest";
    EXPECT_EQ(extraire_jeton_alphanumerique(line), "Name2");
    EXPECT_EQ(line, " rest");
    // Bytes of a UTF-8 letter are taken as part of the token.
    line = " \xC3\xA9t\xC3\xA9 x";  // a non-ASCII letter starts the token
    EXPECT_EQ(extraire_jeton_alphanumerique(line), "\xC3\xA9t\xC3\xA9");
    line = "***";  // one character always stays
    EXPECT_EQ(extraire_jeton_alphanumerique(line), "*");
}

// A value in parentheses may hold spaces and nested parentheses; the matching ")" stays in the
// rest. Without an opening parenthesis the value ends at a tab, ";" or ",", and after "{" it also
// ends at ",".
TEST(LineTokens, ValeurParenthesee) {
    const struct {
        const char* line;
        const char* value;
        const char* rest;
    } cases[] = {
        {"(my name (ab)) tail", "my name (ab)", ") tail"},
        {"\tvalue here;x", "value here", ";x"},
        {"{ a b , c", "a b ", ", c"},
        {"(x\ty)", "x", "\ty)"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(lire_valeur_parenthesee_ligne(line), c.value) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(LineTokens, TypedReaders) {
    std::string line = "scale = 2.5 ;";
    // The reader takes the number after "=", leaving " ;" behind.
    EXPECT_EQ(lire_single_ligne(line, true, false, -1.0f), 2.5f);
    EXPECT_EQ(line, " ;");
    line = "x=abc";
    // Text that does not parse returns the caller's default, here -1.
    EXPECT_EQ(lire_double_ligne(line, true, true, -1.0), -1.0);
    line = "1.5e3";
    EXPECT_EQ(lire_double_ligne(line, false, false, -1.0), 1500.0);
    line = "on= 1";
    EXPECT_TRUE(lire_booleen_ligne(line, false, true));
    line = "on=";
    EXPECT_TRUE(lire_booleen_ligne(line, true, true));
    line = "R=200";
    // Values outside 0 to 255, such as 300 or -1, give the default 7.
    EXPECT_EQ(lire_octet_ligne(line, 7), 200);
    line = "R=300";
    EXPECT_EQ(lire_octet_ligne(line, 7), 7);
    line = "R=-1";
    EXPECT_EQ(lire_octet_ligne(line, 7), 7);
    line = "n = 42 rest";
    EXPECT_EQ(lire_entier_ligne(line, true, 0, true), 42);
    EXPECT_EQ(line, " rest");
    line = "n = 4x2";
    // "4x2" is not an integer as a whole, so the default -9 comes back.
    EXPECT_EQ(lire_entier_ligne(line, false, -9, true), -9);
    line = "k=blue sky;";
    // The two calls show the flags switching between upper-casing the whole value and stopping at
    // the first space.
    EXPECT_EQ(lire_mot_ligne(line, false, true, true), "BLUE SKY");
    line = "k=blue sky;";
    EXPECT_EQ(lire_mot_ligne(line, true, false, true), "blue");
    line = "title = Hello World  ";
    // The returned value is trimmed, while the line is left holding everything after "=".
    EXPECT_EQ(lire_fin_ligne(line, false), "Hello World");
    EXPECT_EQ(line, " Hello World  ");
    line = "no equal sign ";
    // With no "=" the whole line is taken, and here it is upper-cased and trimmed.
    EXPECT_EQ(lire_fin_ligne(line, true), "NO EQUAL SIGN");
}

TEST(LineTokens, PremierMotAndParentheses) {
    std::string rest = "x";
    // Leading blanks are skipped, the word ends at a space or tab, and rest is the trimmed
    // remainder.
    EXPECT_EQ(extraire_premier_mot("  MOVE   1 2 ", rest), "MOVE");
    EXPECT_EQ(rest, "1 2");
    EXPECT_EQ(extraire_premier_mot("\tKEY\tvalue", rest), "KEY");
    EXPECT_EQ(rest, "value");
    // Nothing after the word leaves rest empty, replacing its earlier content.
    EXPECT_EQ(extraire_premier_mot(" alone ", rest), "alone");
    EXPECT_EQ(rest, "");

    std::string line = "POINT (1 2) (3 4)";
    // Text before the first "(" is dropped; with no "(" the call returns false and the line is
    // unchanged.
    EXPECT_TRUE(aller_a_parenthese_ligne(line));
    EXPECT_EQ(line, "(1 2) (3 4)");
    line = "none";
    EXPECT_FALSE(aller_a_parenthese_ligne(line));
    EXPECT_EQ(line, "none");
    // Every "(" counts, nested ones included: 3 here.
    EXPECT_EQ(compter_parentheses_ouvrantes("(1 2) (3 (4))"), 3);
    EXPECT_TRUE(finit_par_caractere('/', "1 2 /"));
    // Only the very last character counts, so a trailing space fails, and an empty string is
    // false.
    EXPECT_FALSE(finit_par_caractere('/', "1 2 / "));
    EXPECT_FALSE(finit_par_caractere('/', ""));
}
