// autotile: every set of the terrain file applied to the map in file order;
// the map's other fields are written back as they were read.
#include "companion/terrain_commands.h"

#include "companion/tool_files.h"
#include "companion/wang_sets.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"
#include "formats/terrain_format.h"
#include "kit/terrain_choice.h"
#include "platform/files.h"

namespace companion {
namespace {

struct Failure {
    std::string line;
};
[[noreturn]] void fail(const std::string& file, const std::string& reason) {
    throw Failure{file + ": " + reason};
}

std::vector<std::uint8_t> input_bytes(const std::string& path) {
    auto bytes = read_whole_file(path);
    if (!bytes) fail(path, bytes.refusal);
    return std::move(*bytes);
}

// Every output of these subcommands is written through here.
void output(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (std::string failed = write_whole_file(path, bytes); !failed.empty()) fail(path, failed);
}

template <class Body>
int run(std::ostream& err, Body body) {
    try {
        body();
        return 0;
    } catch (const Failure& failure) {
        err << failure.line << "\n";
    } catch (const std::exception& e) {
        err << "tessellor-tool: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace

int autotile(const AutotileOptions& o, std::ostream& out, std::ostream& err) {
    (void)out;
    return run(err, [&] {
        auto map = formats::read_map(input_bytes(o.map));
        if (!map) fail(o.map, map.refusal);
        const auto sprites = formats::read_sprites(input_bytes(o.tiles));
        if (!sprites) fail(o.tiles, sprites.refusal);
        // The tile set's own terrain file is found as the editor finds it, letter case ignored.
        const std::string terrain_path =
            o.terrains.empty() ? platform::resolve_name(formats::terrain_name_for(o.tiles)) : o.terrains;
        const auto file = formats::read_terrains(input_bytes(terrain_path));
        if (!file) fail(terrain_path, "terrains refused: " + file.refusal);
        const terrain::Terrains terrains = terrain::index_terrains(*file);
        const terrain::Grid grid{map->cells.data(), map->width, map->width, map->height};
        terrain::autotile(terrains, grid);
        output(o.output, formats::write_map(*map));
    });
}

int tsx2ter(const std::string& tsx, const std::string& output_path, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        const std::vector<std::uint8_t> bytes = input_bytes(tsx);
        const auto file = terrains_from_tsx(std::string(bytes.begin(), bytes.end()));
        if (!file) fail(tsx, file.refusal);
        const std::string text = formats::write_terrains(*file);
        output(output_path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                          text.size()));
        out << output_path << ": " << file->sets.size() << (file->sets.size() == 1 ? " set" : " sets")
            << "\n";
    });
}

std::string tsx_with_terrains(const std::string& tsx, const std::string& sprite_path, std::ostream& err) {
    const std::string path = platform::resolve_name(formats::terrain_name_for(sprite_path));
    const auto bytes = read_whole_file(path);
    if (!bytes) return tsx;  // a tile set without terrains
    const auto file = formats::read_terrains(*bytes);
    if (!file) {
        err << path << ": warning: terrains refused: " << file.refusal << "; no Wang sets written\n";
        return tsx;
    }
    const auto written = with_wang_sets(tsx, *file);
    return written ? *written : tsx;
}

}  // namespace companion
