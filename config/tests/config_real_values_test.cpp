// Reals stored as integers: value x 1,000,000, rounded half to even.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "config/config_value_binding.h"
#include "config_test_environment.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The scaled values show the half-to-even rounding exactly. 0.0078125 is 2^-7, so it is exact in
// float and scales to exactly 7812.5, which rounds to the even 7812. 0.0234375 scales to 23437.5,
// which goes up to the even 23438. 2147 scales to 2147000000, still inside int32, while 2148 gives
// 2148000000, above 2147483647, and clamps to kMax.
TEST(ConfigRealValues, StoredIntegerRoundsHalfToEvenAndClamps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        std::int32_t expected;
    } cases[] = {
        {0.0000025f, 2},
        {-1.0f, -1000000},
        {0.0078125f, 7812},
        {0.0234375f, 23438},
        {-0.0078125f, -7812},
        {1.0f, 1000000},
        {0.0f, 0},
        {2147.0f, 2147000000},
        {2148.0f, kMax},
        {-2148.0f, kMin},
        {1e30f, kMax},
        {-1e30f, kMin},
        {nan, 77},
        {inf, 77},
        {-inf, 77},
    };
    // The second argument, 77, is what RealToStored returns for a NaN or infinite input. Finite
    // values out of range, such as 1e30, clamp to kMax or kMin instead. The streamed value names
    // the failing case.
    for (const auto& c : cases) EXPECT_EQ(tv::RealToStored(c.value, 77), c.expected) << c.value;
    // The reverse conversion divides by 1,000,000, so 1500000 gives 1.5 and -2 gives -0.000002.
    EXPECT_FLOAT_EQ(tv::StoredToReal(1500000), 1.5f);
    EXPECT_FLOAT_EQ(tv::StoredToReal(-2), -0.000002f);
}

// Through a whole save: the stored text, and a real that is not finite
// stores the entry's default instead.
class ConfigRealStorage : public testing::TestWithParam<bool> {};

// fromFile picks the back end. 0.0000025 scales to about 2.5 and is stored as 2, so reading it
// back gives 0.000002, not the value set. The NaN scale factor is stored as 1000000, its default,
// and loads as 1.0.
TEST_P(ConfigRealStorage, SavedTextsOfRealFields) {
    const bool fromFile = GetParam();
    tv::test::ConfigSandbox box;
    auto config = box.NewConfig();
    config->f_config.Misc.PrintoutDrawingScale = 0.0000025f;
    config->f_config.Misc.PrintoutFontScale = 0.0234375f;
    config->f_config.Misc.DXFExportScaleFactor = std::numeric_limits<float>::quiet_NaN();
    config->SaveConfigTervane2004(tv::test::kRoot, fromFile, box.settingsFile.string());
    EXPECT_EQ(box.StoredText(fromFile, "Misc", "PrintoutDrawingScale", "val"), "2");
    EXPECT_EQ(box.StoredText(fromFile, "Misc", "PrintoutFontScale", "val"), "23438");
    EXPECT_EQ(box.StoredText(fromFile, "Misc", "DXFExportScaleFactor", "val"), "1000000");

    // Overwriting the stored text before a second load shows that the loader reads the store, not
    // the earlier record: -1000000 comes back as -1.0.
    box.Put(fromFile, "Misc", "PrintoutFontScale", "val", "-1000000");
    auto again = box.NewConfig();
    again->LoadConfigTervane2004(tv::test::kRoot, fromFile, box.settingsFile.string(), false);
    EXPECT_FLOAT_EQ(again->f_config.Misc.PrintoutFontScale, -1.0f);
    EXPECT_FLOAT_EQ(again->f_config.Misc.PrintoutDrawingScale, 0.000002f);
    EXPECT_FLOAT_EQ(again->f_config.Misc.DXFExportScaleFactor, 1.0f);
}

// One-byte values keep the low 8 bits of what is stored.
TEST_P(ConfigRealStorage, ByteValuesKeepTheLowEightBits) {
    const bool fromFile = GetParam();
    tv::test::ConfigSandbox box;
    // 257 is 0x101, and its low eight bits are 1, the value the assertion below expects rtDouble
    // to hold.
    box.Put(fromFile, "Misc", "ReelType", "File", "257");
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(tv::test::kRoot, fromFile, box.settingsFile.string(), false);
    EXPECT_EQ(config->f_config.Misc.ReelTypeFile, rtDouble);
}

// Runs each parameterised test once per back end, naming the instance Registry for false and
// SettingsFile for true.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ConfigRealStorage, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

}  // namespace
