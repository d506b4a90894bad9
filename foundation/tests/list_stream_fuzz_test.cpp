/*
 * Replays the list_stream seed corpus through the fuzz entry, expecting a result of at least 8.
 */
#include "testsupport/fuzz_replay.h"

#include <gtest/gtest.h>

int tv_fuzz_list_stream(const uint8_t* data, size_t size);

TEST(ListStreamFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("list_stream", tv_fuzz_list_stream), 8);
}
