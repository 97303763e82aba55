#pragma once
// The LOAD and SAVE commands of the bottom bar and their kind menus.
#include <string_view>

#include "files/file_selector.h"

enum LoadKind : int { load_none = 0, load_tiles = 1, load_map = 2, load_objects = 3, load_types = 4 };
enum SaveKind : int { save_none = 0, save_map = 1, save_types = 2 };

// The menus at (115,65)-(205,145): the value of the button clicked, 0 for NONE or Esc.
int choose_load_kind(std::string_view title);
int choose_save_kind(std::string_view title);

void load_command();
void save_command();
// Ctrl+S: the map to the file it was last loaded from or saved to, and the
// types to their own file when they were last loaded from or saved to one
// apart from the map (a map load leaves them none); without a map file yet,
// SAVE MAP's selector.
void quick_save();

// What LOAD does with a file once it is chosen (nothing for an aborted choice):
// the same refusals, beeps, colour analysis and redraws. Files named on the
// command line are opened through these as well.
void load_tiles_from(const FileChoice& file);
void load_objects_from(const FileChoice& file);
void load_map_from(const FileChoice& file);
void load_types_from(const FileChoice& file);
// A file named outside the selector, as if it had been picked from its list.
FileChoice named_file(std::string_view path);
