#pragma once
// Helpers of the view tests: an offscreen application for fonts and widgets,
// pixel reads, blends, and golden-picture comparison.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/bitmap32.h"

namespace tv::test {

// Creates (once) the offscreen QApplication that text and widgets need.
void EnsureGuiApplication();

// Per-channel tolerance of golden-picture comparisons: antialiasing and
// bilinear resampling may differ by a few levels between rasteriser builds.
inline constexpr int kGoldenTolerance = 8;

// Compares the picture with testdata/view/<name>.png, channel by channel
// within the tolerance. On a difference (or a missing golden) the actual
// picture is written to <build>/view_actual/<name>.png and the assertion
// fails; with TV_UPDATE_GOLDEN=1 in the environment the golden is rewritten.
testing::AssertionResult MatchesGolden(const Bitmap32& actual, const std::string& name,
                                       int tolerance = kGoldenTolerance);

// Largest per-channel difference of two colours.
int ChannelDistance(Color32 a, Color32 b);
// src over dst with alpha a/255, channel by channel (opaque result).
Color32 Blend(Color32 src, Color32 dst, int a);

testing::AssertionResult ColourNear(Color32 actual, Color32 expected, int tolerance);

}  // namespace tv::test
