// The XMS driver calls, watched through a recording driver, and the screen
// copies over the platform's emulated driver.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/editor_state.h"
#include "kit/page.h"
#include "platform/display.h"
#include "platform/text_screen.h"
#include "support/platform_fixture.h"
#include "xms/screen_buffers.h"
#include "xms/xms.h"

namespace {

// in holds the registers as the caller passed them, before the driver writes its answer into them.
struct RecordedCall {
    platform::XmsRegisters in;
    std::vector<std::uint8_t> record;  // the move record, for function 0Bh
};

// A driver that remembers every call and answers as the test says.
struct RecordingDriver {
    std::vector<RecordedCall> calls;
    bool fail_allocations = false;
    // Each successful allocation hands out the next number, so three blocks get 0x1234, 0x1235 and
    // 0x1236.
    std::uint16_t next_handle = 0x1234;

    // The driver is called through a plain function pointer with no context, so the instance is
    // reached through this pointer. XmsDriverCalls sets it in SetUp and clears it in TearDown.
    static RecordingDriver* active;

    static void call(platform::XmsRegisters& regs, const std::uint8_t* move_record) {
        RecordingDriver& d = *active;
        // Copied before the switch below overwrites regs, so the record keeps the request.
        RecordedCall recorded{regs, {}};
        if (move_record != nullptr) {
            recorded.record.assign(move_record, move_record + xms_move_record_size);
        }
        d.calls.push_back(recorded);
        // The function number is in AH. Query 08h answers with the largest block in AX and the
        // total in DX, both in KB. Allocation 09h reports failure as AX 0 with BL 0xA0, and
        // success as AX 1 with the handle in DX. Every other function simply succeeds.
        switch (regs.ax >> 8) {
        case 0x08:
            regs.ax = 500;  // largest
            regs.dx = 700;  // total
            break;
        case 0x09:
            if (d.fail_allocations) {
                regs.ax = 0;
                regs.bx = 0xA0;
            } else {
                regs.ax = 1;
                regs.dx = d.next_handle++;
            }
            break;
        default: regs.ax = 1; break;
        }
    }
};

RecordingDriver* RecordingDriver::active = nullptr;

class XmsDriverCalls : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        RecordingDriver::active = &driver;
        xms_set_driver_call(&RecordingDriver::call);
        xms_init_driver();
        // Each test starts from a default-constructed editor state.
        editor() = EditorState{};
    }
    void TearDown() override {
        release_screen_buffers();
        xms_set_driver_call(nullptr);
        RecordingDriver::active = nullptr;
        PlatformTest::TearDown();
    }
    // Keeps the calls whose AH equals function, in call order.
    std::vector<RecordedCall> calls_of(std::uint8_t function) const {
        std::vector<RecordedCall> found;
        for (const RecordedCall& call : driver.calls) {
            if ((call.in.ax >> 8) == function) found.push_back(call);
        }
        return found;
    }
    RecordingDriver driver;
};

// The fields are 4, 2, 4, 2 and 4 bytes long, each written lowest byte first: 0x04030201 becomes
// 1, 2, 3, 4, and so on up to 16.
TEST(XmsMoveRecord, IsSixteenLittleEndianBytesInFieldOrder) {
    const XmsMoveBytes bytes = encode_move_record({0x04030201, 0x0605, 0x0A090807, 0x0C0B, 0x100F0E0D});
    const XmsMoveBytes expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(bytes, expected);
}

// The segment goes into the high 16 bits and the offset into the low 16: 1234h:5678h gives
// 0x12345678.
TEST(XmsMoveRecord, VisiblePageIsSegmentA000OffsetZero) {
    EXPECT_EQ(real_mode_address(0xA000, 0), 0xA0000000u);
    EXPECT_EQ(real_mode_address(0x1234, 0x5678), 0x12345678u);
}

TEST_F(XmsDriverCalls, ScreenSaveAndRestoreMoveTheWholePageWithOneRecordEach) {
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    ASSERT_EQ(editor().xms_present, 1);
    // Forgets the set-up's own calls, so only the two copies are counted.
    driver.calls.clear();

    save_screen_to_xms(1);
    restore_screen_from_xms(2);
    const auto moves = calls_of(0x0B);
    ASSERT_EQ(moves.size(), 2u);
    // 64000 bytes from handle 0 at A000:0000 to the first block at offset 0.
    const std::vector<std::uint8_t> save = {0x00, 0xFA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                            0x00, 0xA0, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00};
    // 64000 bytes from the second block at offset 0 to handle 0 at A000:0000.
    const std::vector<std::uint8_t> restore = {0x00, 0xFA, 0x00, 0x00, 0x35, 0x12, 0x00, 0x00,
                                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0};
    // The records are compared whole, so the length, handles and offsets must all match, in
    // encode_move_record's field order.
    EXPECT_EQ(moves[0].record, save);
    EXPECT_EQ(moves[1].record, restore);
}

TEST_F(XmsDriverCalls, SetUpAllocatesThreeBlocksOf64KAndReleaseFreesThemInOrder) {
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    const auto allocations = calls_of(0x09);
    ASSERT_EQ(allocations.size(), 3u);
    // Each block is 64K, asked for in DX.
    for (const RecordedCall& call : allocations) EXPECT_EQ(call.in.dx, 64);

    release_screen_buffers();
    const auto frees = calls_of(0x0A);
    ASSERT_EQ(frees.size(), 3u);
    // The blocks are freed in the order they were obtained, with the handles that next_handle gave
    // out.
    EXPECT_EQ(frees[0].in.dx, 0x1234);
    EXPECT_EQ(frees[1].in.dx, 0x1235);
    EXPECT_EQ(frees[2].in.dx, 0x1236);
}

