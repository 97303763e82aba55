#pragma once
// The last safeguard of an exit: work that no file holds yet is written to a
// recovery map and type file in the user's state folder.
#include <string>

// When the map size, cells, types or objects changed since the last load or
// save, writes recovered-YYYYMMDD-HHMMSS.ZMP and .TYP into the state folder and
// prints where on standard output; the screens stay as they are. Returns the
// map file's path, empty when nothing needed keeping or the write failed.
std::string keep_unsaved_work();
