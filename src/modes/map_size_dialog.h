#pragma once
// The map size dialog: plus and minus buttons for the map's width and height,
// Use and ABORT. Only the two numbers change; no cell is touched.

// Modal; returns when Use or ABORT has been chosen. After Use, MAP mode shows the result.
void map_size_dialog();
