// tessellor-tool: brings tile sheets in as sprite files and takes maps out as
// pictures, Tiled maps, JSON and CSV, without a display.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "companion/commands.h"
#include "companion/terrain_commands.h"

namespace {

// Exit codes: 0 done, 1 an input or output refused, 2 a command line that
// does not say what to do.
constexpr int usage_error = 2;

// "16x16" -> 16, 16; none when the text is not WIDTHxHEIGHT.
std::optional<std::pair<int, int>> size_of(const std::string& text) {
    int width = 0, height = 0;
    char tail = 0;
    // sscanf returns how many fields it filled, and the %c tail is filled only when text follows
    // the height. So "16x16" gives 2 and passes, while "16x16px" gives 3 and is refused, as are
    // widths or heights below 1.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 1 || height < 1)
        return std::nullopt;
    return std::pair{width, height};
}

// "80" -> 0..80, "60-90" -> 60..90; none outside 0..100 or with MIN above MAX.
std::optional<std::pair<int, int>> quality_of(const std::string& text) {
    int low = 0, high = 0;
    char tail = 0;
    // The range form is tried first. "60-90" fills both fields and yields 60..90. "80" fills only
    // low, because the '-' is missing, so it falls to the single-number form with low reset to 0
    // and yields 0..80. "60-90x" fills three fields here, and the second scan then reads 60 and
    // '-' (2 fields), so it is refused.
    if (std::sscanf(text.c_str(), "%d-%d%c", &low, &high, &tail) != 2) {
        low = 0;
        if (std::sscanf(text.c_str(), "%d%c", &high, &tail) != 1) return std::nullopt;
    }
    // This also refuses a lone negative number: "-5" becomes low 0 and high -5, and low then
    // exceeds high.
    if (low < 0 || high > 100 || low > high) return std::nullopt;
    return std::pair{low, high};
}

// "200..251" -> 200, 251; none unless 1 <= N <= M <= 255.
std::optional<std::pair<int, int>> entries_of(const std::string& text) {
    int first = 0, last = 0;
    char tail = 0;
    // The tail trick is the same as in size_of, so "200..251x" fills three fields and is refused.
    // Because first must be at least 1, entry 0 can never be reserved.
    if (std::sscanf(text.c_str(), "%d..%d%c", &first, &last, &tail) != 2 || first < 1 || last > 255 ||
        first > last)
        return std::nullopt;
    return std::pair{first, last};
}

// --quality is checked when the command line is read, whether or not the sheet needs quantising.
const CLI::Validator quality_range(
    [](std::string& text) {
        // CLI11 takes an empty returned string as success and any other string as the option's
        // error message.
        return quality_of(text) ? std::string() : "\"" + text + "\" is not MIN-MAX within 0..100";
    },
    "MIN-MAX");

// A number from 0 to 1 (not nan).
const CLI::Validator unit_range(
    [](std::string& text) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // Refuses empty text (strtod consumes nothing), trailing characters such as "0.5x", and
        // nan, for which both comparisons are false. "1" and "0.0" pass.
        if (end == text.c_str() || *end != '\0' || !(value >= 0.0 && value <= 1.0))
            return "\"" + text + "\" is not a number from 0 to 1";
        return std::string();
    },
    "0..1");

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tessellor-tool: tile sheets in, maps out, for the Tessellor tile-map editor."};
    // Exactly one subcommand per run. With none, parse throws a ParseError, which ends in
    // usage_error.
    app.require_subcommand(1);
    // TESS_VERSION is joined to the literal by string-literal concatenation, so it has to expand
    // to a string literal.
    app.set_version_flag("--version", "tessellor-tool " TESS_VERSION);
    std::ostream& out = std::cout;
    std::ostream& err = std::cerr;
    // The chosen subcommand's callback stores its exit code here during app.parse, and main
    // returns it at the end.
    int code = 0;

    companion::Png2SprOptions png2spr;
    // These are kept as text and converted in the callback below. --tile has no parse-time
    // validator, and --quality yields two numbers.
    std::string tile_size = "16x16", quality = "0-100";
    CLI::App* cmd = app.add_subcommand(
        "png2spr",
        "Cut a PNG tile sheet into a sprite file: cells row by row into slots N, N+1, ..., one palette "
        "in entries 0..251. A fully transparent cell leaves its slot empty.");
    cmd->add_option("SHEET.png", png2spr.sheet, "the tile sheet")->required();
    cmd->add_option("OUT.SPR", png2spr.output, "the sprite file to write")->required();
    cmd->add_option("--tile", tile_size, "cell size WIDTHxHEIGHT")->default_str("16x16");
    cmd->add_flag("--objects", png2spr.sheet_options.objects,
                  "object images: transparent pixels become colour 0, no opaque pixel does");
    cmd->add_option("--first", png2spr.sheet_options.first_slot, "slot of the first cell, 1..1000")
        ->default_str("1");
    cmd->add_option("--quality", quality,
                    "libimagequant quality MIN-MAX (0..100), only for more than 252 colours")
        ->default_str("0-100")
        ->check(quality_range);
    cmd->add_option("--dither", png2spr.sheet_options.dither, "libimagequant dithering level, 0 (none) to 1")
        ->default_str("1")
        ->check(unit_range);
    // Stays empty unless --reserve is given. entries_of then fails in the callback, and the
    // reserve fields keep their defaults.
    std::string reserve;
    CLI::Option* palette_option = cmd->add_option(
        "--palette", png2spr.palette_set,
        "map the sheet onto this sprite file's palette (entries 0..251), which the new set keeps unchanged");
    // A sheet mapped onto another set's palette cannot also leave entries free for another set, so
    // --reserve refuses to appear with --palette.
    cmd->add_option("--reserve", reserve,
                    "a palette of its own that leaves entries N..M (within 1..255) unused and black, for "
                    "another set to fill")
        ->check(CLI::Validator(
            [](std::string& text) {
                return entries_of(text) ? std::string() : "\"" + text + "\" is not N..M within 1..255";
            },
            "N..M"))
        ->excludes(palette_option);
    // Runs inside app.parse after png2spr's options are read. It turns the text options into
    // sheet_options fields before calling the command.
    cmd->callback([&] {
        if (const auto range = entries_of(reserve)) {
            png2spr.sheet_options.reserve_first = range->first;
            png2spr.sheet_options.reserve_last = range->second;
        }
        // --quality already passed quality_range and its default "0-100" is valid, so quality_of
        // here mainly yields the pair. --tile is checked only here, and it gets the same exit code
        // as a parse error.
        const auto size = size_of(tile_size);
        const auto range = quality_of(quality);
        if (!size) {
            err << "--tile: \"" << tile_size << "\" is not WIDTHxHEIGHT\n";
            code = usage_error;
            return;
        }
        if (!range) {
            err << "--quality: \"" << quality << "\" is not MIN-MAX\n";
            code = usage_error;
            return;
        }
        png2spr.sheet_options.tile_width = size->first;
        png2spr.sheet_options.tile_height = size->second;
        png2spr.sheet_options.quality_min = range->first;
        png2spr.sheet_options.quality_max = range->second;
        // companion::png2spr writes its own report or refusal line and returns 0 or 1.
        code = companion::png2spr(png2spr, out, err);
    });

    companion::Spr2PngOptions spr2png;
    cmd = app.add_subcommand("spr2png", "Draw every slot of a sprite file into a contact sheet PNG.");
    cmd->add_option("IN.SPR", spr2png.sprites, "the sprite file")->required();
    cmd->add_option("OUT.png", spr2png.output, "the PNG to write")->required();
    // CLI::Range refuses a column count below 1 while the command line is read, before spr2png
    // runs.
    cmd->add_option("--columns", spr2png.columns, "slots per row")
        ->default_str("20")
        ->check(CLI::Range(1, 1000000));
    cmd->add_flag("--numbers", spr2png.numbers, "write each slot's number above it");
    cmd->add_flag("--objects", spr2png.objects, "object images: colour 0 transparent");
    cmd->callback([&] { code = companion::spr2png(spr2png, out, err); });

    companion::Map2PngOptions map2png;
    cmd = app.add_subcommand("map2png",
                             "Draw the whole map as PLOT mode draws it, 16 x 16 pixels a cell, as an "
                             "indexed PNG in the palette the editor shows: the object set's with --objects, "
                             "else the tile set's.");
    cmd->add_option("MAP.ZMP", map2png.map, "the map file")->required();
    cmd->add_option("TILES.SPR", map2png.tiles, "the tile set")->required();
    cmd->add_option("OUT.png", map2png.output, "the PNG to write")->required();
    // The option pointers are kept so that --overview can exclude both. The one-pixel-a-cell
    // picture draws no objects and no numbers.
    CLI::Option* objects =
        cmd->add_option("--objects", map2png.objects, "draw the objects with this object set");
    CLI::Option* numbers =
        cmd->add_flag("--numbers", map2png.numbers, "write each object's record number on it");
    cmd->add_flag("--overview", map2png.overview,
                  "MAP mode's picture instead: one pixel a cell in its tile's dominant colour")
        ->excludes(objects)
        ->excludes(numbers);
    cmd->callback([&] { code = companion::map2png(map2png, out, err); });

    companion::Map2TmxOptions map2tmx;
    cmd = app.add_subcommand("map2tmx",
                             "Export the map to Tiled's TMX, with its tile set as a PNG in a .tsx file "
                             "beside it (OUT_tiles.tsx, OUT_tiles.png).");
    cmd->add_option("MAP.ZMP", map2tmx.map, "the map file")->required();
    cmd->add_option("TILES.SPR", map2tmx.tiles, "the tile set")->required();
    cmd->add_option("OUT.tmx", map2tmx.output, "the TMX map to write")->required();
    cmd->add_option("--objects", map2tmx.objects,
                    "object set: the objects become tile objects of a second tile set (OUT_objects.tsx)");
    cmd->callback([&] { code = companion::map2tmx(map2tmx, out, err); });

    companion::Tmx2MapOptions tmx2map;
    cmd = app.add_subcommand("tmx2map",
                             "Import a Tiled TMX map (CSV, base64 or base64+zlib/gzip/zstd tile layer).");
    cmd->add_option("IN.tmx", tmx2map.tmx, "the TMX map")->required();
    cmd->add_option("OUT.ZMP", tmx2map.output, "the map file to write")->required();
    cmd->add_option("--types", tmx2map.types, "also write the tile types to this type file");
    cmd->add_flag("--upgrade", tmx2map.upgrade,
                  "write the map as version 8973 whatever its zmp_version property says");
    cmd->callback([&] { code = companion::tmx2map(tmx2map, out, err); });

    // map2json and map2csv share these two strings. Only one subcommand runs per invocation, so
    // they never hold values for both.
    std::string text_map, text_output;
    cmd = app.add_subcommand("map2json", "Write width, height, grid, tile types and object records as JSON.");
    cmd->add_option("MAP.ZMP", text_map, "the map file")->required();
    cmd->add_option("OUT.json", text_output, "the JSON file to write")->required();
    cmd->callback([&] { code = companion::map2json(text_map, text_output, out, err); });

    cmd = app.add_subcommand("map2csv", "Write the grid as CSV, one row of cell values per line.");
    cmd->add_option("MAP.ZMP", text_map, "the map file")->required();
    cmd->add_option("OUT.csv", text_output, "the CSV file to write")->required();
    cmd->callback([&] { code = companion::map2csv(text_map, text_output, out, err); });

    std::vector<std::string> files;
    cmd = app.add_subcommand("info",
                             "Say what ZMP, TYP, SPR, BLK or library files hold, or why one is refused.");
    // Takes one or more paths. info goes through each of them even after a refusal.
    cmd->add_option("FILE", files, "the files")->required();
    cmd->callback([&] { code = companion::info(files, out, err); });

    companion::AutotileOptions autotile;
    cmd = app.add_subcommand("autotile",
                             "Give a map painted with whole terrain tiles its coasts and paths: every set of "
                             "the tile set's terrain file (TILES.TER beside TILES.SPR) in file order.");
    cmd->add_option("MAP.ZMP", autotile.map, "the map file")->required();
    cmd->add_option("TILES.SPR", autotile.tiles, "the tile set")->required();
    cmd->add_option("OUT.ZMP", autotile.output, "the map file to write")->required();
    cmd->add_option("--terrains", autotile.terrains, "the terrain file to use instead of the tile set's");
    cmd->callback([&] { code = companion::autotile(autotile, out, err); });

    std::string tsx_input, ter_output;
    cmd = app.add_subcommand("tsx2ter",
                             "Read the corner and edge Wang sets of a Tiled tile set (.tsx) into a terrain "
                             "file, so terrains defined in Tiled's tileset editor paint here.");
    cmd->add_option("SET.tsx", tsx_input, "the Tiled tile set")->required();
    cmd->add_option("OUT.TER", ter_output, "the terrain file to write")->required();
    cmd->callback([&] { code = companion::tsx2ter(tsx_input, ter_output, out, err); });

    // A word where the subcommand belongs that names none is said so, not taken for a missing one.
    if (argc > 1 && argv[1][0] != '-') {
        // Runs before parse on purpose: any first word not starting with '-' is compared with the
        // names of the subcommands.
        bool known = false;
        // With an empty filter, get_subcommands lists every registered subcommand, not only the
        // ones already parsed.
        for (const CLI::App* sub : app.get_subcommands({})) known = known || sub->get_name() == argv[1];
        if (!known) {
            err << "tessellor-tool: " << argv[1] << " is not a subcommand; see tessellor-tool --help\n";
            return usage_error;
        }
    }
    // Subcommand callbacks run inside parse, so the chosen command's work, output and exit code
    // all happen during this call.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, not CLI11's two; every kind of usage error is the same exit code.
        err << "tessellor-tool: " << e.what() << "\n";
        return usage_error;
    } catch (const std::exception& e) {
        err << "tessellor-tool: " << e.what() << "\n";
        // Anything else thrown while parsing, or by a callback outside run's handling, ends with
        // exit code 1.
        return 1;
    }
    // This is whatever the callback stored: 0 on success, 1 when an input or output was refused,
    // or usage_error for a bad --tile.
    return code;
}
