/*
 * Replays each stored seed corpus through the settings XML and settings file fuzz entry points,
 * requiring at least five and three inputs replayed.
 */
#include <gtest/gtest.h>

#include "testsupport/fuzz_replay.h"

int tv_fuzz_settings_xml(const uint8_t* data, size_t size);

TEST(SettingsXmlFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("settings_xml", tv_fuzz_settings_xml), 5);
}

int tv_fuzz_settings_file(const uint8_t* data, size_t size);

TEST(SettingsFileFuzz, SeedCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("settings_file", tv_fuzz_settings_file), 3);
}
