#pragma once
// The title of the editor's window: what it holds, and whether it holds
// anything that no file does yet.
#include <string>

// "Tessellor — NAME", NAME the map file's own name (the whole name, or the
// map name of the editor state before there is a file), followed by " *" when
// the map or the types differ from what was last loaded or saved, and by
// " [terrain]" while terrain painting is on.
std::string window_title();
// Hands the title to the window when it changed; looks at most ten times a
// second, or at once when `now` is set (a switch the person just made).
void show_window_title(bool now = false);
