// autotile: every set of the terrain file applied to the map in file order;
// the map's other fields are written back as they were read.
#include "companion/terrain_commands.h"

#include "companion/command_support.h"
#include "companion/wang_sets.h"
#include "formats/map_format.h"
#include "formats/size_limits.h"
#include "formats/sprite_format.h"
#include "formats/terrain_format.h"
#include "kit/terrain_choice.h"
#include "platform/bounded_read.h"
#include "platform/atomic_write.h"
#include "platform/files.h"

namespace companion {
namespace {

// Reads the file within the terrain size limit and reports a refusal against this path with the
// parser's reason.
formats::TerrainFile load_terrains(const std::string& path) {
    const auto file = formats::read_terrains(input_bytes(path, formats::max_terrain_file_bytes, true));
    if (!file) fail(path, "terrains refused: " + file.refusal);
    return *file;
}

}  // namespace

// Applies the terrains to the map's cells in place, then writes the map. The command output is
// left unused. Input and output paths are checked for overlap before anything is read, so the
// output cannot overwrite the map, the tiles or the terrain file.
int autotile(const AutotileOptions& o, std::ostream& out, std::ostream& err) {
    (void)out;
    return run(err, [&] {
        // The tile set's own terrain file is found as the editor finds it, letter case ignored.
        const std::string terrain_path =
            o.terrains.empty() ? platform::resolve_name(formats::terrain_name_for(o.tiles)) : o.terrains;
        refuse_same_files({o.map, o.tiles, terrain_path}, {o.output});
        formats::MapFile map = load_map(o.map);
        (void)load_sprites(o.tiles, err);
        const terrain::Terrains terrains = terrain::index_terrains(load_terrains(terrain_path));
        // The grid views the map's own cell storage, so autotile changes `map` directly and
        // write_map sees the result.
        const terrain::Grid grid{map.cells.data(), map.width, map.width, map.height};
        terrain::autotile(terrains, grid);
        Outputs outputs;
        outputs.add(o.output, formats::write_map(map));
        outputs.write();
    });
}

// Converts a tileset text file read within its size limit into a terrain file, and prints the
// number of sets, with "set" only for one.
int tsx2ter(const std::string& tsx, const std::string& output_path, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        refuse_same_files({tsx}, {output_path});
        const std::vector<std::uint8_t> bytes = input_bytes(tsx, formats::max_tsx_file_bytes, true);
        const auto file = terrains_from_tsx(std::string(bytes.begin(), bytes.end()));
        if (!file) fail(tsx, file.refusal);
        Outputs outputs;
        outputs.add(output_path, formats::write_terrains(*file));
        outputs.write();
        out << output_path << ": " << file->sets.size() << (file->sets.size() == 1 ? " set" : " sets")
            << "\n";
    });
}

// Runs outside run(), so no problem here ever stops the caller. A missing terrain file, an
// unreadable or refused one, or a failed with_wang_sets all give back the text unchanged, and only
// the read and refusal cases print a warning.
std::string tsx_with_terrains(const std::string& tsx, const std::string& sprite_path, std::ostream& err) {
    const std::string path = platform::resolve_name(formats::terrain_name_for(sprite_path));
    if (!platform::identify_file(path).exists) return tsx;  // a tile set without terrains
    const platform::BoundedRead read =
        platform::read_file_bounded(path, formats::max_terrain_file_bytes, true);
    if (!read) {
        err << path << ": warning: " << read.refusal << "; no Wang sets written\n";
        return tsx;
    }
    const auto file = formats::read_terrains(read.bytes);
    if (!file) {
        err << path << ": warning: terrains refused: " << file.refusal << "; no Wang sets written\n";
        return tsx;
    }
    const auto written = with_wang_sets(tsx, *file);
    return written ? *written : tsx;
}

}  // namespace companion
