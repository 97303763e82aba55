// The tool against files it must not destroy and inputs it must not be drowned
// by: every subcommand's output planted with a device, a FIFO, a folder, a
// read-only file, a link and links at its temporary names; outputs that are
// its own inputs; inputs that are devices, FIFOs, huge sparse files and
// sprite files whose contact sheet would not fit any picture.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "companion/commands.h"
#include "formats/byte_io.h"
#include "support/hostile_outputs.h"
#include "tmx_fixture.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// One subcommand as the hostile-output test drives it: a name for the trace, an in-process call,
// and the extra files it may leave beside its output.
struct Subcommand {
    const char* name;
    // Runs it in-process on the folder's inputs with `out` as the output.
    std::function<int(const ToolFolder&, const std::string& out, std::ostream& err)> run;
    // What it writes beside `out` (map2tmx's tile set files).
    std::vector<std::string> beside;
};

std::vector<Subcommand> subcommands() {
    return {
        {"png2spr",
         [](const ToolFolder& f, const std::string& out, std::ostream& err) {
             // Holds what the subcommand says on its normal output so it stays out of the test
             // log; only the error stream is checked.
             std::ostringstream said;
             companion::Png2SprOptions o;
             o.sheet = f.file("sheet.png");
             o.output = out;
             return companion::png2spr(o, said, err);
         },
         {}},
        {"spr2png",
         [](const ToolFolder& f, const std::string& out, std::ostream& err) {
             std::ostringstream said;
             companion::Spr2PngOptions o;
             o.sprites = f.file("TILES.SPR");
             o.output = out;
             return companion::spr2png(o, said, err);
         },
         {}},
        {"map2png",
         [](const ToolFolder& f, const std::string& out, std::ostream& err) {
             std::ostringstream said;
             companion::Map2PngOptions o;
             o.map = f.file("DEMO.ZMP");
             o.tiles = f.file("TILES.SPR");
             o.output = out;
             return companion::map2png(o, said, err);
         },
         {}},
        {"map2tmx",
         [](const ToolFolder& f, const std::string& out, std::ostream& err) {
             // map2tmx also takes an object set, which is why its beside list holds an objects
             // picture and tile set file as well as the tiles ones.
             std::ostringstream said;
             companion::Map2TmxOptions o;
             o.map = f.file("DEMO.ZMP");
             o.tiles = f.file("TILES.SPR");
             o.objects = f.file("OBJECTS.SPR");
             o.output = out;
             return companion::map2tmx(o, said, err);
         },
         {"OUT_tiles.png", "OUT_tiles.tsx", "OUT_objects.png", "OUT_objects.tsx"}},
        {"tmx2map",
         [](const ToolFolder& f, const std::string& out, std::ostream& err) {
             std::ostringstream said;
             companion::Tmx2MapOptions o;
             o.tmx = f.file("in.tmx");
             o.output = out;
             return companion::tmx2map(o, said, err);
         },
         {}},
        {"map2json",
         [](const ToolFolder& f, const std::string& out, std::ostream& err) {
             std::ostringstream said;
             // map2json and map2csv take plain arguments rather than an options struct.
             return companion::map2json(f.file("DEMO.ZMP"), out, said, err);
         },
         {}},
        {"map2csv",
         [](const ToolFolder& f, const std::string& out, std::ostream& err) {
             std::ostringstream said;
             return companion::map2csv(f.file("DEMO.ZMP"), out, said, err);
         },
         {}},
    };
}

