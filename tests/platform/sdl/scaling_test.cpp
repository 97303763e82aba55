/*
 * Tests how the SDL front end places and scales the picture: picture_rect for each Scaling, the
 * F12 order of next_scaling and names that read back. It also covers the sharp_axis tables that
 * map output pixels to source pixels with a blend weight, scale_row applying such a table to one
 * row, and the settings file that remembers the scaling. The table and scale_row work as a pair:
 * first[i] names the source pixel, and weight[i], out of 256, is the share taken from the next
 * one.
 */
#include "platform/sdl/scaling.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/window_settings.h"

namespace {

using platform::PictureRect;
using platform::Scaling;

TEST(Scaling, ThePictureLiesWhereEachScalingPutsIt) {
    const struct {
        Scaling scaling;
        int window_w, window_h;
        PictureRect expected;
    } cases[] = {
        {Scaling::pixel, 960, 600, {0, 0, 960, 600}},
        {Scaling::pixel, 1000, 700, {20, 50, 960, 600}},
        {Scaling::pixel, 1279, 1000, {159, 200, 960, 600}},
        {Scaling::pixel, 300, 150, {30, 0, 240, 150}},  // smaller than the picture: fitted
        {Scaling::fit, 1000, 700, {0, 37, 1000, 625}},
        {Scaling::fit, 960, 600, {0, 0, 960, 600}},
        {Scaling::aspect, 960, 600, {80, 0, 800, 600}},
        {Scaling::aspect, 1280, 1024, {0, 32, 1280, 960}},
    };
    // Pixel keeps 960 x 600 in the larger windows and centres it, rounding down: (1279 - 960) / 2
    // gives x 159. In a smaller window it fits at 16:10, 240 x 150 in 300 x 150. Fit fills the
    // width at 16:10, 1000 / 1.6 = 625 with y (700 - 625) / 2 = 37. Aspect is 4:3, 800 x 600 in
    // 960 x 600.
    for (const auto& c : cases) {
        const PictureRect r = platform::picture_rect(c.scaling, c.window_w, c.window_h);
        EXPECT_EQ(r, c.expected) << platform::scaling_name(c.scaling) << " in " << c.window_w << " x "
                                 << c.window_h << ": got " << r.x << "," << r.y << " " << r.w << " x " << r.h;
    }
}

TEST(Scaling, F12WalksThroughEveryScalingAndNamesReadBack) {
    Scaling s = Scaling::pixel;
    for (int i = 0; i < 3; ++i) {
        // Each name maps back to its scaling, and three steps of next_scaling must return to
        // pixel.
        EXPECT_EQ(platform::scaling_from_name(platform::scaling_name(s)), s);
        s = platform::next_scaling(s);
    }
    EXPECT_EQ(s, Scaling::pixel);
    // An unknown or empty name gives no scaling.
    EXPECT_FALSE(platform::scaling_from_name("blurry"));
    EXPECT_FALSE(platform::scaling_from_name(""));
}

// Sharp scaling: whole steps give pure pixels; otherwise only an output pixel over the
// edge of two source pixels is a blend, and by the share of it that lies over the next one.
TEST(Scaling, OnlyPixelsOverAnEdgeAreBlended) {
    const struct {
        int source, output, blended;
    } cases[] = {
        {320, 960, 0},   {200, 600, 0},   {640, 1280, 0},  {640, 960, 320},
        {320, 800, 160}, {400, 600, 200}, {200, 625, 175},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.output));
        const platform::ScaleAxis axis = platform::sharp_axis(c.source, c.output);
        // The table holds one entry per output pixel.
        ASSERT_EQ(static_cast<int>(axis.first.size()), c.output);
        int blended = 0;
        for (int i = 0; i < c.output; ++i) {
            ASSERT_GE(axis.first[i], 0);
            // A blended pixel also reads first[i] + 1, so that index must stay inside the source.
            ASSERT_LT(axis.first[i] + (axis.weight[i] ? 1 : 0), c.source);
            ASSERT_LT(axis.weight[i], 256);
            if (i > 0) {
                ASSERT_GE(axis.first[i], axis.first[i - 1]);
            }
            blended += axis.weight[i] != 0;
        }
        // For 640 to 960, each output pixel spans 2/3 of a source pixel, so every second one
        // straddles an edge, 320 in all; 320 to 800 and 400 to 600 likewise blend every second
        // pixel.
        EXPECT_EQ(blended, c.blended);
        EXPECT_EQ(axis.first.front(), 0);
        EXPECT_EQ(axis.first.back(), c.source - 1);
    }
    // 640 to 960: pure, half-and-half, pure, ...
    const platform::ScaleAxis axis = platform::sharp_axis(640, 960);
    EXPECT_EQ(axis.weight[0], 0);
    // Output 1 covers the right half of source 0 and the left half of source 1, so it takes 128
    // from the next pixel.
    EXPECT_EQ(axis.weight[1], 128);
    EXPECT_EQ(axis.first[1], 0);
    EXPECT_EQ(axis.first[2], 1);
    EXPECT_EQ(axis.weight[2], 0);
}

