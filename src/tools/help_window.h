#pragma once
// The help window: the program's keys, until a key or a click.

// Modal; a key that closes it is left in last_key (an extended key's leading 0).
void help_window();