// Crosses every subcommand with every planted output; each pair gets a fresh folder with the
// sample data, so one case's leftovers cannot hide another's.
TEST(ToolHostileOutputs, EverySubcommandRefusesOrWritesWithoutHarm) {
    for (const Subcommand& sub : subcommands()) {
        for (const hostile::Output& hostile : hostile::outputs()) {
            SCOPED_TRACE(std::string(sub.name) + ", " + hostile.name);
            ToolFolder folder;
            folder.copy_sample_data();
            // png2spr and tmx2map read these two files, so they are written beside the copied
            // sample data in every folder.
            write_bytes(folder.file("sheet.png"), rgba_png(gradient_sheet(2, 2)));
            write_text(folder.file("in.tmx"), hand_tmx(HandTmx{}));
            // One output name serves all subcommands; its stem OUT gives map2tmx the OUT_ names in
            // its beside list.
            const fs::path out = folder.path() / "OUT.tmx";
            // plant returns false when the hostile object cannot be made in this environment, and
            // the pair is then skipped rather than failed.
            if (!hostile.plant(out)) continue;
            // The names are taken after planting, so the planted object itself counts as already
            // there.
            const std::set<std::string> before = hostile::names_in(folder.path());

            std::ostringstream err;
            const int code = sub.run(folder, out.string(), err);
            // A reason with any text means the planted output must be refused: exit code 1, one
            // line naming the output, the object left as planted and no new name in the folder.
            if (*hostile.reason) {
                EXPECT_EQ(code, 1);
                // Only a subcommand that writes several files adds this clause, since for map2tmx
                // the refusal covers the whole set of files, not just OUT.tmx.
                const std::string all = sub.beside.empty() ? "" : "; none of the files was written";
                EXPECT_EQ(err.str(), out.string() + ": " + hostile.reason + all + "\n");
                hostile.check(out);
                hostile::expect_nothing_new(folder.path(), before);
            } else {
                // Otherwise the tool must write through the planted object; check decides what
                // harmless means for each object, and the error text is shown if the code is not
                // 0.
                EXPECT_EQ(code, 0) << err.str();
                hostile.check(out);
                // The only new names allowed are the output itself and, for map2tmx, its four tile
                // set files.
                std::set<std::string> written(sub.beside.begin(), sub.beside.end());
                written.insert("OUT.tmx");
                hostile::expect_nothing_new(folder.path(), before, written);
            }
        }
    }
}

