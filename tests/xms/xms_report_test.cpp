// The extended-memory report of start-up, as a user sees it printed.
#include <gtest/gtest.h>

#include "app/headless_run.h"

namespace {

// options are passed to the headless run, and lines are everything it prints, in order.
// xms_present is the editor's flag, read while the editor runs.
struct ReportCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> lines;
    int xms_present;
};

class XmsReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(XmsReport, IsWrittenLineByLine) {
    const ReportCase& c = GetParam();
    HeadlessFolder folder;
    folder.copy_data();
    // The flag is checked first; then F10 and 100 polls let the editor quit.
    const HeadlessResult result = folder.run(
        "expect state xms_present " + std::to_string(c.xms_present) + "\nkey F10\npolls 100\n", c.options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines_of(result.out), c.lines);
}

// The last printed line in every case.
const std::string ready = "Initializing system.... Version 1.5";

// 191K largest is refused while exactly 192K is used, which matches the three 64K blocks that
// setup_screen_buffers asks for. With --xms alone, the largest block reported equals the free
// total, as the 192 and 1000 cases show.
INSTANTIATE_TEST_SUITE_P(
    Startup, XmsReport,
    ::testing::Values(ReportCase{"no_driver", {"--no-xms"}, {"No XMS memory found.", ready}, 0},
                      ReportCase{"largest_block_191k",
                                 {"--xms", "3072", "--xms-largest", "191"},
                                 {"XMS Detected.......", "3072K free XMS memory, with 191K largest",
                                  "XMS not used due to size limitations", ready},
                                 0},
                      ReportCase{"exactly_192k",
                                 {"--xms", "192"},
                                 {"XMS Detected.......", "192K free XMS memory, with 192K largest",
                                  "Screen buffers allocated in XMS", ready},
                                 1},
                      ReportCase{"1000k",
                                 {"--xms", "1000"},
                                 {"XMS Detected.......", "1000K free XMS memory, with 1000K largest",
                                  "Screen buffers allocated in XMS", ready},
                                 1},
                      // A driver with nothing free fails the query: no figures line at all.
                      ReportCase{"nothing_free",
                                 {"--xms", "0"},
                                 {"XMS Detected.......", "XMS not used due to size limitations", ready},
                                 0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
