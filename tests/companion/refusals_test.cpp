// Every refusal of the tool in one table: bad input gives one line naming the
// file and the reason, a non-zero exit code, and no output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "companion/indexed_image.h"
#include "companion/png_io.h"
#include "formats/byte_io.h"
#include "tmx_fixture.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// Builds a map with the given header of 16-bit version, width and height, then width × height +
// 200 bytes of 1 and a final 16-bit zero. For 20 × 10 that is 6 + 400 + 2 = 408 bytes, so a cut at
// 100 ends inside the cells.
std::vector<std::uint8_t> map_bytes(std::uint16_t version, std::uint16_t width, std::uint16_t height) {
    formats::ByteWriter out;
    out.u16(version);
    out.u16(width);
    out.u16(height);
    for (int i = 0; i < width * height + 200; ++i) out.u8(1);
    out.u16(0);
    return out.take();
}

// Starts from the default hand-made TMX and applies one change, so each TMX case differs from a
// valid map in one respect.
std::string tmx_with(const std::function<void(HandTmx&)>& change) {
    HandTmx hand;
    change(hand);
    return hand_tmx(hand);
}

// Objects with ids 1..count, all using gid 201, used to cross the 1000-object limit.
std::string many_objects(int count) {
    std::string objects;
    for (int i = 1; i <= count; ++i) objects += object_xml(i, "gid=\"201\" x=\"0\" y=\"24\"");
    return objects;
}

// In a 20-wide grid, index 23 is (2 - 1) × 20 + (4 - 1): column 4 of row 2, the cell (4, 2) named
// in the expected reasons.
std::vector<std::uint32_t> cells_with(std::uint32_t gid) {
    std::vector<std::uint32_t> gids = hand_cells(20, 10);
    gids[23] = gid;  // cell (4, 2)
    return gids;
}

// One refusal: the files written before the run, the command line, the file the error line must
// start with, and text the line must contain.
struct Refusal {
    const char* name;
    std::vector<std::pair<std::string, std::string>> inputs;  // file name, contents
    std::vector<std::string> arguments;
    std::string file;    // the file the line names
    std::string reason;  // a part of the reason
};

