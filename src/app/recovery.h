#pragma once
// The last safeguard of an exit: work that no file holds yet is written to a
// recovery map and type file in the user's state folder, and the next start
// says so, or opens it again when asked.
#include <string>

// When the map size, cells, types or objects changed since the last load or
// save, writes recovered-YYYYMMDD-HHMMSS.ZMP and .TYP into the state folder and
// prints where on standard output; the screens stay as they are. Returns the
// map file's path, empty when nothing needed keeping or the write failed.
std::string keep_unsaved_work();

// The newest recovery map of the state folder (by the time in its name, then
// its count); empty when there is none.
std::string newest_kept_work();
// The newest recovery map that no start has mentioned yet; empty when none.
std::string unmentioned_kept_work();
// Every recovery map of the state folder counts as mentioned from now on.
void mark_kept_work_mentioned();
// "YYYY-MM-DD HH:MM" from a recovery file's name; the name itself when it holds no time.
std::string kept_work_date(const std::string& path);
// Loads the recovery map and its type file as LOAD would; the editor then
// knows no file to quick-save to, so Ctrl+S asks for one. Says which on
// standard error; false when the map could not be read.
bool open_kept_work(const std::string& map_path);
// Work kept on an exit that no start has mentioned yet is offered once, in a
// box of the desktop's own: "Unsaved work from DATE was kept", Open or Later,
// said on standard error too. A run with no one to ask (a script) leaves it
// unmentioned. True when the work was opened.
bool offer_kept_work();
