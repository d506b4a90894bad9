/*
 * Replays each stored seed input for the detail-template fuzz target and requires at least four of
 * them to run.
 */
#include <gtest/gtest.h>

#include "testsupport/fuzz_replay.h"

int tv_fuzz_detail_template(const uint8_t* data, size_t size);

TEST(DetailTemplateFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("detail_template", tv_fuzz_detail_template), 4);
}
