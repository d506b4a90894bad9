// AutoCAD Color Index: palette rows, nearest index and decoding.
#include <gtest/gtest.h>

#include "geometry/aci_colours.h"

// Rows 10 to 19 show the shade rule within a hue. Even offsets are the pure hue at falling
// intensity (1, 0.65 … 0.15), and odd offsets keep that intensity with the other channels at half
// of it. 250 and 255 are black and white, and 9 is a light grey.
TEST(AciColours, PaletteFollowsTheShadeRule) {
    struct Row {
        int index;
        float r, g, b;
    } rows[] = {{10, 1, 0, 0},
                {11, 1, 0.5f, 0.5f},
                {12, 0.65f, 0, 0},
                {13, 0.65f, 0.325f, 0.325f},
                {19, 0.15f, 0.075f, 0.075f},
                {20, 1, 0.25f, 0},
                {21, 1, 0.625f, 0.5f},
                {30, 1, 0.5f, 0},
                {243, 0.65f, 0.325f, 0.4063f},
                {249, 0.15f, 0.075f, 0.0938f},
                {250, 0, 0, 0},
                {255, 1, 1, 1},
                {9, 0.753f, 0.753f, 0.753f}};
    for (const Row& r : rows) {
        const tv::AciRow& row = tv::AciPaletteRow(r.index);
        EXPECT_FLOAT_EQ(row.rouge, r.r) << r.index;
        EXPECT_FLOAT_EQ(row.vert, r.g) << r.index;
        EXPECT_FLOAT_EQ(row.blue, r.b) << r.index;
    }
}

TEST(AciColours, NearestIndex) {
    struct Case {
        std::uint8_t r, g, b;
        int index;
    } cases[] = {{255, 255, 255, 255}, {0, 0, 0, 250},     {255, 0, 0, 1},    {255, 255, 0, 2},
                 {0, 255, 0, 3},       {0, 255, 255, 4},   {0, 0, 255, 5},    {255, 0, 255, 6},
                 {128, 128, 128, 8},   {192, 192, 192, 9}, {51, 51, 51, 251}, {255, 128, 0, 30},
                 {250, 250, 250, 255}};
    // Primaries and secondaries map to 1 to 6, greys to 8, 9, 251, 250 or 255, and (250,250,250)
    // is expected to snap to white 255.
    for (const Case& c : cases)
        EXPECT_EQ(CoulRGBToIndiceACI(false, CreerCoulRGB(c.r, c.g, c.b)), c.index)
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    // With the first argument true, pure red gives 256 instead of 1.
    EXPECT_EQ(CoulRGBToIndiceACI(true, CreerCoulRGB(255, 0, 0)), 256);
}

TEST(AciColours, Decoding) {
    // The flags start opposite to what the first call sets, so every write is observed.
    bool byLayer = true, on = false;
    EXPECT_EQ(IndiceACIToCoulRGB(-5, byLayer, on), CreerCoulRGB(0, 0, 255));
    EXPECT_FALSE(on);
    EXPECT_FALSE(byLayer);
    // 256 decodes to black with both flags set, and the call for 0 then clears byLayer again.
    EXPECT_EQ(IndiceACIToCoulRGB(256, byLayer, on), CreerCoulRGB(0, 0, 0));
    EXPECT_TRUE(byLayer);
    EXPECT_TRUE(on);
    EXPECT_EQ(IndiceACIToCoulRGB(0, byLayer, on), CreerCoulRGB(0, 0, 0));
    EXPECT_FALSE(byLayer);
    EXPECT_EQ(IndiceACIToCoulRGB(14, byLayer, on), CreerCoulRGB(128, 0, 0));
    EXPECT_EQ(IndiceACIToCoulRGB(16, byLayer, on), CreerCoulRGB(77, 0, 0));
    EXPECT_EQ(IndiceACIToCoulRGB(12, byLayer, on), CreerCoulRGB(166, 0, 0));
    EXPECT_EQ(IndiceACIToCoulRGB(11, byLayer, on), CreerCoulRGB(255, 128, 128));
    EXPECT_EQ(IndiceACIToCoulRGB(9, byLayer, on), CreerCoulRGB(192, 192, 192));
    EXPECT_EQ(IndiceACIToCoulRGB(-100000, byLayer, on), CreerCoulRGB(0, 0, 0));
}
