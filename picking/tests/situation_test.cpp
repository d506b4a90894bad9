#include <gtest/gtest.h>

#include "picking/situation.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_json_reader.h"
#include "picking/situation_json_writer.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_situation_readers(const uint8_t* data, size_t size);

TEST(SituationFuzz, SeedsReplay) {
    EXPECT_GE(tv::test::ReplayCorpus("situation_readers", tv_fuzz_situation_readers), 1);
}
