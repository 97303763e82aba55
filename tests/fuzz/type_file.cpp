// Type files: the format gives back the 200 bytes it took, and the editor's
// load takes exactly those, changing nothing when it refuses a short file.
#include <algorithm>

#include "editor/editor_state.h"
#include "files/map_file.h"
#include "formats/map_format.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto parsed = formats::read_types(input);
    // A file the format accepts must write back as exactly 200 bytes equal to the first 200 bytes
    // of the input, and those bytes must parse again to the same value.
    if (parsed) {
        const std::vector<std::uint8_t> written = formats::write_types(*parsed);
        fuzz::check(written.size() == 200 && std::equal(written.begin(), written.end(), input.begin()),
                    "written types differ from the bytes read");
        const auto again = formats::read_types(written);
        fuzz::check(again && *again == *parsed, "written types do not read back");
    }

    fuzz::start_platform();
    EditorState& e = editor();
    // Entry k starts as 255 - k (255, 254, ...), so a refused load that wrote even one entry would
    // no longer compare equal to `before`.
    for (int k = 0; k < tile_type_count; ++k) e.tile_types[k] = static_cast<std::uint8_t>(255 - k);
    const TypeTable before = e.tile_types;
    const bool accepted = read_type_file(fuzz::as_file(input));
    // The editor's reader and the format's reader must accept and refuse the same inputs.
    fuzz::check(accepted == bool(parsed), "the editor and the format disagree on accepting");
    if (!accepted) {
        fuzz::check(e.tile_types == before, "a refused type file changed the types");
        return 0;
    }
    fuzz::check(std::equal(e.tile_types.begin(), e.tile_types.end(), parsed->begin()),
                "types wrong after load");
    // Saving from the editor state and reading the scratch file back checks that the editor writes
    // out the same 200 bytes it loaded.
    fuzz::check(write_type_file(fuzz::in_scratch("SAVED.TYP")), "save failed");
    const std::vector<std::uint8_t> saved = fuzz::file_bytes("SAVED.TYP");
    fuzz::check(saved.size() == 200 && std::equal(saved.begin(), saved.end(), input.begin()),
                "saved types differ");
    return 0;
}
