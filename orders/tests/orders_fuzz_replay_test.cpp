/*
 * Replays each stored seed corpus through its fuzz entry point and checks that ReplayCorpus
 * reports at least the given count for each one, so an emptied corpus fails.
 */
#include <gtest/gtest.h>

#include "testsupport/fuzz_replay.h"

int tv_fuzz_sheet_project(const uint8_t* data, size_t size);
int tv_fuzz_app_media(const uint8_t* data, size_t size);

TEST(SheetProjectFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("sheet_project", tv_fuzz_sheet_project), 5);
}

TEST(AppMediaFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("app_media", tv_fuzz_app_media), 4);
}

int tv_fuzz_sail_sheet_node(const uint8_t* data, size_t size);

TEST(SailSheetNodeFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("sail_sheet_node", tv_fuzz_sail_sheet_node), 12);
}
