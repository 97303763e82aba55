// Map files of both layouts: the format reads what it accepts back unchanged
// from its own bytes, and the editor's load accepts exactly what the format
// accepts, changing nothing of the open map when it refuses.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/editor_state.h"
#include "files/map_file.h"
#include "formats/map_format.h"
#include "fuzz/fuzz_support.h"

namespace {

// Records the editor state that a refused load must leave untouched. Objects are compared only by
// enabled, world_x, world_y and image.
struct Model {
    std::uint16_t width = 0, height = 0;
    std::vector<std::uint8_t> cells;
    TypeTable types{};
    ObjectTable objects{};
    bool operator==(const Model& o) const {
        return width == o.width && height == o.height && cells == o.cells && types == o.types &&
               std::equal(objects.begin(), objects.end(), o.objects.begin(),
                          [](const auto& a, const auto& b) {
                              return a.enabled == b.enabled && a.world_x == b.world_x &&
                                     a.world_y == b.world_y && a.image == b.image;
                          });
    }
};

Model model() {
    const EditorState& e = editor();
    // The whole cell buffer of map_cell_bytes is copied, not just width by height, so changes
    // outside the map's size are caught too.
    return Model{e.map.width, e.map.height,
                 std::vector<std::uint8_t>(e.map.cells, e.map.cells + map_cell_bytes), e.tile_types,
                 e.objects};
}

// An open map that differs from anything a file brings: every byte 7, objects set.
void open_some_map() {
    EditorState& e = editor();
    e.map.width = 100;
    e.map.height = 50;
    // Byte 7 marks every cell the load should not reach. The check after a successful load expects
    // 7 outside the loaded width and height.
    std::memset(e.map.cells, 7, map_cell_bytes);
    e.tile_types.fill(9);
    for (ObjectRecord& o : e.objects) o = ObjectRecord{1, 2, 3, 4};
}

// The written bytes must be a prefix of the input, so trailing bytes after an accepted map are
// allowed. For example, a 10-byte input that writes back as 8 bytes passes if those 8 bytes match.
void format_round_trip(const formats::MapFile& map, std::span<const std::uint8_t> input) {
    const std::vector<std::uint8_t> written = formats::write_map(map);
    // Every byte of an accepted file is a field: the writer gives back the bytes read.
    fuzz::check(written.size() <= input.size() && std::equal(written.begin(), written.end(), input.begin()),
                "written map differs from the bytes it was read from");
    const auto again = formats::read_map(written);
    fuzz::check(again && *again == map, "written map does not read back the same");
}

void editor_load(const formats::ReadResult<formats::MapFile>& parsed, std::span<const std::uint8_t> input) {
    fuzz::start_platform();
    // The order matters: platform reset, fresh editor, then the planted map. The snapshot is taken
    // only after the map is planted.
    init_editor_state();
    open_some_map();
    const Model before = model();
    const bool accepted = read_map_file(fuzz::as_file(input));
    fuzz::check(accepted == bool(parsed), "the editor and the format disagree on accepting");
    if (!accepted) {
        fuzz::check(model() == before, "a refused map changed the open map");
    } else {
        const formats::MapFile& m = *parsed;
        const EditorState& e = editor();
        fuzz::check(e.map.width == m.width && e.map.height == m.height, "size not taken");
        // Rows and columns count from 1. Cell (c, r) sits at (r-1)*map_max_width + (c-1); for
        // example, c=3, r=2 gives map_max_width+2.
        for (int r = 1; r <= map_max_height; ++r)
            for (int c = 1; c <= map_max_width; ++c) {
                const bool inside = c <= m.width && r <= m.height;
                const std::uint8_t expected = inside ? m.cell(c, r) : std::uint8_t{7};
                fuzz::check(e.map.cells[(r - 1) * map_max_width + (c - 1)] == expected,
                            "cell wrong after load");
            }
        fuzz::check(std::equal(m.types.begin(), m.types.end(), e.tile_types.begin()),
                    "types wrong after load");
        for (int k = 0; k < object_count; ++k) {
            const ObjectRecord& o = e.objects[k];
            formats::ObjectRecord expected{};
            // Slots past the file's records are expected to hold a value-initialised record.
            if (k < static_cast<int>(m.objects.size())) expected = m.objects[k];
            fuzz::check(o.enabled == expected.enabled && o.world_x == expected.world_x &&
                            o.world_y == expected.world_y && o.image == expected.image,
                        "object wrong after load");
        }
        // A save writes the current layout and reads back as the same map.
        fuzz::check(write_map_file(fuzz::in_scratch("SAVED.ZMP")), "save failed");
        const std::vector<std::uint8_t> saved = fuzz::file_bytes("SAVED.ZMP");
        const auto back = formats::read_map(saved);
        fuzz::check(back && back->width == m.width && back->height == m.height && back->cells == m.cells &&
                        back->types == m.types,
                    "saved map does not read back");
        // Records above the last one in use are not saved.
        std::size_t used = m.objects.size();
        while (used > 0 && m.objects[used - 1].image == 0) --used;
        fuzz::check(back->objects.size() == used &&
                        std::equal(back->objects.begin(), back->objects.end(), m.objects.begin()),
                    "saved objects differ");
    }
    // The cell buffer is released on every input, whether or not the load was accepted.
    release_cell_buffer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto parsed = formats::read_map(input);
    // Only refusals are checked for a reason. The editor load below runs in both cases to compare
    // acceptance.
    if (parsed)
        format_round_trip(*parsed, input);
    else
        fuzz::check(!parsed.refusal.empty(), "a refusal without a reason");
    editor_load(parsed, input);
    return 0;
}
