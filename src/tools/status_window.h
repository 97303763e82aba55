#pragma once
// The status window: free memory and the four file names, until a key or a click.

// Modal; a key that closes it is left in last_key for the main loop.
void status_window();
