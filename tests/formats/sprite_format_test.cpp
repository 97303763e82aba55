#include "formats/sprite_format.h"

#include <gtest/gtest.h>

#include "formats/byte_io.h"

using namespace formats;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes head(std::string_view signature = sprite_signature, std::uint16_t version = 1) {
    ByteWriter out;
    out.u16(version);
    out.text(signature);
    for (int k = 0; k < 768; ++k) out.u8(static_cast<std::uint8_t>(k % 64));
    return out.take();
}

void image_record(ByteWriter& out, std::uint16_t flag, std::uint16_t w, std::uint16_t h) {
    out.u16(flag);
    out.u16(w);
    out.u16(h);
    for (std::uint32_t k = 0; k < std::uint32_t{w} * h; ++k) out.u8(static_cast<std::uint8_t>(k + 1));
}

// Image 1 (16 x 16), an empty slot, image 3 (2 x 3).
Bytes three_records() {
    ByteWriter out;
    out.bytes(head());
    out.u16(3);
    image_record(out, 1, 16, 16);
    out.u16(0);
    image_record(out, 1, 2, 3);
    return out.take();
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

}  // namespace

TEST(SpriteFormat, RecordsFollowSlotNumbersAndWriteBackTheSameBytes) {
    const Bytes bytes = three_records();
    const ReadResult<SpriteFile> sprites = read_sprites(bytes);
    ASSERT_TRUE(sprites) << sprites.refusal;
    EXPECT_EQ(sprites->version, 1);
    EXPECT_EQ(sprites->palette[767], 767 % 64);
    ASSERT_EQ(sprites->slots.size(), 3u);
    EXPECT_EQ(sprites->slots[0]->pixels.size(), 256u);
    EXPECT_FALSE(sprites->slots[1]);
    EXPECT_EQ(sprites->slots[2]->height, 3);
    EXPECT_EQ(sprites->slots[2]->at(1, 2), 6);
    EXPECT_TRUE(sprites->cut_short.empty());
    EXPECT_EQ(write_sprites(*sprites), bytes);
}

TEST(SpriteFormat, HeadersAreRefusedAndRecordsCutShort) {
    const Bytes bytes = three_records();
    struct Case {
        Bytes bytes;
        const char* refusal;    // empty when accepted
        const char* cut_short;  // when accepted
        std::size_t slots;
    };
    ByteWriter huge;
    huge.bytes(head());
    huge.u16(2);
    image_record(huge, 1, 1, 1);
    image_record(huge, 1, 300, 300);
    ByteWriter many;
    many.bytes(head());
    many.u16(1200);
    for (int k = 0; k < 1200; ++k) many.u16(0);
    const Case cases[] = {
        {{}, "is empty, not a sprite file", "", 0},
        {cut(bytes, 1), "ends at byte 1 inside the version word", "", 0},
        {cut(bytes, 10), "ends at byte 10 inside the signature", "", 0},
        {head(" sprite file "), "signature is not \" Sprite File \"", "", 0},
        {cut(bytes, 500), "ends at byte 500 inside the palette", "", 0},
        {cut(bytes, 784), "", "ends at byte 784 inside the record count", 0},
        {cut(bytes, 785 + 6 + 100), "", "ends at byte 891 inside the record 1 pixels", 0},
        {cut(bytes, 785 + 262 + 1), "", "ends at byte 1048 inside the record 2 flag", 1},
        {cut(bytes, 785 + 262 + 2 + 3), "", "ends at byte 1052 inside the record 3 size", 2},
        {huge.take(), "", "record 2: a 300 x 300 image needs 90004 bytes, more than a block's 65532", 1},
        {many.take(), "", "", 1000},
    };
    for (const Case& c : cases) {
        const ReadResult<SpriteFile> sprites = read_sprites(c.bytes);
        EXPECT_EQ(sprites.refusal, c.refusal);
        if (!sprites) continue;
        EXPECT_EQ(sprites->cut_short, c.cut_short);
        EXPECT_EQ(sprites->slots.size(), c.slots) << c.cut_short;
    }
    for (std::uint16_t version : {0, 1, 65535})
        EXPECT_TRUE(read_sprites(head(sprite_signature, version)).value);
}
