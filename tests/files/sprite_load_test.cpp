// Tile and object sets that are not loaded: a refused file and a set larger
// than the free memory leave the set empty, record no name, and say so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/screen_areas.h"
#include "files/load_save.h"
#include "files/files_fixture.h"
#include "formats/sprite_format.h"
#include "kit/palette.h"
#include "kit/sprite_file.h"
#include "kit/text.h"
#include "modes/map_mode.h"
#include "modes/mode_switch.h"
#include "platform/memory.h"

namespace {

constexpr int tiles_y = 102, objects_y = 126;

// A sprite file of `count` images of w x h, made by the format core.
std::string sprite_bytes(int count, std::uint16_t w, std::uint16_t h) {
    formats::SpriteFile sprites;
    for (int k = 0; k < count; ++k)
        sprites.slots.emplace_back(formats::Image{w, h, std::vector<std::uint8_t>(std::size_t{w} * h, 5)});
    const std::vector<std::uint8_t> bytes = formats::write_sprites(sprites);
    return std::string(bytes.begin(), bytes.end());
}

int filled(const SpriteTable& table) {
    int count = 0;
    for (int slot = 1; slot <= sprite_slots; ++slot) count += table.filled(slot) ? 1 : 0;
    return count;
}

class SpriteLoadTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        start_over_sample_data();
    }
    // LOAD, the kind, the name; then the message window, read while it is
    // open and closed with a key.
    void load(int kind_y, const std::string& name, const std::string& message) {
        user.menu_click(160, kind_y);
        user.type_name(name);
        const int x = 160 - 4 * static_cast<int>(message.size());
        // The window draws its text over the face alone (text mode 0).
        user.until([x, message] {
            set_text_mode(0);
            const bool shown = shows_text(x, 101, message);
            set_text_mode(2);
            return shown;
        });
        user.keys(" ");
        EXPECT_NO_THROW(load_command());
        EXPECT_TRUE(user.finished()) << message << " was not shown for " << name;
    }
};

TEST_F(SpriteLoadTest, ARefusedFileEmptiesTheSetButIsNotRecorded) {
    const std::pair<const char*, std::string> files[] = {
        {"WRONG.SPR", std::string(2, '\1') + " sprite file " + std::string(800, '\0')},
        {"EMPTY.SPR", ""},
        {"TEXT.SPR", "not a sprite file at all"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        make_file(name, bytes);
        e.tile_file_name = "TILES.SPR";
        e.object_file_name = "OBJECTS.SPR";
        const int tones = backend.tones_started;
        load(tiles_y, name, "LOAD FAILED");
        EXPECT_EQ(e.tile_file_name, "TILES.SPR");
        EXPECT_EQ(filled(e.tile_sprites), 0);
        EXPECT_EQ(backend.tones_started, tones + 1);
        EXPECT_EQ(e.mode, mode_pick);

        load(objects_y, name, "LOAD FAILED");
        EXPECT_EQ(e.object_file_name, "OBJECTS.SPR");
        EXPECT_EQ(e.object_sprite_count, 0);
        EXPECT_EQ(backend.tones_started, tones + 2);
    }
}

TEST_F(SpriteLoadTest, ASetLargerThanTheFreeMemoryIsRefusedAndTheEditorLivesOn) {
    e.tile_file_name = "TILES.SPR";
    e.map.cell(2, 3) = 17;
    const std::vector<std::uint8_t> cells(e.map.cells, e.map.cells + map_cell_bytes);
    const std::uint32_t image_bytes = 4 + 250 * 250;
    std::uint32_t tiles_bytes = 0, objects_bytes = 0;
    for (int slot = 1; slot <= sprite_slots; ++slot) {
        tiles_bytes += block_bytes(e.tile_sprites.slot(slot));
        objects_bytes += block_bytes(e.object_sprites.slot(slot));
    }
    // One image more than the memory left once the old set is freed.
    const int count =
        static_cast<int>((platform::free_memory() + tiles_bytes + objects_bytes) / image_bytes) + 1;
    make_file("HUGE.SPR", sprite_bytes(count, 250, 250));
    const std::uint32_t free_before = platform::free_memory();

    load(tiles_y, "HUGE.SPR", "NOT ENOUGH MEMORY");
    EXPECT_EQ(e.tile_file_name, "TILES.SPR");
    EXPECT_EQ(filled(e.tile_sprites), 0);
    EXPECT_EQ(platform::free_memory(), free_before + tiles_bytes);  // the old set given back, nothing kept
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), e.map.cells));

    // The same file as the object set; a set that fits loads afterwards.
    load(objects_y, "HUGE.SPR", "NOT ENOUGH MEMORY");
    EXPECT_EQ(e.object_sprite_count, 0);
    EXPECT_EQ(platform::free_memory(), free_before + tiles_bytes + objects_bytes);
    user.menu_click(160, tiles_y);
    user.type_name("TILES.SPR");
    EXPECT_NO_THROW(load_command());
    EXPECT_EQ(e.tile_file_name, "TILES.SPR");
    EXPECT_GT(filled(e.tile_sprites), 100);
}

}  // namespace