// The command lines of the real tool that once wrote over their own input.
TEST(ToolHostileOutputs, AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforeAnythingIsRead) {
    // Each case gives the output as written on the command line and how the refusal describes the
    // file it collides with.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string output;  // the one named
        std::string same_as;
    };
    // The output collides with an input by the same name, by a path through sub/.., through a
    // symbolic link, as a tile set read from inside a TMX, with another output, and with a name
    // map2tmx derives from its output.
    const Case cases[] = {
        {"TMX over itself", {"tmx2map", "in.tmx", "in.tmx"}, "in.tmx", "the input in.tmx"},
        {"sheet over itself", {"png2spr", "a.png", "a.png"}, "a.png", "the input a.png"},
        {"map picture over its tile set",
         {"map2png", "DEMO.ZMP", "TILES.SPR", "TILES.SPR"},
         "TILES.SPR",
         "the input TILES.SPR"},
        {"types and map one file",
         {"tmx2map", "in.tmx", "o.ZMP", "--types", "o.ZMP"},
         "o.ZMP",
         "the output o.ZMP"},
        {"map by another path",
         {"map2csv", "DEMO.ZMP", "./sub/../DEMO.ZMP"},
         "./sub/../DEMO.ZMP",
         "the input DEMO.ZMP"},
        {"through a link", {"map2json", "DEMO.ZMP", "LINK.json"}, "LINK.json", "the input DEMO.ZMP"},
        {"map over the tile set the TMX names",
         {"tmx2map", "named.tmx", "sub/../set.tsx"},
         "sub/../set.tsx",
         "the input set.tsx"},
        {"tile set file over the tile set",
         {"map2tmx", "DEMO.ZMP", "OUT_tiles.tsx", "OUT.tmx"},
         "OUT_tiles.tsx",
         "the input OUT_tiles.tsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFolder folder;
        folder.copy_sample_data();
        // sub must exist for the sub/../ paths to resolve back to this folder.
        fs::create_directory(folder.path() / "sub");
        // The link target is relative, so LINK.json resolves to DEMO.ZMP in the same folder and
        // writing JSON there would overwrite the map.
        fs::create_symlink("DEMO.ZMP", folder.path() / "LINK.json");
        write_bytes(folder.file("a.png"), rgba_png(gradient_sheet(2, 2)));
        write_text(folder.file("in.tmx"), hand_tmx(HandTmx{}));
        // tmx2map reads set.tsx because this 20 by 10 TMX names it as its tile set, although the
        // command line never mentions it.
        write_text(folder.file("named.tmx"),
                   "<map orientation=\"orthogonal\" width=\"20\" height=\"10\" "
                   "tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" "
                   "source=\"set.tsx\"/><layer width=\"20\" height=\"10\">" +
                       csv_data(std::vector<std::uint32_t>(200, 0)) + "</layer></map>");
        write_text(folder.file("set.tsx"),
                   "<tileset name=\"set\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"200\"/>");
        // With output OUT.tmx, map2tmx would write OUT_tiles.tsx; this copy of the tile set under
        // that name is the input the last case passes.
        fs::copy_file(folder.file("TILES.SPR"), folder.file("OUT_tiles.tsx"));
        // Records every name and the contents of each regular file, with LINK.json followed to the
        // map, so the test can prove nothing changed and nothing was added.
        std::map<std::string, std::string> kept;
        std::set<std::string> before;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            before.insert(entry.path().filename());
            if (entry.is_regular_file()) kept[entry.path().filename()] = read_text(entry.path().string());
        }

        const RunResult run = folder.tool(c.arguments);
        EXPECT_EQ(run.exit_code, 1);
        // same_as names the file as the tool resolves it, so ./sub/../DEMO.ZMP is reported as the
        // same file as the input DEMO.ZMP.
        EXPECT_EQ(run.err, c.output + ": is the same file as " + c.same_as + "; nothing was written\n");
        for (const auto& [name, text] : kept) EXPECT_EQ(read_text(folder.file(name)), text) << name;
        std::set<std::string> after;
        for (const auto& entry : fs::directory_iterator(folder.path())) after.insert(entry.path().filename());
        EXPECT_EQ(after, before) << "a new file was left";
    }
}

