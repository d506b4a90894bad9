/*
 * Checks TSmTools, which creates or opens a named shared memory block and copies arrays and text
 * into and out of it starting at the block's first byte. Each block name carries the process id so
 * that parallel runs never meet. The tests cover sharing by name, each transfer type, refusal of
 * oversized transfers, failed openings, and which object removes the name.
 */
#include "foundation/shared_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A name no other test process uses at the same time.
std::string UniqueName(const char* tag) {
    // Adding the process id keeps names from separate test runs apart, so no run opens a block
    // another left behind.
    return std::string("TV_TEST_") + tag + "_" + std::to_string(::getpid());
}

TEST(SharedMemory, MatrixBlockHoldsTheValuesRowByRow) {
    const std::string name = UniqueName("matrix");
    // 2×2×8+50 is room for four doubles plus 50 bytes, that is 82, and fstat below confirms that
    // exact size.
    TSmTools block(2 * 2 * 8 + 50, name);
    ASSERT_TRUE(block.smIsOk());
    EXPECT_TRUE(block.first_sm_alloc());
    EXPECT_EQ(block.sm_name(), name);
    struct stat st {};
    ASSERT_EQ(::fstat(block.handleSm(), &st), 0);
    EXPECT_EQ(st.st_size, 82);

    const std::vector<double> values{1.5, -2.0, 3.25, 4.0};
    ASSERT_TRUE(block.SetDoubleArrayToSharedMem(values));
    // A second object opened by name sees the same bytes.
    TSmTools other(name);
    ASSERT_TRUE(other.smIsOk());
    EXPECT_FALSE(other.first_sm_alloc());
    std::array<std::uint8_t, 32> bytes{};
    // 32 bytes are the four 8-byte doubles, read raw in the order they were written.
    ASSERT_TRUE(other.GetByteArrayFromSharedMem(bytes));
    std::array<std::uint8_t, 32> expected{};
    std::memcpy(expected.data(), values.data(), 32);
    EXPECT_EQ(bytes, expected);

    // Creating a block of a name in use opens the existing block.
    TSmTools again(82, name);
    ASSERT_TRUE(again.smIsOk());
    EXPECT_FALSE(again.first_sm_alloc());
    std::vector<double> back(4);
    ASSERT_TRUE(again.GetDoubleArrayFromSharedMem(back));
    EXPECT_EQ(back, values);
}

TEST(SharedMemory, EveryTransferTypeRoundTrips) {
    TSmTools block(64, UniqueName("types"));
    ASSERT_TRUE(block.smIsOk());
    const std::vector<float> singles{0.1f, -7.5f};
    ASSERT_TRUE(block.SetSingleArrayToSharedMem(singles));
    std::vector<float> singlesBack(2);
    ASSERT_TRUE(block.GetSingleArrayFromSharedMem(singlesBack));
    EXPECT_EQ(singlesBack, singles);

    ASSERT_TRUE(block.SetPCharToSharedMem("abcdef"));
    ASSERT_TRUE(block.SetPCharToSharedMem("XY"));  // no terminating zero is written
    // Seven zeroed bytes leave room for a terminator after the six characters read.
    char text[7] = {};
    ASSERT_TRUE(block.GetPCharFromSharedMem(text, 6));
    EXPECT_STREQ(text, "XYcdef");
    std::array<char, 3> chars{};
    ASSERT_TRUE(block.GetCharArrayFromSharedMem(chars));
    EXPECT_EQ(std::string(chars.data(), 3), "XYc");
}

TEST(SharedMemory, TransfersLargerThanTheBlockAreRefused) {
    TSmTools block(16, UniqueName("small"));
    ASSERT_TRUE(block.smIsOk());
    std::vector<double> three{1, 2, 3};
    // Three doubles need 24 of the 16 bytes, so both directions are refused and the vector keeps
    // its values; two doubles fill the block exactly and pass.
    EXPECT_FALSE(block.SetDoubleArrayToSharedMem(three));
    EXPECT_FALSE(block.GetDoubleArrayFromSharedMem(three));
    EXPECT_EQ(three, (std::vector<double>{1, 2, 3}));
    std::vector<double> two{5, 6};
    EXPECT_TRUE(block.SetDoubleArrayToSharedMem(two));
}

TEST(SharedMemory, FailedOpeningCopiesNothing) {
    for (const std::string& name :
         {std::string("TV_TEST_missing_block_x"), std::string(), std::string("a/b")}) {
        // A missing name, an empty name and a name with a slash each fail to open.
        TSmTools block(name);
        EXPECT_FALSE(block.smIsOk()) << name;
        EXPECT_EQ(block.sm_name(), "");
        std::vector<double> values{1, 2};
        EXPECT_FALSE(block.GetDoubleArrayFromSharedMem(values));
        // A failed opening leaves the destination untouched and sm_name empty.
        EXPECT_EQ(values, (std::vector<double>{1, 2}));
        EXPECT_FALSE(block.SetDoubleArrayToSharedMem(values));
        EXPECT_FALSE(block.SetPCharToSharedMem("x"));
    }
    // A size of zero also fails, even for a fresh name.
    TSmTools empty(0, UniqueName("zero"));
    EXPECT_FALSE(empty.smIsOk());
    EXPECT_EQ(empty.sm_name(), "");
}

TEST(SharedMemory, TheCreatorRemovesTheNameWhenFreed) {
    const std::string name = UniqueName("lifetime");
    {
        TSmTools block(8, name);
        ASSERT_TRUE(block.smIsOk());
        {
            TSmTools opener(name);
            EXPECT_TRUE(opener.smIsOk());
        }
        // An opener being freed leaves the block in place.
        EXPECT_TRUE(TSmTools(name).smIsOk());
    }
    // Once the creator is freed, the name no longer opens.
    EXPECT_FALSE(TSmTools(name).smIsOk());
}

}  // namespace
