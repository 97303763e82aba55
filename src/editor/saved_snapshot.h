#pragma once
// What the map and type files last loaded or saved hold, kept so that an exit
// can tell whether the model would lose anything. The model is compared with
// it, so an edit that was undone again counts as no change.

// A map file was loaded or saved (or the editor started): size, cells, types
// and objects as they are now.
void mark_map_saved();
// A type file was loaded or saved: the types as they are now.
void mark_types_saved();
// True when the map size, a cell of the map, a type or an object record differs
// from what was last loaded or saved.
bool model_changed_since_saved();
