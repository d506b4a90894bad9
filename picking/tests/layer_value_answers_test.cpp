// The answers of the layer value dialogs ("Set position", "Set rotation",
// "Set scale X", "Set scale Y"): which are taken, and that a layer taking
// one is, after a save and a reload of its study, the layer shown.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "picking/element_commands.h"
#include "picking/study_file.h"
#include "picking/study_project.h"
#include "platform/bitmap32.h"
#include "platform/png_codec.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::LayerValue;

constexpr LayerValue kCommands[] = {LayerValue::Position, LayerValue::Rotation, LayerValue::ScaleX,
                                    LayerValue::ScaleY};
constexpr const char* kCommandNames[] = {"position", "rotation", "scale X", "scale Y"};

// A study of one layer whose picture, 200 x 50 pixels, is in p_folder.
void AddLayer(t_TWVProject& p_study, const std::filesystem::path& p_folder) {
    auto layer = std::make_unique<t_LayerBitmap>(true);
    layer->f_Bitmap32 = std::make_unique<TBitmap32>(200, 50);
    tv::WritePngFile(p_folder / "overlay.png", *layer->f_Bitmap32);
    layer->f_filename = (p_folder / "overlay.png").string();
    layer->f_angle = 10.0f;
    layer->f_translation = {30.0f, -20.0f};
    layer->f_scaleX = 0.5f;
    layer->f_scaleY = 0.5f;
    layer->f_orientation = 1;
    p_study.f_LayerBitmapList.ajouter(std::move(layer));
}

// The layer's placement bit for bit, so that -0 and 0 differ.
std::array<std::uint32_t, 5> Placement(const t_LayerBitmap& p_layer) {
    return {std::bit_cast<std::uint32_t>(p_layer.f_angle),
            std::bit_cast<std::uint32_t>(p_layer.f_translation[0]),
            std::bit_cast<std::uint32_t>(p_layer.f_translation[1]),
            std::bit_cast<std::uint32_t>(p_layer.f_scaleX), std::bit_cast<std::uint32_t>(p_layer.f_scaleY)};
}

TEST(LayerValueAnswers, TakenOnlyWhenTheStudyFileHoldsThemAndThePictureStaysVisible) {
    const struct {
        const char* answer;
        bool taken[4];  // by "Set position", "Set rotation", "Set scale X", "Set scale Y"
    } cases[] = {
        {"0", {false, true, false, false}},
        {"-0", {false, true, false, false}},
        // The picture would be 0.8 x 0.2 pixels, then 2 x 0.5.
        {"0.004", {false, true, false, false}},
        {"-0.004", {false, true, false, false}},
        {"0.01", {false, true, true, false}},
        {"1.5", {false, true, true, true}},
        {"-2", {false, true, true, true}},
        {"45", {false, true, true, true}},
        {"1e20", {false, false, false, false}},
        {"12.5 ; -3", {true, false, false, false}},
        {"letters", {false, false, false, false}},
        // Finer than a millionth: taken as the file holds it, 1.234568.
        // Single precision already holds 45.0000001 as 45.
        {"1.2345678", {false, true, true, true}},
        {"0.3333333 ; 1.2345678", {true, false, false, false}},
        {"45.0000001", {false, true, true, true}},
        {"0 ; -0", {true, false, false, false}},
        {"1e20 ; 0", {false, false, false, false}},
        // The largest coordinates whose millionths fit in 64 bits, and the
        // next real up.
        {"9223372013568 ; -9223372013568", {true, false, false, false}},
        {"9223373062144 ; 0", {false, false, false, false}},
    };
    tv::test::TempDir dir;
    for (const auto& c : cases) {
        for (std::size_t k = 0; k < std::size(kCommands); ++k) {
            SCOPED_TRACE(std::string(kCommandNames[k]) + " \"" + c.answer + "\"");
            t_TWVProject study;
            AddLayer(study, dir.path());
            t_LayerBitmap& layer = *study.f_LayerBitmapList.get_LayerBitmap(0);
            const auto before = Placement(layer);
            const bool taken = tv::ApplyLayerValue(layer, kCommands[k], c.answer);
            EXPECT_EQ(taken, c.taken[k]);
            if (!taken) {
                EXPECT_EQ(Placement(layer), before);
                continue;
            }
            const std::string shown = tv::LayerValueProposal(layer, kCommands[k]);
            tv::SaveStudyFile(dir / "sail.twv", study, 0);
            t_TWVProject read;
            std::int32_t colour = 0;
            tv::LoadStudyFile(dir / "sail.twv", read, colour);
            ASSERT_EQ(read.f_LayerBitmapList.Count(), 1);
            const t_LayerBitmap& back = *read.f_LayerBitmapList.get_LayerBitmap(0);
            EXPECT_EQ(Placement(back), Placement(layer));
            EXPECT_EQ(tv::LayerValueProposal(back, kCommands[k]), shown);
            // Nothing is left to save once the study is saved.
            EXPECT_TRUE(read.IsSimilar(study, true));
        }
    }
}

}  // namespace
