// Sprite files: what the format accepts reads back unchanged from its own
// bytes; the kit's loader fills the table with exactly those images, and a
// refused file, or one whose images do not fit the memory, leaves the table
// empty, the palette as it was and the memory as it was.
#include <algorithm>

#include "formats/sprite_format.h"
#include "fuzz/fuzz_support.h"
#include "kit/sprite_file.h"
#include "platform/display.h"
#include "platform/memory.h"

namespace {

void format_round_trip(const formats::SpriteFile& sprites) {
    const std::vector<std::uint8_t> written = formats::write_sprites(sprites);
    const auto again = formats::read_sprites(written);
    fuzz::check(again.value.has_value(), "written sprites are refused");
    fuzz::check(again->cut_short.empty(), "written sprites are cut short");
    fuzz::check(again->version == sprites.version && again->palette == sprites.palette &&
                    again->slots == sprites.slots,
                "written sprites do not read back the same");
}

bool table_empty(const SpriteTable& table) {
    return std::all_of(table.slots.begin(), table.slots.end(), [](const Block& b) { return b == nullptr; });
}

bool table_holds(const SpriteTable& table, const formats::SpriteFile& sprites) {
    for (int slot = 1; slot <= sprite_slots; ++slot) {
        const BlockView block = table.slot(slot);
        const bool in_file = slot <= static_cast<int>(sprites.slots.size()) && sprites.slots[slot - 1];
        if (!in_file) {
            if (block != nullptr) return false;
            continue;
        }
        const formats::Image& image = *sprites.slots[slot - 1];
        if (block == nullptr || block_width(block) != image.width || block_height(block) != image.height)
            return false;
        if (!std::equal(image.pixels.begin(), image.pixels.end(), block_pixels(block))) return false;
    }
    return true;
}

std::size_t image_bytes(const formats::SpriteFile& sprites) {
    std::size_t total = 0;
    for (const auto& image : sprites.slots)
        if (image) total += 4 + image->pixels.size();
    return total;
}

// One load on a heap of `heap` bytes; checks what it left and gives back the table.
SpriteLoad load_with_heap(std::uint32_t heap, const std::string& file,
                          const formats::ReadResult<formats::SpriteFile>& parsed) {
    platform::PlatformSettings settings;
    settings.heap_bytes = heap;
    platform::reset_platform(settings);
    SpriteTable table;
    Palette palette;
    palette.fill(77);
    const Palette before = palette;
    const SpriteLoad result = load_sprite_file(file, table, palette);
    if (result == SpriteLoad::loaded) {
        fuzz::check(bool(parsed), "the kit loaded what the format refuses");
        fuzz::check(table_holds(table, *parsed), "the table differs from the file's images");
        fuzz::check(palette == parsed->palette, "the palette differs from the file's");
    } else {
        fuzz::check(table_empty(table), "a refused load left images in the table");
        fuzz::check(palette == before, "a refused load changed the palette");
        fuzz::check(result == SpriteLoad::not_enough_memory || !parsed,
                    "the kit refused what the format accepts");
    }
    free_sprite_table(table);
    fuzz::check(platform::free_memory() == heap, "the memory of the load was not given back");
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto parsed = formats::read_sprites(input);
    if (parsed) format_round_trip(*parsed);

    fuzz::start_platform();
    const std::string file = fuzz::as_file(input);
    const SpriteLoad roomy = load_with_heap(platform::PlatformSettings{}.heap_bytes, file, parsed);
    fuzz::check(roomy != SpriteLoad::not_enough_memory, "a small file did not fit the whole heap");
    if (parsed && image_bytes(*parsed) > 0) {
        // One byte short of the images: the load must refuse, not end the run.
        const auto needed = static_cast<std::uint32_t>(image_bytes(*parsed));
        fuzz::check(load_with_heap(needed - 1, file, parsed) == SpriteLoad::not_enough_memory,
                    "a load that cannot fit was not refused");
        fuzz::check(load_with_heap(needed, file, parsed) == SpriteLoad::loaded,
                    "a load that just fits was refused");
    }
    return 0;
}
