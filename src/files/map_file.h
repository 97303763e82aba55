#pragma once
// Map files (ZMP: size, grid, tile types, placed objects) and type files (TYP:
// the 200 tile types), moved to and from the editor's model.
#include <cstdint>
#include <string_view>
#include <vector>

// The map file of the model: the map, the type table and the objects in use.
std::vector<std::uint8_t> map_file_bytes();
// The type file of the model's 200 tile types.
std::vector<std::uint8_t> type_file_bytes();
// Writes the map file through the platform's safe writer (the name matched
// without regard to case first), so a failed save leaves the old file as it
// was. False when anything failed.
bool write_map_file(std::string_view path);
// Accepted (true) or refused (false). A file that cannot be opened, has a
// version word other than 8972/8973, announces a size outside 20..320 x
// 10..200 or more than 1000 records, or ends before its fields do is refused,
// and then nothing in the model changes.
bool read_map_file(std::string_view path);
// Writes the 200 tile types, safely as write_map_file does.
bool write_type_file(std::string_view path);
// Reads the first 200 bytes into the tile types. A file that cannot be opened
// or holds fewer than 200 bytes changes nothing; returns whether it was read.
bool read_type_file(std::string_view path);
// The number of the last object record whose image is not 0; 0 when none.
std::uint16_t highest_used_object();
