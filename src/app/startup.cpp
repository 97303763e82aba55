// The program's entry and exit: the machine checks, start-up in its fixed
// order, the main loop, and shutdown back to text mode.
#include "app/startup.h"

#include <cstdio>
#include <tuple>
#include <utility>

#include "editor/editor_state.h"
#include "editor/saved_snapshot.h"
#include "app/command_line.h"
#include "app/load_problems.h"
#include "app/interface.h"
#include "app/main_loop.h"
#include "app/recovery.h"
#include "files/load_save.h"
#include "kit/mouse.h"
#include "kit/page.h"
#include "kit/palette.h"
#include "kit/sprite_file.h"
#include "modes/mode_switch.h"
#include "modes/pick_mode.h"
#include "modes/view_geometry.h"
#include "objects/sprite_overlay.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/user_folders.h"
#include "platform/text_screen.h"
#include "platform/timer.h"
#include "xms/screen_buffers.h"
#include "xms/xms.h"

namespace {

constexpr std::uint32_t required_memory = 300 * 1024;
constexpr std::size_t directory_limit = 255;
constexpr const char* data_file_name = "VORADE.DAT";
// An installed program keeps its data in ../share/tessellor beside its bin/,
// wherever the install was put; a build whose data lies at one fixed place
// (the browser's bundle) names that place.
std::string installed_data_folder() {
#ifdef TESS_INSTALLED_DATA_DIR
    return TESS_INSTALLED_DATA_DIR;
#else
    const std::string program_folder = platform::executable_folder();
    if (program_folder.empty()) return {};
    return platform::expand_name(program_folder + "/../share/tessellor");
#endif
}

constexpr const char* usage_text =
    "Usage: tessellor [DELAY] [--fast] [--samples] [--recover] [--scale=MODE]\n"
    "                 [--tiles SET.SPR] [--objects SET.SPR] [--types FILE.TYP] [MAP.ZMP]\n"
    "  DELAY      pause of every polling loop in milliseconds, decimal or $hexadecimal\n"
    "             (only the low 16 bits are used; unreadable or missing means 0)\n"
    "  --fast     no pauses in the start-up report, the title and the colour analysis\n"
    "  --samples  the sample tile and object sets that lie beside VORADE.DAT\n"
    "  --recover  the newest unsaved work kept on an exit\n"
    "  --scale=pixel|fit|aspect  how the picture fills the window (F12 cycles)\n"
    "  --tiles    a tile set, --objects an object set, --types a type file, and\n"
    "  MAP.ZMP    a map, loaded as LOAD loads them once the title has passed\n";

[[noreturn]] void refuse(const char* first_line, const char* second_line, int code) {
    platform::write_text_line(first_line);
    platform::write_text_line(second_line);
    if (editor().xms_present) {
        release_screen_buffers();
    }
    platform::end_process(code);
}

bool opens(const std::string& path) {
    platform::FileHandle file = platform::open_file(path);
    if (!file) return false;
    platform::close_file(file);
    return true;
}

// The files of the command line, in the order a person would load them: a map
// and an object set need a tile set first, as in the LOAD menu.
void open_command_line_files(const CommandLine& line) {
    if (!line.opens_files()) return;
    EditorState& s = editor();
    drop_pick_highlight();
    const std::string map_before = s.map_file_name;
    // The sample sets lie beside the data file that was found.
    const std::size_t slash = s.data_file_path.rfind('/');
    const std::string samples =
        slash == std::string::npos ? std::string() : s.data_file_path.substr(0, slash + 1);
    const std::string tiles = !line.tiles.empty() ? line.tiles : line.samples ? samples + "TILES.SPR" : "";
    const std::string objects = !line.objects.empty() ? line.objects
                                : line.samples        ? samples + "OBJECTS.SPR"
                                                      : "";
    if (!tiles.empty()) {
        say_load_problem(CommandLineFile::tiles, tiles);
        load_tiles_from(named_file(tiles));
    }
    const bool tiles_loaded = s.tile_file_name != "none";
    using Load = void (*)(const FileChoice&);
    const std::tuple<const std::string&, Load, CommandLineFile> needing_tiles[] = {
        {objects, load_objects_from, CommandLineFile::objects},
        {line.map, load_map_from, CommandLineFile::map}};
    for (const auto& [name, load, kind] : needing_tiles) {
        if (name.empty()) continue;
        if (tiles_loaded) {
            say_load_problem(kind, name);
            load(named_file(name));
        } else {
            std::fprintf(stderr, "tessellor: %s not loaded: it needs a tile set first (--tiles)\n",
                         name.c_str());
        }
    }
    if (!line.types.empty()) {
        say_load_problem(CommandLineFile::types, line.types);
        load_types_from(named_file(line.types));
    }
    if (line.recover) {
        const std::string kept = newest_kept_work();
        if (kept.empty())
            std::fprintf(stderr, "tessellor: no unsaved work is kept in %s\n",
                         platform::state_folder().c_str());
        else
            open_kept_work(kept);
        mark_kept_work_mentioned();
    }
    // A map named here opens in its middle, where a map's work usually is.
    if (s.map_file_name != map_before) {
        s.view_column = view::clamp_view_column((s.map.width - view::grid_columns) / 2 + 1);
        s.view_row = view::clamp_view_row((s.map.height - view::grid_rows) / 2 + 1);
    }
    // The sample sets without a map stay in PICK, so that a first start shows
    // tiles to choose from; anything else named here opens in PLOT.
    const bool samples_alone = line.samples && line.map.empty() && !line.recover;
    if (!samples_alone) set_mode(mode_plot);
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::int32_t parse_delay_argument(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    }
    if (at == text.size()) {
        return 0;  // nothing to read
    }
    // The magnitude may reach 2^31 for a negative number; anything beyond is refused
    // before it is accumulated, so the sum never overflows.
    const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    std::uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const int digit = digit_value(text[at]);
        if (digit >= base) {
            return 0;
        }
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            return 0;
        }
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

bool print_usage_if_asked(std::string_view first_argument) {
    if (first_argument == "--version") {
        std::printf("ZUL Tessellor Version " TESS_VERSION "\n");
        return true;
    }
    if (first_argument != "--help" && first_argument != "-h") {
        return false;
    }
    std::printf(
        "ZUL Tessellor Version 1.5, a tile map editor.\n"
        "\n"
        "%s"
        "\n"
        "Keys: F5 PICK, F6 PLOT, F7 MAP, F1 help, S status, F10 quit,\n"
        "      Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save the map to its file,\n"
        "      F11 or Alt+Enter fullscreen, F12 the next scaling.\n"
        "In object mode: + and - change the image, G grid lock, N numbers, O object menu.\n"
        "In the file selector: arrows move, Enter chooses, F1 types a name, F2 a mask, Esc aborts.\n"
        "\n"
        "VORADE.DAT is read from the current folder, else from ../share/tessellor beside\n"
        "the program's bin/ folder.\n"
        "Unsaved work is kept in $XDG_STATE_HOME/tessellor (~/.local/state/tessellor) on exit;\n"
        "--recover opens the newest.\n",
        usage_text);
    return true;
}

std::string locate_data_file(std::string_view installed_folder) {
    const std::string here = platform::expand_name(data_file_name).substr(0, directory_limit);
    if (opens(here) || installed_folder.empty()) return here;
    const std::string installed = std::string(installed_folder) + "/" + data_file_name;
    if (installed.size() <= directory_limit && opens(installed)) return installed;
    return here;
}

void run_editor() {
    EditorState& s = editor();
    if (print_usage_if_asked(platform::argument())) {
        std::fflush(stdout);
        platform::end_process(0);
    }
    const CommandLine line = read_command_line(platform::arguments());
    if (!line.problem.empty()) {
        std::fprintf(stderr, "tessellor: %s\n%s", line.problem.c_str(), usage_text);
        platform::end_process(2);
    }
    if (line.fast) platform::set_deliberate_waits(false);

    // The kit's settings and the XMS driver come before anything else.
    init_kit();
    xms_init_driver();

    // Nothing has been obtained yet, so there is nothing to give back.
    if (platform::free_memory() < required_memory) {
        platform::clear_text();
        platform::write_text_line("The ZUL Tessellor requires at least 300 Kb of conventional memory");
        platform::write_text_line("to run. Please remove any memory resident programs and try again.");
        platform::end_process(0);
    }

    // The folder to return to at the end, and the pause of every polling loop.
    s.start_directory = platform::get_directory().substr(0, directory_limit);
    s.loop_delay = parse_delay_argument(line.delay);

    // Extended memory for the screen copies, and where the data file lies.
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    s.data_file_path = locate_data_file(installed_data_folder());

    // No mouse, no editor.
    bool present = false;
    std::uint16_t button_count = 0;
    mouse_init(present, button_count);
    s.mouse_present = present ? 1 : 0;
    if (!present) {
        refuse("This program needs a mouse.", "Go buy a mouse right now, and then run this program.", 1);
    }

    // Only whether it opens matters; the library reader opens it again later.
    platform::FileHandle data_file = platform::open_file(s.data_file_path);
    if (!data_file) {
        refuse("Can't find data file VORADE.DAT, this file must be",
               "located in the current directory for VORADE to load properly.", 1);
    }
    platform::close_file(data_file);

    // Graphics mode, the editor state and its two off-screen pages.
    set_vga_mode();
    init_editor_state();
    mark_map_saved();
    set_palette_range(0, 13, s.palette);
    alloc_page(s.work_page);
    alloc_page(s.backdrop_page);
    // A run ended from outside (a second close, a signal) still keeps the work first.
    try {
        start_interface();
        open_command_line_files(line);
        if (!line.recover && offer_kept_work()) set_mode(mode_plot);

        // At least one step always runs.
        do {
            loop_step();
        } while (s.quit_requested == 0);
    } catch (const platform::ProcessEnd&) {
        keep_unsaved_work();
        throw;
    }

    keep_unsaved_work();
    shut_down();
}

void shut_down() {
    EditorState& s = editor();
    clear_page(0);
    mouse_hide();
    platform::set_text_screen();
    release_cell_buffer();
    free_page(s.work_page);
    free_page(s.backdrop_page);
    free_sprite_table(s.tile_sprites);
    free_sprite_table(s.object_sprites);
    release_sprites();  // the object cursor's saved background, when quitting in object mode
    if (s.xms_present) {
        release_screen_buffers();
    }
    // A start folder that has vanished meanwhile is no reason for another exit code.
    platform::change_directory(s.start_directory);
    platform::end_process(0);
}
