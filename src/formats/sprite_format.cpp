// Sprite files: the header is checked whole; the records are read one after
// another until the count, the slot limit or the bytes run out.
#include "formats/sprite_format.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/byte_io.h"
#include "formats/refusal_text.h"

namespace formats {

ReadResult<SpriteFile> read_sprites(std::span<const std::uint8_t> bytes) {
    using Result = ReadResult<SpriteFile>;
    // An empty span is refused by name here, rather than as a file that ends inside the version
    // word.
    if (bytes.empty()) return Result::refuse("is empty, not a sprite file");
    ByteReader in(bytes);
    SpriteFile sprites;
    sprites.version = in.u16();
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "version word"));
    // The signature is compared byte for byte over its 13 characters, so no terminating zero is
    // read from the file.
    const auto signature = in.bytes(13);
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "signature"));
    if (std::memcmp(signature.data(), sprite_signature, 13) != 0)
        return Result::refuse("signature is not \"" + std::string(sprite_signature) + "\"");
    const auto palette = in.bytes(sprites.palette.size());
    if (!in.ok()) return Result::refuse(ends_inside(bytes.size(), "palette"));
    std::copy(palette.begin(), palette.end(), sprites.palette.begin());

    // From here on a short file is still accepted: cut_short records where it ended, and slots
    // keeps the records read before that point.
    const std::uint16_t count = in.u16();
    if (!in.ok()) {
        sprites.cut_short = ends_inside(bytes.size(), "record count");
        return Result::accept(std::move(sprites));
    }
    // A count above 1000 is read only as far as 1000 records. For example, a count of 1200 reads
    // records 1..1000 and leaves the bytes of the rest unread.
    const int kept = std::min<int>(count, sprite_slot_count);
    sprites.slots.reserve(static_cast<std::size_t>(kept));
    for (int number = 1; number <= kept; ++number) {
        const std::string where = "record " + std::to_string(number);
        const std::uint16_t flag = in.u16();
        if (!in.ok()) {
            sprites.cut_short = ends_inside(bytes.size(), where + " flag");
            break;
        }
        // Only the low byte of the flag decides: 0x0101 holds an image, while 0x0200 and 0x0000
        // are both empty slots.
        if ((flag & 0xFF) != 1) {
            sprites.slots.emplace_back();
            continue;
        }
        // read_image_record advances the same reader. Its refusal, such as the file ending inside
        // the pixels, becomes cut_short and stops the loop with the slots read so far.
        ReadResult<Image> image = read_image_record(in, bytes.size(), where);
        if (!image) {
            sprites.cut_short = image.refusal;
            break;
        }
        sprites.slots.emplace_back(std::move(*image));
    }
    return Result::accept(std::move(sprites));
}

std::vector<std::uint8_t> write_sprites(const SpriteFile& sprites) {
    ByteWriter out;
    out.u16(sprites.version);
    out.text(sprite_signature);
    out.bytes(sprites.palette);
    // The count written matches the records written, because both stop at 65535, the most a
    // two-byte count can name.
    out.u16(static_cast<std::uint16_t>(std::min<std::size_t>(sprites.slots.size(), 65535)));
    std::size_t written = 0;
    for (const std::optional<Image>& slot : sprites.slots) {
        if (written++ == 65535) break;
        if (!slot) {
            out.u16(0);
            continue;
        }
        out.u16(1);
        write_image_record(out, *slot);
    }
    return out.take();
}

}  // namespace formats
