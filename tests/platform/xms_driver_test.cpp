/*
 * Drives the XMS driver through xms_call with the function number in the high byte of ax and its
 * argument in dx. Success is ax = 1; failure is ax = 0 with the error code in the low byte of bx.
 * Pool sizes and whether a driver exists come from the fixture's settings, set in each subclass
 * constructor. Moves take a 16-byte record in which handle 0 addresses conventional memory, and
 * the tests use it only to reach the screen page.
 */
#include "platform/xms_driver.h"

#include <array>

#include "platform/display.h"
#include "support/platform_fixture.h"

namespace platform {
namespace {

using MoveRecord = std::array<std::uint8_t, 16>;

// Little-endian fields: length at 0 (4 bytes), source handle at 4 (2), source offset at 6 (4),
// destination handle at 10 (2), destination offset at 12 (4).
MoveRecord move_record(std::uint32_t length, std::uint16_t source, std::uint32_t source_offset,
                       std::uint16_t destination, std::uint32_t destination_offset) {
    MoveRecord record{};
    auto put = [&](int at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, length, 4);
    put(4, source, 2);
    put(6, source_offset, 4);
    put(10, destination, 2);
    put(12, destination_offset, 4);
    return record;
}

// With handle 0, an offset holds a segment in its high half and an offset in its low half. This
// one is the video segment at offset 0, the start of the visible page.
constexpr std::uint32_t visible_page = std::uint32_t{video_segment} << 16;

class XmsDriverTest : public PlatformTest {
protected:
    static XmsRegisters call(std::uint8_t function, std::uint16_t dx = 0,
                             const std::uint8_t* record = nullptr) {
        XmsRegisters regs;
        regs.ax = static_cast<std::uint16_t>(function << 8);
        regs.dx = dx;
        xms_call(regs, record);
        return regs;
    }
    // Function 9 takes the size in KB in dx and answers with the new handle in dx.
    static std::uint16_t allocate_kb(std::uint16_t kb) {
        const XmsRegisters regs = call(0x09, kb);
        EXPECT_EQ(regs.ax, 1);
        return regs.dx;
    }
    static XmsRegisters move(const MoveRecord& record) { return call(0x0B, 0, record.data()); }
};

// Function 8 answers the largest free block in ax and the total free in dx. Handles are numbered
// from 1 in order of allocation. Freeing the same handle again fails with 0xA2, and the pool gets
// back only the 64 KB freed once.
TEST_F(XmsDriverTest, QueryAllocateAndFreeFollowThePool) {
    ASSERT_TRUE(xms_installed());
    XmsRegisters regs = call(0x08);
    EXPECT_EQ(regs.ax, 3072);
    EXPECT_EQ(regs.dx, 3072);
    const std::uint16_t first = allocate_kb(64);
    const std::uint16_t second = allocate_kb(64);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    regs = call(0x08);
    EXPECT_EQ(regs.ax, 3072 - 128);
    EXPECT_EQ(regs.dx, 3072 - 128);
    EXPECT_EQ(call(0x0A, first).ax, 1);
    regs = call(0x0A, first);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx & 0xFF, 0xA2);
    EXPECT_EQ(call(0x08).dx, 3072 - 64);
}

class SmallXmsTest : public XmsDriverTest {
protected:
    // Settings are changed in the constructor, which runs before the fixture's SetUp.
    SmallXmsTest() {
        settings.xms_total_kb = 1000;
        settings.xms_largest_kb = 191;
    }
};

TEST_F(SmallXmsTest, TheLargestBlockLimitsAllocationsNotTheTotal) {
    XmsRegisters regs = call(0x08);
    EXPECT_EQ(regs.ax, 191);
    EXPECT_EQ(regs.dx, 1000);
    // One KB over the largest block fails with 0xA0 even though 1000 KB are free in total.
    regs = call(0x09, 192);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx & 0xFF, 0xA0);
    allocate_kb(191);
    EXPECT_EQ(call(0x08).dx, 809);
}

