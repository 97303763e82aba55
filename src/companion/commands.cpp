/*
 * Implements each subcommand as a body passed to run, which turns a Failure or any other exception
 * into one line on err and exit code 1. Each body first checks its outputs against its inputs with
 * refuse_same_files. It then loads its inputs through the bounded readers, builds the result, and
 * queues every output file in one Outputs. The files are written together, and only then does the
 * body report on out. Nothing is written before write, so a refusal at any earlier step leaves no
 * output behind.
 */
#include "companion/commands.h"

#include <filesystem>
#include <memory>
#include <new>

#include "companion/command_support.h"
#include "companion/contact_sheet.h"
#include "companion/file_info.h"
#include "companion/map_picture.h"
#include "companion/map_text.h"
#include "companion/png_io.h"
#include "companion/terrain_commands.h"
#include "companion/tmx_export.h"
#include "companion/tmx_import.h"
#include "formats/map_format.h"
#include "formats/size_limits.h"
#include "formats/sprite_format.h"
#include "platform/atomic_write.h"
#include "platform/bounded_read.h"

namespace companion {
namespace {

std::string slot_range(int first, int last) {
    // slot_range(5, 5) gives "slot 5", and slot_range(1, 40) gives "slots 1..40".
    return first == last ? "slot " + std::to_string(first)
                         : "slots " + std::to_string(first) + ".." + std::to_string(last);
}

}  // namespace

int png2spr(const Png2SprOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        refuse_same_files({o.sheet}, {o.output});
        auto picture = read_png(input_bytes(o.sheet, formats::max_png_file_bytes, true));
        if (!picture) fail(o.sheet, picture.refusal);
        SheetOptions sheet_options = o.sheet_options;
        // With --palette, the other sprite file's palette replaces the one in the copied options,
        // and sprites_from_sheet maps the sheet onto it.
        if (!o.palette_set.empty()) sheet_options.palette = load_sprites(o.palette_set, err).palette;
        auto conversion = sprites_from_sheet(*picture, sheet_options);
        if (!conversion) fail(o.sheet, conversion.refusal);
        Outputs outputs;
        outputs.add(o.output, formats::write_sprites(conversion->sprites));
        outputs.write();
        // The reported range runs from --first to the slot count of the written sprite file.
        const int first = o.sheet_options.first_slot;
        out << o.output << ": " << conversion->images
            << (o.sheet_options.objects ? " object images" : " tiles") << " of " << conversion->cells
            << " cells in " << slot_range(first, static_cast<int>(conversion->sprites.slots.size())) << "; "
            << describe_mapping(*conversion) << "\n";
    });
}

int spr2png(const Spr2PngOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        // Refuses a column count below 1 before any file is looked at.
        if (o.columns < 1) fail(o.sprites, "--columns must be at least 1");
        refuse_same_files({o.sprites}, {o.output});
        const formats::SpriteFile sprites = load_sprites(o.sprites, err);
        // The sheet's size is computed and refused before contact_sheet draws anything, so an
        // oversized PNG fails without building the image.
        check_sheet(o.output, contact_sheet_size(sprites, o.columns, o.numbers));
        const IndexedImage sheet = contact_sheet(sprites, o.columns, o.numbers, o.objects);
        Outputs outputs;
        outputs.add_png(o.output, sheet);
        outputs.write();
        out << o.output << ": " << sprites.slots.size() << " slots, " << sheet.width << " x " << sheet.height
            << " pixels\n";
    });
}

int map2png(const Map2PngOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        // o.objects is empty when --objects is not given, and refuse_same_files skips empty
        // inputs.
        refuse_same_files({o.map, o.tiles, o.objects}, {o.output});
        const formats::MapFile map = load_map(o.map);
        const formats::SpriteFile tiles = load_sprites(o.tiles, err);
        IndexedImage picture;
        if (o.overview) {
            picture = draw_overview(map, tiles);
        } else {
            formats::SpriteFile objects;
            if (!o.objects.empty()) objects = load_sprites(o.objects, err);
            // A null object set draws the map without objects.
            picture = draw_map(map, tiles, o.objects.empty() ? nullptr : &objects, o.numbers);
        }
        Outputs outputs;
        outputs.add_png(o.output, picture);
        outputs.write();
        out << o.output << ": " << picture.width << " x " << picture.height << " pixels\n";
    });
}

