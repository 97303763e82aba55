#pragma once
// Ctrl+Z and Ctrl+Y of the main loop: take back or redo one editing step and
// draw the current view again; with nothing to take back or redo, a beep.

void undo_last_step();
void redo_last_step();
