#pragma once
// Runs the real programs for the companion tool's tests: tessellor-tool on
// arguments and tessellor-headless on a script, each in a fresh folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "companion/indexed_image.h"
#include "companion/png_io.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class ToolFolder {
public:
    ToolFolder();  // a new empty folder under the system's temporary folder
    ~ToolFolder();
    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Copies the build's sample files (VORADE.DAT, TILES.SPR, OBJECTS.SPR, DEMO.ZMP, DEMO.TYP) in.
    void copy_sample_data() const;

    // tessellor-tool with the arguments, in this folder.
    RunResult tool(const std::vector<std::string>& arguments) const;
    // tessellor-headless --dir <folder> on the script.
    RunResult headless(const std::string& script) const;
    // Any shell command line, in this folder (for peers such as Tiled).
    RunResult shell(const std::string& command) const { return run(command); }

private:
    RunResult run(const std::string& command) const;
    std::filesystem::path root_;  // holds the run folder and the captured output
    std::filesystem::path path_;
};

std::vector<std::uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void write_text(const std::string& path, const std::string& text);
std::string read_text(const std::string& path);

formats::MapFile sample_map();
formats::SpriteFile sample_tiles();
formats::SpriteFile sample_objects();
// The PNG file as RGBA (fails the test when it does not read).
companion::PngPicture load_png(const std::string& path);

// A true-colour sheet of 16 x 16 tiles, columns x rows of them, every pixel
// its own shade so the sheet holds far more than 252 colours.
companion::PngPicture gradient_sheet(int columns, int rows);
// The start of an RGBA PNG of that size: its header and an empty IDAT chunk, no pixels.
std::vector<std::uint8_t> png_header_only(std::uint32_t width, std::uint32_t height);
// An RGBA picture as PNG bytes (8-bit RGBA), for sheets the tool reads.
std::vector<std::uint8_t> rgba_png(const companion::PngPicture& picture);