int map2tmx(const Map2TmxOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        // Every file this command writes can be named from the output path alone. So all of them,
        // including the tile set files beside the map, are checked against the inputs before
        // anything is read.
        const TmxNames names = tmx_names_for(o.output);
        // For an output with no folder, parent_path is empty, and folder / name is then just the
        // name.
        const std::filesystem::path folder = std::filesystem::path(o.output).parent_path();
        const auto beside = [&](const std::string& name) { return (folder / name).string(); };
        std::vector<std::string> written = {beside(names.tiles_png), beside(names.tiles_tsx)};
        if (!o.objects.empty()) {
            written.push_back(beside(names.objects_png));
            written.push_back(beside(names.objects_tsx));
        }
        written.push_back(o.output);
        refuse_same_files({o.map, o.tiles, o.objects}, written);
        const formats::MapFile map = load_map(o.map);
        const formats::SpriteFile tiles = load_sprites(o.tiles, err);
        formats::SpriteFile objects;
        if (!o.objects.empty()) {
            objects = load_sprites(o.objects, err);
            // The object image's size is checked before map_to_tmx builds it.
            check_sheet(beside(names.objects_png), contact_sheet_size(objects, tmx_object_columns, false));
        }
        const TmxExport tmx = map_to_tmx(map, tiles, o.objects.empty() ? nullptr : &objects, names);
        // Every file or none: the map is never left naming a tile set that is missing.
        Outputs outputs;
        outputs.add_png(beside(names.tiles_png), tmx.tiles_image);
        outputs.add(beside(names.tiles_tsx), tsx_with_terrains(tmx.tiles_tsx, o.tiles, err));
        if (!o.objects.empty()) {
            outputs.add_png(beside(names.objects_png), tmx.objects_image);
            outputs.add(beside(names.objects_tsx), tmx.objects_tsx);
        }
        // The TMX is queued last, after the tile sets it names.
        outputs.add(o.output, tmx.tmx);
        outputs.write();
        out << o.output << ": " << map.width << " x " << map.height << " cells, tile set " << names.tiles_tsx
            << (o.objects.empty() ? "" : ", object set " + names.objects_tsx) << "\n";
    });
}

int tmx2map(const Tmx2MapOptions& o, std::ostream& out, std::ostream& err) {
    return run(err, [&] {
        std::vector<std::string> written = {o.output};
        if (!o.types.empty()) written.push_back(o.types);
        refuse_same_files({o.tmx}, written);
        const std::vector<std::uint8_t> bytes = input_bytes(o.tmx, formats::max_tmx_file_bytes, true);
        const std::filesystem::path folder = std::filesystem::path(o.tmx).parent_path();
        std::vector<std::string> tile_set_files;  // inputs too, known only once the map is read
        // map_from_tmx calls this for each external tile set the map names. The path is resolved
        // against the TMX's folder and recorded so it can be checked as an input after parsing.
        const ExternalReader read_external = [&](const std::string& source) {
            const std::string path = (folder / source).string();
            tile_set_files.push_back(path);
            platform::BoundedRead file = platform::read_file_bounded(path, formats::max_tsx_file_bytes, true);
            if (!file) return formats::ReadResult<std::string>::refuse(file.refusal);
            return formats::ReadResult<std::string>::accept(
                std::string(file.bytes.begin(), file.bytes.end()));
        };
        auto map = map_from_tmx(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                read_external, o.upgrade);
        if (!map) fail(o.tmx, map.refusal);
        Outputs outputs;
        if (!o.types.empty()) outputs.add(o.types, formats::write_types(map->types));
        outputs.add(o.output, formats::write_map(*map));
        // The tile set files could not be known at the first check. This second check still comes
        // before write, so nothing is written if one of them is also an output.
        refuse_same_files(tile_set_files, written);
        outputs.write();
        int in_use = 0;
        // Only records with a nonzero image are counted as objects.
        for (const auto& record : map->objects) in_use += record.image != 0;
        out << o.output << ": " << map->width << " x " << map->height << " cells, " << in_use << " objects"
            << (o.types.empty() ? "" : ", types in " + o.types) << "\n";
    });
}

int map2json(const std::string& map_path, const std::string& output_path, std::ostream& out,
             std::ostream& err) {
    return run(err, [&] {
        // Both text exports follow the same steps: check the paths, load the map, queue one text
        // file and write it.
        refuse_same_files({map_path}, {output_path});
        const formats::MapFile map = load_map(map_path);
        Outputs outputs;
        outputs.add(output_path, map_to_json(map));
        outputs.write();
        out << output_path << ": " << map.width << " x " << map.height << " cells\n";
    });
}

int map2csv(const std::string& map_path, const std::string& output_path, std::ostream& out,
            std::ostream& err) {
    return run(err, [&] {
        refuse_same_files({map_path}, {output_path});
        const formats::MapFile map = load_map(map_path);
        Outputs outputs;
        outputs.add(output_path, map_to_csv(map));
        outputs.write();
        out << output_path << ": " << map.height << " rows of " << map.width << " cells\n";
    });
}

int info(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    int code = 0;
    for (const std::string& file : files) {
        // The |= keeps the result at 1 once any file is refused, while the loop still goes on to
        // describe the remaining files.
        code |= run(err, [&] {
            // The kind is known only from the bytes: no file of ours is longer than a library.
            const FileInfo described =
                describe_file(file, input_bytes(file, formats::max_library_file_bytes, true));
            if (!described.accepted) {
                // The refusal is the file's one line.
                std::string line = described.text;
                // run adds its own newline, so a trailing one is removed here to keep each file to
                // exactly one line.
                if (!line.empty() && line.back() == '\n') line.pop_back();
                throw Failure{line};
            }
            out << described.text;
        });
    }
    return code;
}

}  // namespace companion
