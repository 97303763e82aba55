#pragma once
// The map drawing editor: the whole map one pixel per cell, redrawn with six
// tools (cell, line, filled rectangle, cut, paste, flood fill) and written
// back into the map on leaving.

// Runs until the panel's quit button is clicked; leaves MAP mode shown.
// Needs the extended-memory screen buffers: without them it does nothing.
void map_drawing_editor();

// Show and hide the tool panel; only meaningful while the editor runs.
void open_tool_panel();
void close_tool_panel();
