/*
 * Checks that chiffres_aleatoires returns n random decimal digits, and that internet_connecte sets
 * its flag argument from the connection result.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/internet_status.h"
#include "foundation/random_digits.h"

TEST(ChiffresAleatoires, GivesNDecimalDigits) {
    EXPECT_EQ(chiffres_aleatoires(0), "");
    EXPECT_EQ(chiffres_aleatoires(-3), "");
    const std::string s = chiffres_aleatoires(2000);
    ASSERT_EQ(s.size(), 2000u);
    std::set<char> seen(s.begin(), s.end());
    EXPECT_EQ(seen.size(), 10u);  // all ten digits appear in 2000 draws
    EXPECT_EQ(*seen.begin(), '0');
    EXPECT_EQ(*seen.rbegin(), '9');
}

TEST(InternetConnecte, FlagsFollowTheResult) {
    // Starting at 0xFFFF shows that the call overwrites the flags rather than adding bits.
    std::uint32_t state = 0xFFFF;
    const bool connected = internet_connecte(state);
    EXPECT_EQ(state, connected ? tv::kConnectionLan : 0u);
}
