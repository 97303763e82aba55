// The enlargement of the guide's pictures and the comparison that names a difference.
#include <gtest/gtest.h>

#include "support/picture.h"

namespace {

TEST(GuideFactor, IsTheLargestWholeStepWithin640By400) {
    struct Case {
        int width, height, factor;
    };
    const Case cases[] = {
        {320, 200, 2},   // a graphics screen
        {640, 400, 1},   // a text screen
        {64, 40, 10},    // MAP mode's picture of the sample map
        {640, 192, 1},   // a contact sheet as wide as the frame
        {1024, 640, 1},  // larger than the frame: kept as it is
        {321, 100, 1},  {100, 201, 1}, {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guide_factor(c.width, c.height), c.factor) << c.width << " x " << c.height;
}

TEST(Enlarged, RepeatsEachPixelAcrossAndDown) {
    Picture picture{2, 1, {1, 2, 3, 4, 5, 6}};
    const Picture big = enlarged(picture, 2);
    ASSERT_EQ(big.width, 4);
    ASSERT_EQ(big.height, 2);
    const std::vector<std::uint8_t> row = {1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6};
    std::vector<std::uint8_t> both = row;
    both.insert(both.end(), row.begin(), row.end());
    EXPECT_EQ(big.rgb, both);
}

TEST(Differences, CountsPixelsAndNamesTheFirst) {
    Picture a{3, 2, std::vector<std::uint8_t>(18, 0)};
    Picture b = a;
    EXPECT_EQ(differences(a, b), "");
    b.rgb[3 * 4 + 2] = 9;  // pixel (1, 1)
    b.rgb[3 * 5] = 9;      // pixel (2, 1)
    EXPECT_EQ(differences(a, b), "2 pixels differ, the first at (1, 1)");
    EXPECT_EQ(differences(a, Picture{2, 2, std::vector<std::uint8_t>(12, 0)}),
              "the sizes differ: 3 x 2 and 2 x 2");
}

}  // namespace