TEST_F(SmallXmsTest, AnEmptyPoolAnswersTheQueryWithAnError) {
    // Five blocks of 191 KB and one of 45 KB make 1000 KB, the whole pool, so even the query
    // fails.
    for (int i = 0; i < 5; ++i) allocate_kb(191);
    allocate_kb(45);
    const XmsRegisters regs = call(0x08);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx & 0xFF, 0xA0);
}

TEST_F(XmsDriverTest, TheScreenMakesTheRoundTripThroughABlock) {
    const std::uint16_t handle = allocate_kb(64);
    // i * 7 gives every byte of a 256-byte run a different value, so a shifted or partial copy
    // would not match. The page goes out to the block, is cleared, and comes back.
    for (int i = 0; i < page_size; ++i) screen_page()[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(move(move_record(64000, 0, visible_page, handle, 0)).ax, 1);
    std::fill(screen_page(), screen_page() + page_size, 0);
    EXPECT_EQ(move(move_record(64000, handle, 0, 0, visible_page)).ax, 1);
    for (int i = 0; i < page_size; ++i) ASSERT_EQ(screen_page()[i], static_cast<std::uint8_t>(i * 7));
}

TEST_F(XmsDriverTest, MovesOutsideWhatExistsAreRefusedAndTouchNothing) {
    // The block is 65536 bytes. A move of 64000 to offset 1537 would end at 65537, one byte too
    // far, while 1536 ends exactly at 65536. An offset of 0xFFFFFF00 plus 64000 wraps past 32 bits
    // and must still be refused. Each case has its own error code, and the screen's first byte
    // stays 42 to show nothing was copied.
    const std::uint16_t handle = allocate_kb(64);  // 65536 bytes
    screen_page()[0] = 42;
    struct Case {
        const char* what;
        MoveRecord record;
        std::uint8_t error;
    };
    const Case cases[] = {
        {"source handle never allocated", move_record(16, 9, 0, handle, 0), 0xA3},
        {"destination handle never allocated", move_record(16, handle, 0, 9, 0), 0xA5},
        {"conventional memory outside the page", move_record(16, 0, 0x12340000, handle, 0), 0xA3},
        {"past the end of the page", move_record(64000, 0, visible_page + 1, handle, 0), 0xA3},
        {"into conventional memory elsewhere", move_record(16, handle, 0, 0, 0xB8000000), 0xA5},
        {"source past the block's end", move_record(64000, handle, 2000, 0, visible_page), 0xA4},
        {"destination past the block's end", move_record(64000, 0, visible_page, handle, 1537), 0xA6},
        {"offset that wraps 32 bits", move_record(64000, handle, 0xFFFFFF00, 0, visible_page), 0xA4},
        {"longer than the block", move_record(70000, handle, 0, handle, 0), 0xA7},
    };
    for (const Case& c : cases) {
        const XmsRegisters regs = move(c.record);
        EXPECT_EQ(regs.ax, 0) << c.what;
        EXPECT_EQ(regs.bx & 0xFF, c.error) << c.what;
    }
    EXPECT_EQ(screen_page()[0], 42);
    EXPECT_EQ(move(move_record(64000, 0, visible_page, handle, 1536)).ax, 1);  // exactly fits
}

TEST_F(XmsDriverTest, AFreedHandleCanNoLongerBeMovedTo) {
    const std::uint16_t handle = allocate_kb(64);
    call(0x0A, handle);
    EXPECT_EQ(move(move_record(64000, 0, visible_page, handle, 0)).ax, 0);
}

class NoXmsTest : public XmsDriverTest {
protected:
    // Set in the constructor, before SetUp, so the platform starts with no driver.
    NoXmsTest() { settings.xms_driver = false; }
};

TEST_F(NoXmsTest, NoDriverNoBlocks) {
    EXPECT_FALSE(xms_installed());
    EXPECT_EQ(call(0x09, 64).ax, 0);
}

}  // namespace
}  // namespace platform
