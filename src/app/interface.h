#pragma once
// The interface pictures, the title sequence and the fixed interface colours.

void start_interface();
// Entries 0 and 252..255 of the editor's palette array (the display is not touched).
void set_ui_greys();
