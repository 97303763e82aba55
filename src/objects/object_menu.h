#pragma once
// The object menu: a modal window over the PLOT view that shows and edits one
// object record at a time and chooses the record the next placement fills.

// Runs until EXIT is clicked; a key waiting then is left in last_key for the main loop.
void object_menu();
// The five values of record current_object, right-aligned in four positions at x 153.
void show_object_values();
