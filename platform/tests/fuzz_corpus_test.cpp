// The fuzz harnesses' seed corpora replayed as ordinary tests.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "testsupport/fuzz_replay.h"

// Each harness takes one input's bytes and size and is handed to ReplayCorpus by name.
int tv_fuzz_bmp_reader(const uint8_t* data, size_t size);
int tv_fuzz_jpeg_reader(const uint8_t* data, size_t size);
int tv_fuzz_png_reader(const uint8_t* data, size_t size);
int tv_fuzz_desktop_files(const uint8_t* data, size_t size);

namespace {

TEST(PictureReaderFuzzCorpus, ReplaysWithoutFindings) {
    // Each check needs a result above zero, so a corpus that replays nothing fails instead of
    // passing silently.
    EXPECT_GT(tv::test::ReplayCorpus("bmp_reader", tv_fuzz_bmp_reader), 0);
    EXPECT_GT(tv::test::ReplayCorpus("jpeg_reader", tv_fuzz_jpeg_reader), 0);
    EXPECT_GT(tv::test::ReplayCorpus("png_reader", tv_fuzz_png_reader), 0);
}

TEST(DesktopFilesFuzzCorpus, ReplaysWithoutFindings) {
    EXPECT_GT(tv::test::ReplayCorpus("desktop_files", tv_fuzz_desktop_files), 0);
}

}  // namespace
