// Every loader meets the sample files cut short and with bytes changed, and
// must neither crash nor touch memory it does not own (the sanitizer build
// reports any stray read or write) nor leak what it allocated.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "editor/editor_state.h"
#include "files/map_file.h"
#include "kit/block.h"
#include "kit/library.h"
#include "kit/page.h"
#include "kit/sprite_file.h"
#include "platform/memory.h"
#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A small deterministic generator, so every run damages the files alike.
struct Damage {
    std::uint32_t state = 12345;
    std::uint32_t next() { return state = state * 1103515245u + 12345u; }
};

// The damaged versions of one file: cut at many lengths, and with a few bytes
// changed (often in the headers and size fields, where damage matters most).
std::vector<std::vector<char>> damaged_versions(const std::vector<char>& original) {
    std::vector<std::vector<char>> out;
    Damage d;
    const std::size_t n = original.size();
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{15}, std::size_t{20}, std::size_t{21},
          std::size_t{40}, std::size_t{784}, std::size_t{790}, n / 3, n / 2, n - 1}) {
        if (cut < n) out.emplace_back(original.begin(), original.begin() + static_cast<long>(cut));
    }
    for (int k = 0; k < 60; ++k) {
        std::vector<char> copy = original;
        const int changes = 1 + static_cast<int>(d.next() % 4);
        for (int c = 0; c < changes; ++c) {
            const std::size_t limit = (d.next() % 2) ? std::min<std::size_t>(n, 64) : n;
            copy[d.next() % limit] = static_cast<char>(d.next() >> 8);
        }
        out.push_back(std::move(copy));
    }
    return out;
}

class DamagedFiles : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The build writes the sample data; without it there is nothing to damage.
        ASSERT_TRUE(fs::exists(fs::path(TESS_DATA_DIR) / "TILES.SPR"))
            << "the data generator wrote no TILES.SPR";
        init_kit();
        init_editor_state();
    }
    void TearDown() override {
        release_cell_buffer();
        PlatformTest::TearDown();
    }
    TempFolder temp{"tess-damaged"};
    fs::path folder = temp.path();
};

TEST_F(DamagedFiles, SpriteFilesLoadWhatIsWholeAndLeakNothing) {
    const auto original = read_all(fs::path(TESS_DATA_DIR) / "TILES.SPR");
    const fs::path file = folder / "T.SPR";
    const std::uint32_t free_before = platform::free_memory();
    for (const auto& bytes : damaged_versions(original)) {
        write_all(file, bytes);
        SpriteTable table;
        Palette palette{};
        load_sprite_file(file.string(), table, palette);
        // Every image that loads is drawn whole; the sanitizer build sees any read past its bytes.
        set_page(screen_page());
        for (int slot = 1; slot <= sprite_slots; ++slot) {
            if (table.filled(slot)) put_block(0, 0, table.slot(slot), 0);
        }
        free_sprite_table(table);
        ASSERT_EQ(platform::free_memory(), free_before);
    }
}

TEST_F(DamagedFiles, LibraryPicturesLoadWholeOrNotAtAll) {
    const auto original = read_all(fs::path(TESS_DATA_DIR) / "VORADE.DAT");
    const fs::path file = folder / "LIB.DAT";
    const std::uint32_t free_before = platform::free_memory();
    for (const auto& bytes : damaged_versions(original)) {
        write_all(file, bytes);
        set_library(file.string());
        for (const char* name : {"TOPBAR.BLK", "BOTBAR.BLK", "TESSELOR.BLK", "EDIT.BLK"}) {
            Block block;
            load_block_file(name, block);
            if (block) {
                // A picture that loads is drawn whole; the sanitizer build sees any read past its bytes.
                set_page(screen_page());
                put_block(0, 0, block, 0);
            }
            free_block(block);
        }
        set_library("");
        ASSERT_EQ(platform::free_memory(), free_before);
    }
}

TEST_F(DamagedFiles, MapFilesAreAcceptedWholeOrRefusedUntouched) {
    const auto original = read_all(fs::path(TESS_DATA_DIR) / "DEMO.ZMP");
    const fs::path file = folder / "M.ZMP";
    for (const auto& bytes : damaged_versions(original)) {
        write_all(file, bytes);
        EditorState& e = editor();
        e.map.width = 77;
        e.map.height = 55;
        if (read_map_file(file.string())) {
            EXPECT_GE(e.map.width, map_min_width);
            EXPECT_LE(e.map.width, map_max_width);
            EXPECT_GE(e.map.height, map_min_height);
            EXPECT_LE(e.map.height, map_max_height);
        } else {
            EXPECT_EQ(e.map.width, 77);
            EXPECT_EQ(e.map.height, 55);
        }
    }
}

}  // namespace
