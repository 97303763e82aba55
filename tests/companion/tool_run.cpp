/*
 * Helpers shared by the companion tests. ToolFolder makes a temporary root with a "run" folder
 * inside; commands run from "run" through the shell, with their output and errors sent to files in
 * the root so they never appear among the tool's own files, and the root is deleted when the
 * folder goes out of scope. tool and headless quote every argument and pass through run. The other
 * helpers read and write files, load the sample data while reporting failures through EXPECT, and
 * build PNG bytes with libpng and zlib.
 */
#include "tool_run.h"

#include <png.h>
#include <zlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Wraps text in single quotes for the shell, writing each inner quote as '\'' so the text ends in
// one quote, the quote goes through escaped, and quoting starts again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// The process id and a counter shared by every ToolFolder in the process give each folder its own
// root, even with parallel test processes.
ToolFolder::ToolFolder() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("tess-tool-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    path_ = root_ / "run";
    // Clears anything an earlier process with the same id left at this path before the run folder
    // is made.
    fs::remove_all(root_);
    fs::create_directories(path_);
}

ToolFolder::~ToolFolder() {
    // The error_code form keeps the destructor from throwing when the root cannot be removed.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// Copies the five sample files into the run folder, replacing copies made before.
void ToolFolder::copy_sample_data() const {
    for (const char* name : {"VORADE.DAT", "TILES.SPR", "OBJECTS.SPR", "DEMO.ZMP", "DEMO.TYP"})
        fs::copy_file(fs::path(TESS_DATA_DIR) / name, path_ / name, fs::copy_options::overwrite_existing);
}

RunResult ToolFolder::run(const std::string& command) const {
    // Output goes to files in the root, outside the run folder, and is overwritten by each run.
    const std::string full = "cd " + quoted(path_.string()) + " && " + command + " >" +
                             quoted((root_ / "out.txt").string()) + " 2>" +
                             quoted((root_ / "err.txt").string());
    const int status = std::system(full.c_str());
    RunResult result;
    // A command ended by a signal reports -1 instead of an exit code.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_text((root_ / "out.txt").string());
    result.err = read_text((root_ / "err.txt").string());
    return result;
}

RunResult ToolFolder::tool(const std::vector<std::string>& arguments) const {
    std::string command = quoted(TESS_TOOL_EXE);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    return run(command);
}

// The script lives in the root, not the run folder, and --dir points the program at the run
// folder.
RunResult ToolFolder::headless(const std::string& script) const {
    const fs::path script_file = root_ / "script.txt";
    write_text(script_file.string(), script);
    return run(quoted(TESS_HEADLESS_EXE) + " --dir " + quoted(path_.string()) + " " +
               quoted(script_file.string()));
}

// A file that cannot be opened reads as no bytes.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode writes the text without newline translation.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A failure to read the sample map marks the test failed but returns an empty map, so the caller
// keeps running.
formats::MapFile sample_map() {
    auto map = formats::read_map(read_bytes(std::string(TESS_DATA_DIR) + "/DEMO.ZMP"));
    EXPECT_TRUE(map) << map.refusal;
    return map ? *map : formats::MapFile{};
}

static formats::SpriteFile sample_sprites(const char* name) {
    auto sprites = formats::read_sprites(read_bytes(std::string(TESS_DATA_DIR) + "/" + name));
    EXPECT_TRUE(sprites) << sprites.refusal;
    return sprites ? *sprites : formats::SpriteFile{};
}
formats::SpriteFile sample_tiles() { return sample_sprites("TILES.SPR"); }
formats::SpriteFile sample_objects() { return sample_sprites("OBJECTS.SPR"); }

companion::PngPicture load_png(const std::string& path) {
    auto picture = companion::read_png(read_bytes(path));
    EXPECT_TRUE(picture) << path << ": " << picture.refusal;
    return picture ? *picture : companion::PngPicture{};
}

// Each 16 by 16 tile gets its own colours, varying inside the tile, with the casts wrapping mod
// 256: in tile 1 at pixel (17, 0) red is 37 + 1*9 = 46, green 11 and blue 255 - 5 - 1*7 = 243.
companion::PngPicture gradient_sheet(int columns, int rows) {
    companion::PngPicture sheet;
    sheet.width = columns * 16;
    sheet.height = rows * 16;
    sheet.rgba.resize(std::size_t(sheet.width) * sheet.height);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const int tile = (y / 16) * columns + x / 16;
            sheet.rgba[std::size_t(y) * sheet.width + x] = {
                static_cast<std::uint8_t>(tile * 37 + x % 16 * 9),
                static_cast<std::uint8_t>(tile * 11 + y % 16 * 13),
                static_cast<std::uint8_t>(255 - tile * 5 - (x + y) % 16 * 7), 255};
        }
    return sheet;
}

// Builds a PNG that holds only a header: the signature, IHDR with the given size, an empty IDAT
// and IEND, each chunk ending in a CRC over its type and data, so a reader can judge the size
// without any pixels.
std::vector<std::uint8_t> png_header_only(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto big_endian = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        big_endian(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        big_endian(static_cast<std::uint32_t>(
            crc32(0, bytes.data() + start, static_cast<unsigned>(bytes.size() - start))));
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    chunk("IHDR", header);
    // The IDAT is empty, so only checks made on the header can pass.
    chunk("IDAT", {});
    chunk("IEND", {});
    return bytes;
}

// Encodes the picture as an 8-bit RGBA PNG into memory, row by row.
std::vector<std::uint8_t> rgba_png(const companion::PngPicture& picture) {
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back here, and the result is then an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // The write callback appends each block libpng produces to the vector passed as io pointer.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(
            png, reinterpret_cast<png_const_bytep>(picture.rgba.data() + std::size_t(y) * picture.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
