/*
 * Tests the picture history and the toolbox filters that feed it. A small Window holds the loaded
 * picture, the picture shown and the history, set up as picture loading does. The tests cover
 * stepping and branching, action labels and timing flags, the FLUORED threshold parameter,
 * filtering from the loaded picture, filter defaults, truncating and clearing, the memory budget
 * that drops old entries, and flipping, which restarts the history. Expected pictures come from
 * Filtered, which runs the same kernels directly on a copy, with no history.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "picking/bitmap_history.h"
#include "picking/image_filters.h"

namespace {

using tv::BitmapHistory;
using tv::MakeColor32;

// Seed 11 gives the same picture on every run. OR-ing in 0xFF000000 sets the top byte of every
// pixel, so pixels differ only in their lower three bytes.
TBitmap32 Photograph(int w = 12, int h = 9) {
    std::mt19937 rng(11);
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Pixel(x, y) = static_cast<TColor32>(rng()) | 0xFF000000u;
    return b;
}

// The window's pictures and history, loaded as picture loading does.
struct Window {
    TBitmap32 loaded;
    TBitmap32 current;
    BitmapHistory history;

    // Entry 0 of the history is the loaded picture, labelled with the file name. The picture shown
    // starts with the loaded pixels, and the tests check that filtering it leaves loaded
    // untouched.
    explicit Window(TBitmap32 p_picture, std::size_t budget = BitmapHistory::kDefaultByteBudget)
        : loaded(std::move(p_picture)), history(budget) {
        current.Assign(loaded);
        history.PushBitmapHistoryAt(current, 0, tv::LoadImageActionName("IMG_0001.JPG"));
    }
    // The defaults act like the toolbox untouched: not normalized, filtering the picture shown
    // rather than the loaded one, parameter "0". The name is turned into a filter index first.
    tv::ToolboxFilterResult Filter(const char* name, bool normalized = false, bool initial = false,
                                   std::string param = "0") {
        return tv::ApplyToolboxFilter(
            current, loaded, history,
            {tv::LinePickingFilterIndex(name), normalized, initial, std::move(param)});
    }
    // The picture shown changes only when Step reports a move; at either end of the history it
    // stays.
    void Step(int delta) {
        if (history.Step(delta)) history.RestoreBitmapFromHistory(current);
    }
};

// Reference result: the named kernel applied to a clone with no history. prepare, filter and flag
// only receive values that are not used here.
TBitmap32 Filtered(const TBitmap32& in, const char* name, bool normalized) {
    TBitmap32 out = in.Clone();
    TImageFilter k;
    int size = 0, prepare = 0, filter = 0;
    bool flag = false;
    GetLinePickingFilterKernel(tv::LinePickingFilterIndex(name), k, size, flag);
    ApplyConvolutionFilter(out, normalized, k, size, size, prepare, filter);
    return out;
}

// After two blurs the history holds three entries ("3 / 3"). Two steps back reach entry 0, the
// loaded picture, and a third step back is ignored.
TEST(BitmapHistory, StepBackAndBranch) {
    Window w(Photograph());
    EXPECT_EQ(w.history.Actions(), std::vector<std::string>{"Load image: IMG_0001.JPG"});
    w.Filter("BLUR", true);
    w.Filter("BLUR", true);
    EXPECT_TRUE(w.current.SamePixels(Filtered(Filtered(w.loaded, "BLUR", true), "BLUR", true)));
    EXPECT_EQ(w.history.PositionLabel(), " 3 / 3");
    w.Step(-1);
    w.Step(-1);
    EXPECT_TRUE(w.current.SamePixels(w.loaded));
    EXPECT_EQ(w.history.PositionLabel(), " 1 / 3");
    EXPECT_FALSE(w.history.PrevEnabled());
    EXPECT_TRUE(w.history.NextEnabled());
    w.Step(-1);  // beyond the start: nothing
    EXPECT_EQ(w.history.Position(), 0);
    w.Step(+1);
    EXPECT_TRUE(w.current.SamePixels(w.history.Entry(1)));
    // Only indices 0 to Count-1 are accepted, so with three entries both 3 and -1 are refused.
    EXPECT_TRUE(w.history.SelectEntry(0));
    EXPECT_FALSE(w.history.SelectEntry(3));
    EXPECT_FALSE(w.history.SelectEntry(-1));
    w.history.RestoreBitmapFromHistory(w.current);

    // Filtering while at entry 0 discards the two blurs before pushing. The history branches to
    // two entries, and Next is disabled.
    w.Filter("DETECT EDGES");
    EXPECT_EQ(w.history.Actions(),
              (std::vector<std::string>{"Load image: IMG_0001.JPG", "Filter: DETECT EDGES"}));
    EXPECT_EQ(w.history.PositionLabel(), " 2 / 2");
    EXPECT_TRUE(w.history.PrevEnabled());
    EXPECT_FALSE(w.history.NextEnabled());
    EXPECT_TRUE(w.history.Entry(1).SamePixels(Filtered(w.loaded, "DETECT EDGES", false)));
    w.Step(+1);  // beyond the end: nothing
    EXPECT_EQ(w.history.Position(), 1);
}

// Suffixes come in a fixed order, " / Normalized" then " / Initial image used". timed is true here
// only for BLUR, MORE CONTRAST and MZ.
TEST(BitmapHistory, ToolboxActionsAndTimes) {
    struct Case {
        const char* name;
        bool normalized, initial;
        std::string param;
        std::string action;
        bool timed;
    };
    const Case cases[] = {
        {"BLUR", true, false, "0", "Filter: BLUR / Normalized", true},
        {"MORE CONTRAST", false, true, "0", "Filter: MORE CONTRAST / Initial image used", true},
        {"MZ", true, true, "0", "Filter: MZ / Normalized / Initial image used", true},
        {"BINARISE S128", true, false, "0", "Filter: BINARISE S128 / Normalized", false},
        {"LIGHTEN -10", false, false, "0", "Filter: LIGHTEN -10", false},
        {"FLUORED", false, false, "45", "Filter: FLUORED", false},
    };
    for (const Case& c : cases) {
        Window w(Photograph());
        const tv::ToolboxFilterResult r = w.Filter(c.name, c.normalized, c.initial, c.param);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.timed, c.timed) << c.name;
        EXPECT_EQ(w.history.Actions().back(), c.action);
        EXPECT_EQ(w.history.Count(), 2);
        EXPECT_TRUE(w.history.Entry(1).SamePixels(w.current));
    }
    // TimeLabel joins the two times as "Time : prepare / filter".
    tv::ToolboxFilterResult r;
    r.prepareMs = 3;
    r.filterMs = 41;
    EXPECT_EQ(r.TimeLabel(), "Time : 3 / 41");

    Window w(Photograph());
    // An unknown name gives an empty action and pushes nothing, so only the load entry stays.
    EXPECT_EQ(w.Filter("no such filter").action, "");
    EXPECT_EQ(w.history.Count(), 1);
}

TEST(BitmapHistory, ThresholdsShiftsAndRedMapFromTheToolbox) {
    // A uniform 4×3 picture with red 200, green 100 and blue 100.
    Window w(TBitmap32(4, 3, MakeColor32(200, 100, 100)));
    w.Filter("FLUORED", false, false, "45");
    EXPECT_EQ(w.current.Pixel(0, 0), 0xFFFFFFFFu);
    // The low byte of the number is the threshold: 301 is 45.
    w.Filter("FLUORED", false, true, "301");
    EXPECT_EQ(w.current.Pixel(0, 0), 0xFFFFFFFFu);
    w.Filter("FLUORED", false, true, "356");  // 100: differences of 100 are not above it
    EXPECT_EQ(w.current.Pixel(0, 0), 0xFF888888u);
    // Not a whole number: the picture stays, the step is still recorded.
    for (const char* bad : {"4.5", "", "abc", "99999999999"}) {
        const TBitmap32 before = w.current.Clone();
        const int count = w.history.Count();
        EXPECT_EQ(w.Filter("FLUORED", false, false, bad).action, "Filter: FLUORED");
        EXPECT_TRUE(w.current.SamePixels(before)) << bad;
        EXPECT_EQ(w.history.Count(), count + 1);
    }
    // Initial image used: the threshold starts from the loaded 200/100/100 picture, not the grey
    // one shown. 133, the mean of 200, 100 and 100, is above the 128 of S128.
    w.Filter("BINARISE S128", false, true);
    EXPECT_EQ(w.current.Pixel(0, 0), 0xFFFFFFFFu);  // grey 133
}

TEST(BitmapHistory, UseInitialImageFiltersTheLoadedPicture) {
    Window w(TBitmap32(5, 4, MakeColor32(100, 150, 240)));
    // Both lightens start from the loaded picture, so they do not add up. 100,150,240 plus 20
    // gives 120,170,255 with blue held at 255, not 140,190,255 from two steps.
    w.Filter("LIGHTEN 20", false, true);
    w.Filter("LIGHTEN 20", false, true);
    EXPECT_EQ(w.current.Pixel(2, 2), MakeColor32(120, 170, 255));
    EXPECT_EQ(w.history.Count(), 3);
    EXPECT_EQ(w.history.Actions()[2], "Filter: LIGHTEN 20 / Initial image used");
    EXPECT_EQ(w.loaded.Pixel(2, 2), MakeColor32(100, 150, 240));
}

// Choosing a filter sets its size, normalized flag and parameter. Of these four cases only FLUORED
// brings a parameter, 45.
TEST(BitmapHistory, FilterChoiceDefaults) {
    struct Case {
        const char* name;
        int size;
        bool normalized;
        std::optional<std::string> param;
    };
    const Case cases[] = {{"BINARISE S64", 0, false, std::nullopt},
                          {"BLUR", 3, true, std::nullopt},
                          {"MZ", 5, false, std::nullopt},
                          {"FLUORED", 0, false, "45"}};
    for (const Case& c : cases) {
        const tv::ToolboxFilterDefaults d = tv::ToolboxFilterSelected(tv::LinePickingFilterIndex(c.name));
        EXPECT_EQ(d.size, c.size) << c.name;
        EXPECT_EQ(d.normalized, c.normalized) << c.name;
        EXPECT_EQ(d.param, c.param) << c.name;
    }
}

// An empty history: position -1, label " 0 / 0", and restore refuses, leaving the picture's value
// 7.
TEST(BitmapHistory, TruncateRestoreAndClear) {
    BitmapHistory h;
    TBitmap32 out(1, 1, 7);
    EXPECT_FALSE(h.RestoreBitmapFromHistory(out));
    EXPECT_EQ(out.Pixel(0, 0), 7u);
    EXPECT_EQ(h.Position(), -1);
    EXPECT_EQ(h.PositionLabel(), " 0 / 0");
    EXPECT_FALSE(h.PrevEnabled());
    EXPECT_FALSE(h.NextEnabled());
    EXPECT_FALSE(h.Step(1));
    for (int i = 0; i < 4; ++i)
        h.PushBitmapHistory(TBitmap32(2, 2, static_cast<TColor32>(i)), std::to_string(i));
    EXPECT_EQ(h.Position(), 3);
    // Pushing at position 2 of entries 0 to 3 drops entries 2 and 3 first, so "nine" becomes the
    // third entry.
    h.PushBitmapHistoryAt(TBitmap32(2, 2, 9), 2, "nine");
    EXPECT_EQ(h.Actions(), (std::vector<std::string>{"0", "1", "nine"}));
    // Pushing at 0 replaces everything and leaves a single entry.
    h.PushBitmapHistoryAt(TBitmap32(2, 2, 5), 0, "restart");
    EXPECT_EQ(h.Actions(), std::vector<std::string>{"restart"});
    EXPECT_EQ(h.Position(), 0);
    // Pushing one of the history's own entries works: the new entry has entry 0's pixels.
    h.PushBitmapHistory(h.Entry(0), "copy of an entry");
    EXPECT_TRUE(h.Entry(1).SamePixels(h.Entry(0)));
    // Truncating at -1 leaves no entry and sets the position back to -1.
    h.TruncateBitmapHistory(-1);
    EXPECT_EQ(h.Count(), 0);
    EXPECT_EQ(h.Position(), -1);
    h.PushBitmapHistory(TBitmap32(1, 1), "a");
    // Clearing also brings the held bytes back to 0.
    h.ClearBitmapHistory();
    EXPECT_EQ(h.Count(), 0);
    EXPECT_EQ(h.HeldBytes(), 0u);
}

// The copies never exceed the budget: the oldest entries after the initial
// picture go first, and the action list says how many went.
TEST(BitmapHistory, MemoryCapDropsOldestEntriesAfterTheInitialPicture) {
    const TBitmap32 photo = Photograph(40, 25);
    const std::size_t picture = photo.ByteCount();
    // The budget is four pictures. Eleven entries are pushed, the load and ten filters. Entry 0
    // stays, and the oldest later entries go until four remain: filters 1 to 7 are dropped, and
    // MZ, BLUR and REPOUSSAGE are kept.
    Window w(photo.Clone(), 4 * picture);
    const char* filters[] = {"BLUR", "LIGHTEN 10",   "MORE CONTRAST", "LIGHTEN -10",
                             "BLUR", "DETECT EDGES", "LIGHTEN 20",    "MZ",
                             "BLUR", "REPOUSSAGE"};
    for (const char* f : filters) {
        w.Filter(f);
        EXPECT_LE(w.history.HeldBytes(), w.history.ByteBudget());
        EXPECT_EQ(w.history.Position(), w.history.Count() - 1);
    }
    EXPECT_EQ(w.history.Count(), 4);
    EXPECT_EQ(w.history.DroppedCount(), 7);
    EXPECT_TRUE(w.history.Entry(0).SamePixels(photo));
    const std::vector<std::string> actions = w.history.Actions();
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0], "Load image: IMG_0001.JPG");
    // The count of dropped steps is put in front of the oldest remaining label, MZ, the eighth
    // filter.
    EXPECT_EQ(actions[1], "(7 earlier steps dropped to save memory) Filter: MZ");
    EXPECT_EQ(actions[3], "Filter: REPOUSSAGE");
    // Back to the initial picture and a new branch: nothing dropped any more.
    w.history.SelectEntry(0);
    w.history.RestoreBitmapFromHistory(w.current);
    w.Filter("BLUR");
    EXPECT_EQ(w.history.Actions(), (std::vector<std::string>{"Load image: IMG_0001.JPG", "Filter: BLUR"}));
    // A budget below two pictures still keeps the initial picture and the newest.
    Window tight(photo.Clone(), picture / 2);
    tight.Filter("BLUR");
    tight.Filter("MZ");
    EXPECT_EQ(tight.history.Count(), 2);
    EXPECT_EQ(tight.history.Actions()[1], "(1 earlier step dropped to save memory) Filter: MZ");
}

// Flipping mirrors the picture shown, filtered as it is; the loaded picture
// becomes that picture, so "Use initial image" starts from it, and the
// history restarts with it.
TEST(BitmapHistory, FlipMirrorsThePictureShownAndStartsAgainFromIt) {
    const TBitmap32 photo = Photograph(6, 4);
    Window w(photo.Clone());
    w.Filter("LIGHTEN 20");
    TBitmap32 expected = w.current.Clone();
    ASSERT_FALSE(expected.SamePixels(photo));
    // With the flags true, false the result matches FlipVertical alone; with true, true it matches
    // both flips.
    tv::FlipBackgroundPicture(w.loaded, w.current, w.history, true, false);
    expected.FlipVertical();
    EXPECT_TRUE(w.current.SamePixels(expected));
    EXPECT_TRUE(w.loaded.SamePixels(expected));
    EXPECT_EQ(w.history.Actions(), std::vector<std::string>{"Flip image"});
    EXPECT_TRUE(w.history.Entry(0).SamePixels(expected));

    // Both ways at once, then a filter on the initial image.
    tv::FlipBackgroundPicture(w.loaded, w.current, w.history, true, true);
    expected.FlipVertical();
    expected.FlipHorizontal();
    EXPECT_TRUE(w.current.SamePixels(expected));
    EXPECT_EQ(w.history.Count(), 1);
    w.Filter("BLUR");
    // This blur starts from the loaded, flipped picture and replaces the first blur's result, so
    // the picture is blurred once, not twice.
    w.Filter("BLUR", false, true);
    EXPECT_TRUE(w.current.SamePixels(Filtered(expected, "BLUR", false)));
    // The three pictures are apart: a filter changed neither the loaded
    // picture nor the history's first entry.
    EXPECT_TRUE(w.loaded.SamePixels(expected));
    EXPECT_TRUE(w.history.Entry(0).SamePixels(expected));
    // Two steps back from position 2 reach entry 0, the flipped picture.
    w.Step(-2);
    EXPECT_TRUE(w.current.SamePixels(expected));
}

}  // namespace
