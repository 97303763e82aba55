#include "companion/commands.h"

#include <filesystem>

#include "companion/contact_sheet.h"
#include "companion/file_info.h"
#include "companion/map_picture.h"
#include "companion/map_text.h"
#include "companion/png_io.h"
#include "companion/terrain_commands.h"
#include "companion/tmx_export.h"
#include "companion/tmx_import.h"
#include "companion/tool_files.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

namespace companion {
namespace {

// One line for the person, naming the file; ends the subcommand.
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

formats::MapFile load_map(const std::string& path) {
    auto map = formats::read_map(input_bytes(path));
    if (!map) fail(path, map.refusal);
    return std::move(*map);
}

formats::SpriteFile load_sprites(const std::string& path, std::ostream& err) {
    auto sprites = formats::read_sprites(input_bytes(path));
    if (!sprites) fail(path, sprites.refusal);
    if (!sprites->cut_short.empty())
        err << path << ": warning: " << sprites->cut_short << "; the records before it are used\n";
    return std::move(*sprites);
}

void output(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (std::string failed = write_whole_file(path, bytes); !failed.empty()) fail(path, failed);
}
void output(const std::string& path, std::string_view text) {
    if (std::string failed = write_whole_file(path, text); !failed.empty()) fail(path, failed);
}
void output_png(const std::string& path, const IndexedImage& image) {
    const std::vector<std::uint8_t> bytes = write_png(image);
    if (bytes.empty()) fail(path, "the PNG could not be encoded");
    output(path, bytes);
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

std::string slot_range(int first, int last) {
    return first == last ? "slot " + std::to_string(first)
                         : "slots " + std::to_string(first) + ".." + std::to_string(last);
}

}  // namespace

int png2spr(const Png2SprOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        auto picture = read_png(input_bytes(o.sheet));
        if (!picture) fail(o.sheet, picture.refusal);
        auto conversion = sprites_from_sheet(*picture, o.sheet_options);
        if (!conversion) fail(o.sheet, conversion.refusal);
        output(o.output, formats::write_sprites(conversion->sprites));
        const int first = o.sheet_options.first_slot;
        out << o.output << ": " << conversion->images
            << (o.sheet_options.objects ? " object images" : " tiles") << " of " << conversion->cells
            << " cells in " << slot_range(first, static_cast<int>(conversion->sprites.slots.size())) << "; "
            << describe_mapping(*conversion) << "\n";
    });
}

int spr2png(const Spr2PngOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        if (o.columns < 1) fail(o.sprites, "--columns must be at least 1");
        const formats::SpriteFile sprites = load_sprites(o.sprites, err);
        const IndexedImage sheet = contact_sheet(sprites, o.columns, o.numbers, o.objects);
        output_png(o.output, sheet);
        out << o.output << ": " << sprites.slots.size() << " slots, " << sheet.width << " x " << sheet.height
            << " pixels\n";
    });
}

int map2png(const Map2PngOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        const formats::MapFile map = load_map(o.map);
        const formats::SpriteFile tiles = load_sprites(o.tiles, err);
        IndexedImage picture;
        if (o.overview) {
            picture = draw_overview(map, tiles);
        } else {
            formats::SpriteFile objects;
            if (!o.objects.empty()) objects = load_sprites(o.objects, err);
            picture = draw_map(map, tiles, o.objects.empty() ? nullptr : &objects, o.numbers);
        }
        output_png(o.output, picture);
        out << o.output << ": " << picture.width << " x " << picture.height << " pixels\n";
    });
}

int map2tmx(const Map2TmxOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        const formats::MapFile map = load_map(o.map);
        const formats::SpriteFile tiles = load_sprites(o.tiles, err);
        formats::SpriteFile objects;
        if (!o.objects.empty()) objects = load_sprites(o.objects, err);
        const TmxNames names = tmx_names_for(o.output);
        const TmxExport tmx = map_to_tmx(map, tiles, o.objects.empty() ? nullptr : &objects, names);
        const std::filesystem::path folder = std::filesystem::path(o.output).parent_path();
        const auto beside = [&](const std::string& name) { return (folder / name).string(); };
        // The files the map refers to are written first, the map last.
        output_png(beside(names.tiles_png), tmx.tiles_image);
        output(beside(names.tiles_tsx), tsx_with_terrains(tmx.tiles_tsx, o.tiles, err));
        if (!o.objects.empty()) {
            output_png(beside(names.objects_png), tmx.objects_image);
            output(beside(names.objects_tsx), tmx.objects_tsx);
        }
        output(o.output, tmx.tmx);
        out << o.output << ": " << map.width << " x " << map.height << " cells, tile set " << names.tiles_tsx
            << (o.objects.empty() ? "" : ", object set " + names.objects_tsx) << "\n";
    });
}

int tmx2map(const Tmx2MapOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        const std::vector<std::uint8_t> bytes = input_bytes(o.tmx);
        const std::filesystem::path folder = std::filesystem::path(o.tmx).parent_path();
        const ExternalReader read_external = [&](const std::string& source) {
            auto file = read_whole_file((folder / source).string());
            if (!file) return formats::ReadResult<std::string>::refuse(file.refusal);
            return formats::ReadResult<std::string>::accept(std::string(file->begin(), file->end()));
        };
        auto map = map_from_tmx(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                read_external);
        if (!map) fail(o.tmx, map.refusal);
        if (!o.types.empty()) output(o.types, formats::write_types(map->types));
        output(o.output, formats::write_map(*map));
        int in_use = 0;
        for (const auto& record : map->objects) in_use += record.image != 0;
        out << o.output << ": " << map->width << " x " << map->height << " cells, " << in_use << " objects"
            << (o.types.empty() ? "" : ", types in " + o.types) << "\n";
    });
}

int map2json(const std::string& map_path, const std::string& output_path, std::ostream& out,
             std::ostream& err) {
    return run(err, [&] {
        const formats::MapFile map = load_map(map_path);
        output(output_path, map_to_json(map));
        out << output_path << ": " << map.width << " x " << map.height << " cells\n";
    });
}

int map2csv(const std::string& map_path, const std::string& output_path, std::ostream& out,
            std::ostream& err) {
    return run(err, [&] {
        const formats::MapFile map = load_map(map_path);
        output(output_path, map_to_csv(map));
        out << output_path << ": " << map.height << " rows of " << map.width << " cells\n";
    });
}

int info(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    int code = 0;
    for (const std::string& file : files) {
        code |= run(err, [&] {
            const FileInfo described = describe_file(file, input_bytes(file));
            if (!described.accepted) {
                // The refusal is the file's one line.
                std::string line = described.text;
                if (!line.empty() && line.back() == '\n') line.pop_back();
                throw Failure{line};
            }
            out << described.text;
        });
    }
    return code;
}

}  // namespace companion
