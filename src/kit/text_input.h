#pragma once
// The masked text input field: typed keys go into a fixed-length result,
// drawn in the 8 x 8 font, with a blinking underline cursor.
#include <cstdint>
#include <string>
#include <string_view>

// Reads keys until Enter; `result` gets exactly as many characters as `mask`.
void input_text(std::int16_t x, std::int16_t y, std::string_view mask, std::string& result);

// A number field's value: blanks dropped, the rest read as decimal; blank text is 0.
// Returns -1 when the text holds anything else.
long field_number(std::string_view text);
