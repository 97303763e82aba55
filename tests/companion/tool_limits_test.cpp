// The tool's limits as the command line and the readers apply them: settings
// out of range are refused when the command line is read, and a picture is
// limited by its pixels, not by the length of a side.
#include <gtest/gtest.h>

#include <filesystem>

#include "companion/png_io.h"
#include "formats/size_limits.h"
#include "tool_run.h"

namespace {

// A sheet of few colours, so no quantising is needed.
companion::PngPicture plain_sheet(int width, int height) {
    companion::PngPicture sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.rgba.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < sheet.rgba.size(); ++i)
        sheet.rgba[i] = {static_cast<std::uint8_t>(i / 256 % 4 * 60), 90, 200, 255};
    return sheet;
}

TEST(ToolLimits, SettingsOutOfRangeAreRefusedEvenWhenTheSheetNeedsNoQuantising) {
    ToolFolder folder;
    write_bytes(folder.file("sheet.png"), rgba_png(plain_sheet(32, 16)));
    const std::vector<std::string> bad[] = {
        {"--quality", "50-200"}, {"--quality", "101"}, {"--quality", "90-60"}, {"--quality", "-5-50"},
        {"--dither", "5"},       {"--dither", "-0.1"}, {"--dither", "nan"},    {"--dither", "1x"},
    };
    for (const auto& option : bad) {
        SCOPED_TRACE(option[0] + " " + option[1]);
        std::vector<std::string> arguments = {"png2spr", "sheet.png", "OUT.SPR"};
        arguments.insert(arguments.end(), option.begin(), option.end());
        const RunResult run = folder.tool(arguments);
        EXPECT_NE(run.exit_code, 0);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(option[0]), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.file("OUT.SPR")));
    }
    for (const auto& option : std::vector<std::vector<std::string>>{
             {"--quality", "0-100"}, {"--quality", "100"}, {"--dither", "0"}, {"--dither", "0.5"}}) {
        const RunResult run = folder.tool({"png2spr", "sheet.png", "OUT.SPR", option[0], option[1]});
        EXPECT_EQ(run.exit_code, 0) << run.err;
    }
}

TEST(ToolLimits, AStripOf960TilesReadsAndTheLimitCountsPixels) {
    ToolFolder folder;
    write_bytes(folder.file("strip.png"), rgba_png(plain_sheet(16, 15360)));
    const RunResult run = folder.tool({"png2spr", "strip.png", "STRIP.SPR"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("960 tiles of 960 cells"), std::string::npos) << run.out;

    // Any shape within the limit passes the header check; one row more does not.
    const auto half = static_cast<std::uint32_t>(formats::max_picture_pixels / 2);
    const auto at_limit = companion::read_png(png_header_only(half, 2));
    EXPECT_EQ(at_limit.refusal.find("more than"), std::string::npos) << at_limit.refusal;
    const auto long_side = companion::read_png(png_header_only(100000, 2));
    EXPECT_EQ(long_side.refusal.find("more than"), std::string::npos) << long_side.refusal;
    const auto beyond = companion::read_png(png_header_only(half, 3));
    EXPECT_EQ(beyond.refusal, "is " + std::to_string(half) + " x 3 pixels, more than the " +
                                  std::to_string(formats::max_picture_pixels) + " pixels a picture may hold");
}

}  // namespace