// Bytes travel as a std::string so binary files fit the same name-and-contents list as text and go
// through write_text.
std::string bytes_text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<Refusal> refusals() {
    // gradient is a valid PNG sheet shared by several cases. clear is made fully transparent so no
    // tile has an opaque pixel. odd becomes 20 × 16, no whole number of 16 × 16 tiles, and cut_png
    // keeps the first half of the PNG's bytes.
    const std::string gradient = bytes_text(rgba_png(gradient_sheet(2, 2)));
    companion::PngPicture clear = gradient_sheet(2, 1);
    for (auto& p : clear.rgba) p.a = 0;
    companion::PngPicture odd = gradient_sheet(2, 1);
    odd.width = 20;
    odd.height = 16;
    // The pixel array is resized to the new 20 × 16 = 320 pixels so it matches the size the
    // encoder is given.
    odd.rgba.resize(20 * 16);
    std::string cut_png = gradient.substr(0, gradient.size() / 2);
    // Local shorthand so each TMX case below fits on a few lines.
    const auto tmx = [](const std::function<void(HandTmx&)>& change) { return tmx_with(change); };

    // Some reasons follow from their numbers: with --first 998, the four tiles of the 2 × 2 sheet
    // would reach slot 1001. Gids 0x80000003 and 0x20000003 set TMX flip flags. Taking 200 off
    // object gids 65737 and 65736 gives images 65537 and 65536, and 2147483849 is 0x80000000 +
    // 201.
    return {
        // Files that are not there, or not ours.
        {"missing map", {}, {"map2png", "NOPE.ZMP", "TILES.SPR", "out.png"}, "NOPE.ZMP", "cannot be opened"},
        {"map version",
         {{"BAD.ZMP", bytes_text(map_bytes(1234, 20, 10))}},
         {"map2csv", "BAD.ZMP", "out.csv"},
         "BAD.ZMP",
         "version 1234 is not 8972 or 8973"},
        {"map width",
         {{"WIDE.ZMP", bytes_text(map_bytes(8973, 400, 10))}},
         {"map2json", "WIDE.ZMP", "out.json"},
         "WIDE.ZMP",
         "width 400 is outside 20..320"},
        {"map height",
         {{"TALL.ZMP", bytes_text(map_bytes(8973, 20, 201))}},
         {"map2tmx", "TALL.ZMP", "TILES.SPR", "out.tmx"},
         "TALL.ZMP",
         "height 201 is outside 10..200"},
        {"map cut short",
         {{"CUT.ZMP", bytes_text(map_bytes(8973, 20, 10)).substr(0, 100)}},
         {"map2png", "CUT.ZMP", "TILES.SPR", "out.png"},
         "CUT.ZMP",
         "ends at byte 100"},
        {"sprite signature",
         {{"BAD.SPR", std::string(2, '\1') + " sprite file " + std::string(800, '\0')}},
         {"map2png", "DEMO.ZMP", "BAD.SPR", "out.png"},
         "BAD.SPR",
         "signature is not"},
        {"sprite file empty",
         {{"EMPTY.SPR", ""}},
         {"spr2png", "EMPTY.SPR", "out.png"},
         "EMPTY.SPR",
         "is empty"},
        {"object set",
         {{"OBJ.SPR", "x"}},
         {"map2tmx", "DEMO.ZMP", "TILES.SPR", "out.tmx", "--objects", "OBJ.SPR"},
         "OBJ.SPR",
         "ends at byte 1"},
        {"info of a bad map",
         {{"BAD.ZMP", bytes_text(map_bytes(1, 20, 10))}},
         {"info", "BAD.ZMP"},
         "BAD.ZMP",
         "refused as a map file: version 1 is not"},
        {"output folder missing",
         {},
         {"map2csv", "DEMO.ZMP", "nowhere/out.csv"},
         "nowhere/out.csv",
         "cannot be written"},

        // Sheets png2spr cannot cut.
        {"not a PNG",
         {{"sheet.png", "GIF89a"}},
         {"png2spr", "sheet.png", "OUT.SPR"},
         "sheet.png",
         "is not a PNG file"},
        {"PNG beyond the pixel limit",
         {{"sheet.png", bytes_text(png_header_only(5000, 4000))}},
         {"png2spr", "sheet.png", "OUT.SPR"},
         "sheet.png",
         "is 5000 x 4000 pixels, more than the 16777216 pixels a picture may hold"},
        {"PNG cut short",
         {{"sheet.png", cut_png}},
         {"png2spr", "sheet.png", "OUT.SPR"},
         "sheet.png",
         "is not a readable PNG"},
        {"not whole cells",
         {{"sheet.png", bytes_text(rgba_png(odd))}},
         {"png2spr", "sheet.png", "OUT.SPR"},
         "sheet.png",
         "is 20 x 16 pixels, not a whole number of 16 x 16 tiles"},
        {"beyond slot 1000",
         {{"sheet.png", gradient}},
         {"png2spr", "sheet.png", "OUT.SPR", "--first", "998"},
         "sheet.png",
         "would reach slot 1001, beyond 1000"},
        {"first slot 0",
         {{"sheet.png", gradient}},
         {"png2spr", "sheet.png", "OUT.SPR", "--first", "0"},
         "sheet.png",
         "first slot 0 is outside 1..1000"},
        {"cells too large",
         {{"sheet.png", gradient}},
         {"png2spr", "sheet.png", "OUT.SPR", "--tile", "256x256"},
         "sheet.png",
         "more than a block"},
        {"nothing opaque",
         {{"sheet.png", bytes_text(rgba_png(clear))}},
         {"png2spr", "sheet.png", "OUT.SPR"},
         "sheet.png",
         "has no tile with an opaque pixel"},
        {"quality out of reach",
         {{"sheet.png", gradient}},
         {"png2spr", "sheet.png", "OUT.SPR", "--quality", "100-100"},
         "sheet.png",
         "cannot reach quality 100"},

        // TMX that our map format cannot hold.
        {"TMX width below 20",
         {{"in.tmx", tmx([](HandTmx& m) { m.width = 19; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "width 19 is outside 20..320"},
        {"TMX width above 320",
         {{"in.tmx", tmx([](HandTmx& m) { m.width = 321; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "width 321 is outside 20..320"},
        {"TMX height below 10",
         {{"in.tmx", tmx([](HandTmx& m) { m.height = 9; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "height 9 is outside 10..200"},
        {"TMX height above 200",
         {{"in.tmx", tmx([](HandTmx& m) { m.height = 201; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "height 201 is outside 10..200"},
        {"TMX tile beyond 200",
         {{"in.tmx", tmx([](HandTmx& m) { m.data = csv_data(cells_with(250)); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "cell (4, 2) holds a tile of tile set things, not of the first"},
        {"TMX tile id beyond 200",
         {{"in.tmx", tmx([](HandTmx& m) {
               // Gid 250 lies beyond the first set's 200 tiles. With object_set false there is no
               // second set to hold it, so the reason gives tile id 250 - 1 = 249.
               m.data = csv_data(cells_with(250));
               m.object_set = false;
           })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "cell (4, 2) holds tile id 249, beyond the 200 tiles of the first"},
        {"TMX flipped tile",
         {{"in.tmx", tmx([](HandTmx& m) { m.data = csv_data(cells_with(0x80000003u)); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "cell (4, 2) holds a flipped tile"},
        {"TMX rotated tile",
         {{"in.tmx", tmx([](HandTmx& m) { m.data = base64_data(cells_with(0x20000003u)); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "cell (4, 2) holds a flipped tile"},
        {"TMX 1001 objects",
         {{"in.tmx", tmx([](HandTmx& m) { m.objects = many_objects(1001); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "has 1001 objects, more than 1000"},
        {"TMX isometric",
         {{"in.tmx", tmx([](HandTmx& m) { m.orientation = "isometric"; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "orientation is isometric, not orthogonal"},
        {"TMX 32 x 16 tiles",
         {{"in.tmx", tmx([](HandTmx& m) { m.tile_width = 32; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "tiles are 32 x 16, not 16 x 16"},
        {"TMX infinite",
         {{"in.tmx", tmx([](HandTmx& m) { m.infinite = "1"; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "is an infinite map"},
        {"TMX two tile layers",
         {{"in.tmx", tmx([](HandTmx& m) {
               // A second layer of the same size makes two tile layers.
               m.extra = "<layer id=\"3\" name=\"top\" width=\"20\" height=\"10\">" +
                         csv_data(hand_cells(20, 10)) + "</layer>\n";
           })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "has 2 tile layers; a map holds one"},
        {"TMX too few cells",
         {{"in.tmx", tmx([](HandTmx& m) {
               auto gids = hand_cells(20, 10);
               // Dropping one gid leaves 199 × 4 = 796 bytes against the 800 of 20 × 10 cells;
               // under zlib the count can only be taken from the inflated data.
               gids.pop_back();
               m.data = zlib_data(gids);
           })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "holds 796 bytes, not the 800 of 200 cells"},
        {"TMX damaged zstd",
         {{"in.tmx",
           tmx([](HandTmx& m) { m.data = "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "zstd data is damaged"},
        {"TMX other compression",
         {{"in.tmx",
           tmx([](HandTmx& m) { m.data = "<data encoding=\"base64\" compression=\"lz4\">AAAA</data>"; })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "compression lz4 is not zlib, gzip or zstd"},
        {"TMX damaged zlib",
         {{"in.tmx", tmx([](HandTmx& m) {
               // Valid base64 that is no zlib stream, so the failure comes from decompression
               // rather than from decoding.
               m.data = "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>";
           })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "zlib data is damaged"},
        {"TMX two objects, one record",
         {{"in.tmx", tmx([](HandTmx& m) {
               // Both objects carry the int property record = 3, so two objects would share one
               // record.
               m.objects = object_xml(1, "gid=\"201\" x=\"0\" y=\"24\"", int_property("record", 3)) +
                           object_xml(2, "gid=\"202\" x=\"0\" y=\"24\"", int_property("record", 3));
           })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "two objects have record number 3"},
        // Image numbers are 16 bits: these gids once wrapped to images 1 and 0.
        {"TMX object gid beyond the images",
         {{"in.tmx", tmx([](HandTmx& m) { m.objects = object_xml(4, "gid=\"65737\" x=\"0\" y=\"24\""); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "object 4 has gid 65737, beyond the 65535 images"},
        {"TMX object gid one beyond the images",
         {{"in.tmx", tmx([](HandTmx& m) { m.objects = object_xml(5, "gid=\"65736\" x=\"0\" y=\"24\""); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "object 5 has gid 65736, beyond"},
        {"TMX flipped object",
         {{"in.tmx",
           tmx([](HandTmx& m) { m.objects = object_xml(4, "gid=\"2147483849\" x=\"0\" y=\"24\""); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "object 4 is flipped"},
        {"TMX object without image",
         {{"in.tmx", tmx([](HandTmx& m) { m.objects = object_xml(6, "x=\"0\" y=\"24\""); })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "object 6 has no image number"},
        {"TMX record 1001",
         {{"in.tmx", tmx([](HandTmx& m) {
               // Record numbers run 1..1000, so 1001 is refused although the object is otherwise
               // valid.
               m.objects = object_xml(6, "gid=\"201\" x=\"0\" y=\"24\"", int_property("record", 1001));
           })}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "property record 1001 is outside 1..1000"},
        {"not XML",
         {{"in.tmx", "<map><layer></map>"}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "is not well-formed XML"},
        {"not a map",
         {{"in.tmx", "<?xml version=\"1.0\"?><tileset/>"}},
         {"tmx2map", "in.tmx", "OUT.ZMP"},
         "in.tmx",
         "is not a TMX map"},
    };
}

// Every case gets a fresh folder with the sample data and its inputs. The run must exit 1, print
// nothing on standard output, write exactly one error line that starts with the file and a colon
// and contains the reason, and leave the folder's names unchanged.
TEST(ToolRefusals, EveryRefusalIsOneLineNamingTheFileAndLeavesNoOutput) {
    for (const Refusal& refusal : refusals()) {
        SCOPED_TRACE(refusal.name);
        ToolFolder folder;
        folder.copy_sample_data();
        for (const auto& [name, contents] : refusal.inputs) write_text(folder.file(name), contents);
        std::set<std::string> before;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            before.insert(entry.path().filename());

        const RunResult run = folder.tool(refusal.arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // rfind at position 0 only matches at the start, so this tests that the line begins with
        // the file name and a colon.
        EXPECT_EQ(run.err.rfind(refusal.file + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(refusal.reason), std::string::npos) << run.err;

        std::set<std::string> after;
        for (const auto& entry : fs::directory_iterator(folder.path())) after.insert(entry.path().filename());
        EXPECT_EQ(after, before) << "an output or a temporary file was left";
    }
}

// The TMX names a tile set file that does not exist; the line gives the TMX, then the tile set,
// then the system's error text.
TEST(ToolRefusals, AMissingTileSetFileIsNamedInTheReason) {
    ToolFolder folder;
    write_text(folder.file("in.tmx"),
               "<map orientation=\"orthogonal\" width=\"20\" height=\"10\" tilewidth=\"16\" "
               "tileheight=\"16\"><tileset firstgid=\"1\" source=\"gone.tsx\"/></map>");
    const RunResult run = folder.tool({"tmx2map", "in.tmx", "OUT.ZMP"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "in.tmx: tile set gone.tsx cannot be opened: No such file or directory\n");
    EXPECT_FALSE(fs::exists(folder.file("OUT.ZMP")));
}

// Usage errors exit 2, while refused files exit 1. Each subcommand answers --help on standard
// output with Usage: and its own name, and gives one line when its arguments are missing.
TEST(ToolCommandLine, EverySubcommandHasHelpAndBadArgumentsGiveOneLine) {
    ToolFolder folder;
    for (const char* sub :
         {"png2spr", "spr2png", "map2png", "map2tmx", "tmx2map", "map2json", "map2csv", "info"}) {
        SCOPED_TRACE(sub);
        const RunResult help = folder.tool({sub, "--help"});
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_NE(help.out.find(std::string("Usage:")), std::string::npos);
        EXPECT_NE(help.out.find(sub), std::string::npos);
        const RunResult missing = folder.tool({sub});
        EXPECT_EQ(missing.exit_code, 2);
        EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    }
    // No subcommand at all, and an unknown one, are usage errors too.
    const RunResult nothing = folder.tool({});
    EXPECT_EQ(nothing.exit_code, 2);
    const RunResult unknown = folder.tool({"png2tmx", "a.png"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.err, "tessellor-tool: png2tmx is not a subcommand; see tessellor-tool --help\n");
    // --overview and --numbers together are a usage error.
    const RunResult overview = folder.tool({"map2png", "A.ZMP", "B.SPR", "c.png", "--overview", "--numbers"});
    EXPECT_EQ(overview.exit_code, 2);
    EXPECT_EQ(std::count(overview.err.begin(), overview.err.end(), '\n'), 1) << overview.err;
    const RunResult tile = folder.tool({"png2spr", "a.png", "B.SPR", "--tile", "16by16"});
    EXPECT_EQ(tile.exit_code, 2);
    EXPECT_EQ(tile.err, "--tile: \"16by16\" is not WIDTHxHEIGHT\n");
    // Numbers that do not read or do not fit, and options without their value, are usage errors too.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"png2spr", "a.png", "B.SPR", "--first", "abc"},
                                               {"png2spr", "a.png", "B.SPR", "--first", "99999999999"},
                                               {"spr2png", "A.SPR", "b.png", "--columns", "0"},
                                               {"map2png", "A.ZMP", "B.SPR", "c.png", "--objects"}}) {
        // arguments[3] only labels the failing vector in the message.
        const RunResult usage = folder.tool(arguments);
        EXPECT_EQ(usage.exit_code, 2) << arguments[3] << " " << usage.err;
        EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1) << usage.err;
    }
}

// EDIT.BLK holds width 2 and height 1 as little-endian 16-bit values, then the pixels 7 and 9,
// hence 2 x 1 pixels and 2 colours.
TEST(ToolCommandLine, InfoDescribesEveryKindOfFile) {
    ToolFolder folder;
    folder.copy_sample_data();
    write_bytes(folder.file("EDIT.BLK"), {2, 0, 1, 0, 7, 9});
    // One call describes several files, and the test looks for key lines anywhere in the output.
    const RunResult run =
        folder.tool({"info", "DEMO.ZMP", "DEMO.TYP", "TILES.SPR", "EDIT.BLK", "VORADE.DAT"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char* line :
         {"DEMO.ZMP: map file, 2880 bytes", "  version 8973, 64 x 40 cells",
          "  16 objects in use, 16 records stored", "DEMO.TYP: type file, 200 bytes",
          "  slots 1..149: 16 x 16", "EDIT.BLK: block file, 6 bytes", "  2 x 1 pixels, 2 colours",
          "VORADE.DAT: library file", "    TESSELOR.BLK  value 0, 64004 bytes"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // A refused file among good ones: the others are still described.
    write_text(folder.file("BAD.SPR"), "no");
    // A refused file makes the exit code 1, yet the good file after it is still described, and the
    // refusal says which kind of file it was read as.
    const RunResult mixed = folder.tool({"info", "BAD.SPR", "DEMO.TYP"});
    EXPECT_EQ(mixed.exit_code, 1);
    EXPECT_NE(mixed.out.find("DEMO.TYP: type file"), std::string::npos);
    EXPECT_EQ(mixed.err.rfind("BAD.SPR: refused as a sprite file: ", 0), 0u) << mixed.err;
}

}  // namespace

namespace {

// --version prints the tool name and version on one line; files the tool cannot place, including
// an empty one, get a one-line refusal with a non-zero code.
TEST(ToolCommandLine, VersionAndFilesOfNoFormatAreSaidInOneLine) {
    ToolFolder folder;
    const RunResult version = folder.tool({"--version"});
    EXPECT_EQ(version.exit_code, 0) << version.err;
    EXPECT_EQ(version.out, "tessellor-tool 1.5\n");
    // Neither by name nor by content one of the formats: one line saying so.
    write_text(folder.file("notes.txt"), "bread and tiles\n");
    write_text(folder.file("README"), "");
    for (const char* name : {"notes.txt", "README"}) {
        const RunResult info = folder.tool({"info", name});
        EXPECT_NE(info.exit_code, 0);
        EXPECT_EQ(info.err, std::string(name) + ": not a map, type, sprite, block or library file\n");
    }
    // A damaged library keeps the reader's reason.
    write_text(folder.file("BROKEN.DAT"), "xy");
    // The .DAT name alone routes it to the library reader; only the start of the line is fixed,
    // and the reader's reason after it is left free.
    const RunResult broken = folder.tool({"info", "BROKEN.DAT"});
    EXPECT_EQ(broken.err.rfind("BROKEN.DAT: refused as a library file: ", 0), 0u) << broken.err;
}

}  // namespace
