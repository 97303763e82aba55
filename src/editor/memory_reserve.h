#pragma once
// What the interface must always find free beyond what the user's files hold:
// the screen under its largest window (the help window, 271 x 126 pixels) and
// the PICK highlight that may be kept beside it. A sprite set, or MAP mode
// without extended memory, that would leave less is refused with NOT ENOUGH
// MEMORY, so no later window can end the editor.
#include <cstdint>

constexpr std::uint32_t interface_reserve = (4 + 271 * 126) + (4 + 16 * 16);
