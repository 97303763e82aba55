// Block files: the format gives back the record it took, and the kit's loader
// makes exactly that Block, or none (and takes no memory) when it refuses.
#include <algorithm>

#include "formats/image_format.h"
#include "fuzz/fuzz_support.h"
#include "kit/block.h"
#include "kit/library.h"
#include "platform/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto parsed = formats::read_block(input);
    if (parsed) {
        const std::vector<std::uint8_t> written = formats::write_block(*parsed);
        fuzz::check(
            written.size() <= input.size() && std::equal(written.begin(), written.end(), input.begin()),
            "written block differs from the bytes read");
        const auto again = formats::read_block(written);
        fuzz::check(again && *again == *parsed, "written block does not read back");
    }

    fuzz::start_platform();
    const std::uint32_t heap = platform::free_memory();
    set_library("");
    Block block;
    load_block_file(fuzz::as_file(input), block);
    if (!parsed) {
        fuzz::check(block == nullptr, "the kit loaded a block the format refuses");
    } else {
        fuzz::check(block != nullptr, "the kit refused a block the format accepts");
        fuzz::check(block_width(block) == parsed->width && block_height(block) == parsed->height &&
                        std::equal(parsed->pixels.begin(), parsed->pixels.end(), block_pixels(block)),
                    "the Block differs from the file");
        // A reference that holds a Block is left alone.
        const BlockView kept = block;
        load_block_file(fuzz::in_scratch("INPUT.BIN"), block);
        fuzz::check(block == kept, "a full reference was replaced");
    }
    free_block(block);
    fuzz::check(platform::free_memory() == heap, "the memory of the load was not given back");
    return 0;
}
