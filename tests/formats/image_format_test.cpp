#include "formats/image_format.h"

#include <gtest/gtest.h>

using namespace formats;

TEST(BlockFormat, OneRecordOfWidthHeightAndPixels) {
    std::vector<std::uint8_t> bytes = {3, 0, 2, 0, 1, 2, 3, 4, 5, 6};
    const ReadResult<Image> image = read_block(bytes);
    ASSERT_TRUE(image) << image.refusal;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->at(2, 1), 6);
    EXPECT_EQ(write_block(*image), bytes);
    bytes.push_back(7);  // bytes after the record are not read
    EXPECT_EQ(read_block(bytes)->pixels.size(), 6u);
}

TEST(BlockFormat, Refusals) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<std::uint8_t> largest = {0xF8, 0xFF, 1, 0};  // 65528 x 1: 65532 bytes
    largest.resize(65532);
    std::vector<std::uint8_t> too_large = {0xF9, 0xFF, 1, 0};
    too_large.resize(65533);
    const Case cases[] = {
        {{}, "is empty, not a block file"},
        {{1, 0, 1}, "ends at byte 3 inside the block size"},
        {{2, 0, 2, 0, 1, 2, 3}, "ends at byte 7 inside the block pixels"},
        {too_large, "block: a 65529 x 1 image needs 65533 bytes, more than a block's 65532"},
        {{44, 1, 44, 1}, "block: a 300 x 300 image needs 90004 bytes, more than a block's 65532"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_block(c.bytes).refusal, c.reason);
    EXPECT_TRUE(read_block(largest));
    EXPECT_TRUE(read_block(std::vector<std::uint8_t>{0, 0, 0, 0}));
}