// map2tmx writes a set of files named from its output's stem; a bad target for any one of them
// must stop all of them.
TEST(ToolHostileOutputs, AFailedOutputOfSeveralLeavesNoneOfThem) {
    ToolFolder folder;
    folder.copy_sample_data();
    fs::create_directory(folder.path() / "adir");
    // The output adir is a folder; the derived names adir_tiles.png and adir_tiles.tsx must not
    // appear either.
    const RunResult run = folder.tool({"map2tmx", "DEMO.ZMP", "TILES.SPR", "adir"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "adir: is a folder, not a file; none of the files was written\n");
    EXPECT_FALSE(fs::exists(folder.file("adir_tiles.png")));
    EXPECT_FALSE(fs::exists(folder.file("adir_tiles.tsx")));

    // The last file of the set planted as a FIFO in place of the tile set's picture.
    ASSERT_EQ(::mkfifo(folder.file("map_tiles.png").c_str(), 0644), 0);
    // map.tmx itself is free, but map_tiles.png is a FIFO; the refusal names that file, and
    // neither map.tmx nor map_tiles.tsx may exist afterwards.
    const RunResult fifo = folder.tool({"map2tmx", "DEMO.ZMP", "TILES.SPR", "map.tmx"});
    EXPECT_EQ(fifo.exit_code, 1);
    EXPECT_EQ(fifo.err, "map_tiles.png: is a FIFO, not a file; none of the files was written\n");
    EXPECT_FALSE(fs::exists(folder.file("map.tmx")));
    EXPECT_FALSE(fs::exists(folder.file("map_tiles.tsx")));
}

// A sprite file of two images, one very wide and one very tall (each a valid Block).
std::vector<std::uint8_t> wide_and_tall_sprites() {
    // Each pixel vector holds exactly width times height bytes: 65528 bytes of colour 1, then
    // 16384 bytes of colour 2.
    formats::SpriteFile sprites;
    sprites.slots.push_back(formats::Image{65528, 1, std::vector<std::uint8_t>(65528, 1)});
    sprites.slots.push_back(formats::Image{1, 16384, std::vector<std::uint8_t>(16384, 2)});
    return formats::write_sprites(sprites);
}

// Each case plants one input that is a device, a FIFO, a huge sparse file or a sprite file too
// large to lay out. Each expects exit code 1, nothing on standard output, the exact error line and
// no new file.
TEST(ToolHostileInputs, EveryReaderRefusesWhatIsNoFileOrTooLarge) {
    struct Case {
        const char* name;
        std::function<bool(const ToolFolder&)> plant;  // false: cannot be made here
        std::vector<std::string> arguments;
        std::string line;  // the whole error line
    };
    // Makes a plant that creates a FIFO with the given name; opening a FIFO for reading blocks
    // until a writer appears, so a reader that opened it would hang.
    const auto fifo = [](const char* name) {
        return [name](const ToolFolder& f) { return ::mkfifo(f.file(name).c_str(), 0644) == 0; };
    };
    // Makes a plant that writes the single byte x and extends the file to 300 << 20 = 314572800
    // bytes of zeros. For HUGE.ZMP the first two bytes, x (120) and 0, are read as version 120,
    // which gives that case's refusal.
    const auto sparse = [](const char* name) {
        return [name](const ToolFolder& f) {
            write_text(f.file(name), "x");
            fs::resize_file(f.file(name), std::uint64_t{300} << 20);
            return true;
        };
    };
    // mknod of a character device needs root, so other users skip both device cases and print a
    // line in the form gtest uses for skipped tests.
    const auto zero_device = [](const ToolFolder& f) {
        if (::geteuid() != 0) {
            std::printf("[  SKIPPED ] device input: mknod needs root\n");
            return false;
        }
        return ::mknod(f.file("ZERO.ZMP").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    };
    // The limit text shared by the three contact-sheet cases.
    const std::string sheet_limit = "more than the 16777216 pixels a picture may hold";
    const Case cases[] = {
        {"info of a device", zero_device, {"info", "ZERO.ZMP"}, "ZERO.ZMP: is a device, not a file"},
        {"map of a device",
         zero_device,
         {"map2csv", "ZERO.ZMP", "out.csv"},
         "ZERO.ZMP: is a device, not a file"},
        {"info of a FIFO", fifo("PIPE.SPR"), {"info", "PIPE.SPR"}, "PIPE.SPR: is a FIFO, not a file"},
        {"tile set of a FIFO",
         fifo("PIPE.SPR"),
         {"map2png", "DEMO.ZMP", "PIPE.SPR", "out.png"},
         "PIPE.SPR: is a FIFO, not a file"},
        {"sheet of a FIFO",
         fifo("pipe.png"),
         {"png2spr", "pipe.png", "OUT.SPR"},
         "pipe.png: is a FIFO, not a file"},
        {"TMX of a FIFO",
         fifo("pipe.tmx"),
         {"tmx2map", "pipe.tmx", "OUT.ZMP"},
         "pipe.tmx: is a FIFO, not a file"},
        {"TMX naming a FIFO as its tile set",
         [](const ToolFolder& f) {
             // The TMX names pipe.tsx as its tile set, so the FIFO is reached only through the
             // map, and the line names in.tmx first.
             write_text(f.file("in.tmx"),
                        "<map orientation=\"orthogonal\" width=\"20\" height=\"10\" tilewidth=\"16\" "
                        "tileheight=\"16\"><tileset firstgid=\"1\" source=\"pipe.tsx\"/></map>");
             return ::mkfifo(f.file("pipe.tsx").c_str(), 0644) == 0;
         },
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx: tile set pipe.tsx is a FIFO, not a file"},
        {"huge sparse sheet",
         sparse("huge.png"),
         {"png2spr", "huge.png", "OUT.SPR"},
         "huge.png: is 314572800 bytes, more than the 159383552 bytes a file of its kind can hold"},
        {"huge sparse TMX",
         sparse("huge.tmx"),
         {"tmx2map", "huge.tmx", "OUT.ZMP"},
         "huge.tmx: is 314572800 bytes, more than the 16777216 bytes a file of its kind can hold"},
        {"info of a huge sparse file",
         sparse("HUGE.DAT"),
         {"info", "HUGE.DAT"},
         "HUGE.DAT: is 314572800 bytes, more than the 262139140 bytes a file of its kind can hold"},
        // A map is read as the editor reads it: its start only, here all zeros.
        {"huge sparse map",
         sparse("HUGE.ZMP"),
         {"map2csv", "HUGE.ZMP", "out.csv"},
         "HUGE.ZMP: version 120 is not 8972 or 8973"},
        {"contact sheet too large",
         [](const ToolFolder& f) {
             // The expected sizes match cells as wide as the widest image and as tall as the
             // tallest: by default both images sit in one row, 2 × 65528 = 131056 by 16384, far
             // over the limit.
             write_bytes(f.file("WIDE.SPR"), wide_and_tall_sprites());
             return true;
         },
         {"spr2png", "WIDE.SPR", "out.png"},
         "out.png: the sheet would be 131056 x 16384 pixels, " + sheet_limit},
        {"contact sheet too large in one column",
         [](const ToolFolder& f) {
             // With one column the same cells stack: 65528 by 2 × 16384 = 32768.
             write_bytes(f.file("WIDE.SPR"), wide_and_tall_sprites());
             return true;
         },
         {"spr2png", "WIDE.SPR", "out.png", "--columns", "1"},
         "out.png: the sheet would be 65528 x 32768 pixels, " + sheet_limit},
        {"object sheet too large",
         [](const ToolFolder& f) {
             // map2tmx lays out the object set the same way and names its picture out_objects.png
             // from the out.tmx stem.
             write_bytes(f.file("WIDE.SPR"), wide_and_tall_sprites());
             return true;
         },
         {"map2tmx", "DEMO.ZMP", "TILES.SPR", "out.tmx", "--objects", "WIDE.SPR"},
         "out_objects.png: the sheet would be 131056 x 16384 pixels, " + sheet_limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFolder folder;
        folder.copy_sample_data();
        if (!c.plant(folder)) continue;
        // Names are taken after planting, so only a new output or temporary file would make the
        // sets differ.
        std::set<std::string> before;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            before.insert(entry.path().filename());
        const RunResult run = folder.tool(c.arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.line + "\n");
        std::set<std::string> after;
        for (const auto& entry : fs::directory_iterator(folder.path())) after.insert(entry.path().filename());
        EXPECT_EQ(after, before);
    }
}

TEST(ToolHostileInputs, ALongStripOfTilesIsWrittenWithinThePictureLimit) {
    // 600 tiles in one column: 153600 pixels, well inside the limit the PNG reader shares.
    ToolFolder folder;
    formats::SpriteFile tiles;
    // Each tile is filled with its index cast to a byte, so slot k has colour k mod 256.
    for (int k = 0; k < 600; ++k)
        tiles.slots.push_back(
            formats::Image{16, 16, std::vector<std::uint8_t>(256, static_cast<std::uint8_t>(k))});
    write_bytes(folder.file("MANY.SPR"), formats::write_sprites(tiles));
    // One column stacks all 600 tiles: 16 wide and 600 × 16 = 9600 tall.
    const RunResult run = folder.tool({"spr2png", "MANY.SPR", "strip.png", "--columns", "1"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "strip.png: 600 slots, 16 x 9600 pixels\n");
}

}  // namespace