// The driver refusing the blocks after the size test passed: the editor still
// counts extended memory as present, but no copy may touch a block it never got.
TEST_F(XmsDriverCalls, BlocksThatWereNotObtainedAreNeverMovedOrFreed) {
    driver.fail_allocations = true;
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    // The recording driver's query answers 500K largest, which is enough for the size test, so the
    // flag is still set although every allocation failed.
    EXPECT_EQ(editor().xms_present, 1);
    driver.calls.clear();

    save_screen_to_xms(1);
    restore_screen_from_xms(1);
    save_screen_to_xms(2);
    release_screen_buffers();
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(XmsDriverCalls, BlockNumbersOutsideOneToThreeMoveNothing) {
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    driver.calls.clear();
    // Only 1 to 3 name blocks; these values fall on both sides of that range.
    for (int k : {-1, 0, 4, 1000}) {
        save_screen_to_xms(k);
        restore_screen_from_xms(k);
    }
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(XmsDriverCalls, ResultsFollowTheDriversSuccessBits) {
    // The recording driver answers the query with largest 500, total 700.
    std::uint16_t largest = 1, total = 2;
    EXPECT_EQ(xms_query_free(largest, total), 0);
    EXPECT_EQ(largest, 500);
    EXPECT_EQ(total, 700);

    driver.fail_allocations = true;
    XmsHandle handle = 77;
    // A failure returns the error code from BL and leaves the handle as it was.
    EXPECT_EQ(xms_allocate(64, handle), 0xA0);
    EXPECT_EQ(handle, 77) << "a failed allocation stores no handle";
}

// Over the platform's own driver: the screen comes back byte for byte.
class ScreenCopies : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // No driver call is set here, so the platform's emulated driver answers. The kit, VGA mode
        // and a cleared text screen give the start-up report empty rows to write into.
        xms_init_driver();
        editor() = EditorState{};
        init_kit();
        set_vga_mode();
        platform::clear_text();
    }
    void TearDown() override {
        release_screen_buffers();
        free_page(editor().backdrop_page);
        PlatformTest::TearDown();
    }
    // Seeds 1, 2 and 3 give patterns that differ at every byte, since each seed shifts every value
    // by one.
    static void draw_pattern(int seed) {
        std::uint8_t* screen = platform::screen_page();
        for (int i = 0; i < platform::page_size; ++i) {
            screen[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
        }
    }
};

TEST_F(ScreenCopies, ExtendedMemoryBlocksHoldSeparateScreens) {
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    ASSERT_EQ(editor().xms_present, 1);
    std::vector<std::uint8_t> first(platform::page_size), second(platform::page_size);

    draw_pattern(1);
    std::memcpy(first.data(), platform::screen_page(), first.size());
    save_screen_to_xms(1);
    draw_pattern(2);
    std::memcpy(second.data(), platform::screen_page(), second.size());
    save_screen_to_xms(2);

    // Pattern 3 overwrites the screen first, so a restore that copied nothing would fail.
    draw_pattern(3);
    restore_screen_from_xms(1);
    EXPECT_EQ(std::memcmp(platform::screen_page(), first.data(), first.size()), 0);
    restore_screen_from_xms(2);
    EXPECT_EQ(std::memcmp(platform::screen_page(), second.data(), second.size()), 0);
}

TEST_F(ScreenCopies, WithoutExtendedMemoryTheBackdropPageHoldsTheScreen) {
    alloc_page(editor().backdrop_page);
    std::vector<std::uint8_t> saved(platform::page_size);
    draw_pattern(5);
    std::memcpy(saved.data(), platform::screen_page(), saved.size());
    save_screen_to_page(editor().backdrop_page);
    draw_pattern(6);
    restore_screen_from_page(editor().backdrop_page);
    EXPECT_EQ(std::memcmp(platform::screen_page(), saved.data(), saved.size()), 0);
}

TEST_F(ScreenCopies, ReportPausesFourHundredThenAThousandMilliseconds) {
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    // The 1400 ms are the 400 ms and 1000 ms pauses of the report. With a driver, the four report
    // lines take rows 1 to 4.
    EXPECT_EQ(backend.now_ms, 1400u);
    EXPECT_NE(platform::text_row(1).find("XMS Detected......."), std::string::npos);
    EXPECT_NE(platform::text_row(4).find("Initializing system.... Version 1.5"), std::string::npos);
}

class NoXmsDriver : public ScreenCopies {
public:
    // Set in the constructor, which runs before SetUp, so the platform starts without a driver.
    NoXmsDriver() { settings.xms_driver = false; }
};

TEST_F(NoXmsDriver, ReportIsTwoLinesAndNothingIsAllocated) {
    editor().xms_present = setup_screen_buffers() ? 1 : 0;
    EXPECT_FALSE(xms_driver_found());
    EXPECT_EQ(editor().xms_present, 0);
    EXPECT_NE(platform::text_row(1).find("No XMS memory found."), std::string::npos);
    EXPECT_NE(platform::text_row(2).find("Initializing system.... Version 1.5"), std::string::npos);
    EXPECT_EQ(backend.now_ms, 1400u);
}

}  // namespace
