/*
 * Hooks the scripted user into the test backend's polls for each test, and provides the shared
 * starting state and file helpers.
 */
#include "files/files_fixture.h"

#include <fstream>

#include "editor/screen_areas.h"
#include "kit/palette.h"
#include "modes/map_mode.h"
#include "modes/mode_switch.h"

void FilesTest::SetUp() {
    ModesTest::SetUp();
    // Each backend poll plays the scripted user's steps; TearDown clears this hook before the base
    // teardown.
    backend.on_poll = [this](platform::TestBackend&) { user.poll(); };
}

void FilesTest::TearDown() {
    backend.on_poll = nullptr;
    ModesTest::TearDown();
}

void FilesTest::start_over_sample_data() {
    folder.copy_data();
    load_solid_tiles(200);
    analyse_tile_colours();
    e.left_tile = 1;
    e.right_tile = 2;
    set_ui_greys();
    set_palette_range(0, 255, e.palette);
    set_mode(mode_pick);
}

void FilesTest::make_file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
}

std::string FilesTest::read_file(const std::string& name) const { return file_bytes(folder.path() / name); }