TEST(Scaling, RowsBlendChannelByChannel) {
    const std::uint32_t source[] = {0x00FF0000, 0x000000FF};
    platform::ScaleAxis axis;
    axis.first = {0, 0, 1};
    axis.weight = {0, 128, 0};
    std::uint32_t out[3];
    platform::scale_row(source, axis, out);
    EXPECT_EQ(out[0], 0x00FF0000u);
    // Weight 128 takes half of each channel from each side: 0xFF and 0 meet at 0x7F in both the
    // red and the blue byte.
    EXPECT_EQ(out[1], 0x007F007Fu);
    EXPECT_EQ(out[2], 0x000000FFu);
}

TEST(WindowSettings, TheScalingIsRememberedBesideOtherLines) {
    const std::string folder = ::testing::TempDir() + "tess_window_settings/deeper";
    const std::string path = folder + "/window.conf";
    std::remove(path.c_str());
    EXPECT_FALSE(platform::remembered_scaling(path));
    // An empty path is never read as a settings file.
    EXPECT_FALSE(platform::remembered_scaling(""));
    ASSERT_TRUE(platform::remember_scaling(path, Scaling::aspect));
    EXPECT_EQ(platform::remembered_scaling(path), Scaling::aspect);
    {
        std::ofstream out(path, std::ios::app);
        out << "other=1\n";
    }
    ASSERT_TRUE(platform::remember_scaling(path, Scaling::fit));
    EXPECT_EQ(platform::remembered_scaling(path), Scaling::fit);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rewriting keeps the other lines and drops the old scaling line, adding the new one at the
    // end.
    EXPECT_EQ(text, "other=1\nscaling=fit\n");
    {
        std::ofstream out(path);
        out << "scaling=sideways\n";
    }
    // An unknown value reads as no scaling.
    EXPECT_FALSE(platform::remembered_scaling(path));
}

// A settings file that is a FIFO, a folder or far too long is ignored at once
// (the editor starts with its defaults) and never replaced by a FIFO's writer.
TEST(WindowSettings, AFileThatIsNoSmallRegularFileIsIgnored) {
    const std::string folder = ::testing::TempDir() + "tess_window_hostile";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/fifo.conf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Reading a FIFO is refused at once without waiting for a writer.
    EXPECT_FALSE(platform::remembered_scaling(fifo));
    // Writing is refused too, and the FIFO stays in place, still a FIFO.
    EXPECT_FALSE(platform::remember_scaling(fifo, Scaling::fit));
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    EXPECT_FALSE(platform::remembered_scaling(folder));

    const std::string huge = folder + "/huge.conf";
    std::ofstream(huge) << "scaling=fit\n";
    // At 200 MiB the file is refused whole, even though its first line is valid.
    std::filesystem::resize_file(huge, std::uint64_t{200} << 20);
    EXPECT_FALSE(platform::remembered_scaling(huge));
    std::filesystem::remove_all(folder);
}

}  // namespace
