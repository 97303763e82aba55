// The window's title, and work kept on an exit: which kept work is the newest,
// asked about once, and opened again so that a quick save asks where it goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/recovery.h"
#include "editor/window_title.h"
#include "editor/saved_snapshot.h"
#include "files/files_fixture.h"
#include "files/load_save.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class KeptWorkTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        start_over_sample_data();
        const char* outside = std::getenv("XDG_STATE_HOME");
        had_setting = outside != nullptr;
        if (had_setting) kept_setting = outside;
        setenv("XDG_STATE_HOME", state_home.path().c_str(), 1);
        fs::create_directories(kept_folder());
    }
    void TearDown() override {
        if (had_setting)
            setenv("XDG_STATE_HOME", kept_setting.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        FilesTest::TearDown();
    }
    fs::path kept_folder() const { return state_home.path() / "tessellor"; }
    // A kept map (the sample map) and its type file under that name.
    std::string keep(const std::string& stem) {
        fs::copy_file(folder.path() / "DEMO.ZMP", kept_folder() / (stem + ".ZMP"));
        std::ofstream(kept_folder() / (stem + ".TYP"), std::ios::binary) << std::string(200, '\5');
        return (kept_folder() / (stem + ".ZMP")).string();
    }

    TempFolder state_home{"tess-state"};
    bool had_setting = false;
    std::string kept_setting;
};

TEST_F(KeptWorkTest, TheNewestIsByTheTimeInTheNameThenItsCount) {
    EXPECT_EQ(newest_kept_work(), "");
    keep("recovered-20261130-235959");
    keep("recovered-20261201-100000");
    const std::string second = keep("recovered-20261201-100000-2");
    const std::string tenth = keep("recovered-20261201-100000-10");
    std::ofstream(kept_folder() / "recovered-20270101-000000.TYP")
        << "x";  // a type file alone is no kept map
    EXPECT_EQ(newest_kept_work(), tenth);
    EXPECT_EQ(kept_work_date(second), "2026-12-01 10:00");
    EXPECT_EQ(kept_work_date("odd.ZMP"), "odd.ZMP");
}

TEST_F(KeptWorkTest, KeptWorkIsOfferedOnceAndLaterLeavesTheEditorAsItWas) {
    keep("recovered-20261201-100000");
    // No one to ask (a script): nothing counts as mentioned.
    backend.answer = -1;
    EXPECT_FALSE(offer_kept_work());
    EXPECT_EQ(unmentioned_kept_work(), (kept_folder() / "recovered-20261201-100000.ZMP").string());

    backend.answer = 1;  // Later
    EXPECT_FALSE(offer_kept_work());
    ASSERT_EQ(backend.questions.size(), 2u);
    EXPECT_EQ(backend.questions[1], "Unsaved work from 2026-12-01 10:00 was kept");
    EXPECT_EQ(e.map.width, 320);
    // Asked once: the next start says nothing, until new work is kept.
    EXPECT_FALSE(offer_kept_work());
    EXPECT_EQ(backend.questions.size(), 2u);
    keep("recovered-20261202-090000");
    EXPECT_FALSE(offer_kept_work());
    EXPECT_EQ(backend.questions.size(), 3u);
}

TEST_F(KeptWorkTest, OpenLoadsTheKeptMapAndTypesAndAQuickSaveThenAsksWhere) {
    keep("recovered-20261201-100000");
    backend.answer = 0;  // Open
    EXPECT_TRUE(offer_kept_work());
    EXPECT_EQ(e.map.width, 64);
    EXPECT_EQ(e.tile_types[0], 5);
    EXPECT_EQ(e.map_file_path, "");
    EXPECT_EQ(e.type_file_path, "");
    EXPECT_EQ(unmentioned_kept_work(), "");
    // Ctrl+S has no file to go to: SAVE MAP's selector opens; Esc leaves it.
    user.keys("\x1b");
    quick_save();
    EXPECT_TRUE(user.finished());
    EXPECT_FALSE(fs::exists(folder.path() / "recovered-20261201-100000.ZMP"));
}

TEST_F(KeptWorkTest, TheTitleNamesTheMapAndMarksWorkNoFileHolds) {
    mark_map_saved();
    EXPECT_EQ(window_title(), "Tessellor \u2014 DEFAULT.ZMP");
    e.map.cell(3, 3) = 7;
    EXPECT_EQ(window_title(), "Tessellor \u2014 DEFAULT.ZMP *");
    e.tile_file_name = "TILES.SPR";
    load_map_from(named_file("DEMO.ZMP"));
    EXPECT_EQ(window_title(), "Tessellor \u2014 DEMO.ZMP");
    e.tile_types[4] = 9;
    EXPECT_EQ(window_title(), "Tessellor \u2014 DEMO.ZMP *");
    // The window hears of it, and hears again when it changes.
    show_window_title();
    EXPECT_EQ(backend.title, "Tessellor \u2014 DEMO.ZMP *");
    quick_save();
    backend.now_ms += 1000;
    show_window_title();
    EXPECT_EQ(backend.title, "Tessellor \u2014 DEMO.ZMP");
}

}  // namespace
