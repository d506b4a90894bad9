/*
 * Replays the registry-file fuzz entry point over its seed corpus, requiring ReplayCorpus to
 * report at least 3.
 */
#include <gtest/gtest.h>

#include "testsupport/fuzz_replay.h"

int tv_fuzz_registry_file(const uint8_t* data, size_t size);

TEST(RegistryFileFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("registry_file", tv_fuzz_registry_file), 3);
}
