#pragma once
// Why a file named on the editor's command line will not load, for the one
// line the editor writes on standard error before it opens without it.
#include <string>
#include <string_view>

enum class CommandLineFile { map, tiles, objects, types };

// Empty when the file reads as its kind; else the reason: the system's
// ("cannot be opened: No such file or directory"), what it is instead of a
// file ("is a FIFO, not a file"), or the format's refusal.
std::string load_problem(CommandLineFile kind, std::string_view path);

// Writes "tessellor: PATH not loaded: REASON" when there is a reason; true then.
bool say_load_problem(CommandLineFile kind, std::string_view path);
