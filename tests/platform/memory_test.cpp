/*
 * Checks the heap budget kept by allocate, try_allocate and HeapBlock. Each allocation takes
 * exactly its size from free_memory, and the move-only block gives it back when reset, replaced or
 * destroyed. allocate ends the process with code 203 and a message on stderr when a size is out of
 * range or over budget. try_allocate gives an empty block instead. Every MemoryTest starts with
 * 100000 bytes free.
 */
#include "platform/memory.h"

#include <utility>

#include "platform/backend.h"
#include "support/platform_fixture.h"

namespace platform {
namespace {

class MemoryTest : public PlatformTest {
protected:
    MemoryTest() { settings.heap_bytes = 100000; }
};

// Returns the code of the ProcessEnd that allocate throws, or -1 when the allocation succeeds; a
// block made then is dropped at once.
int process_end_code(std::size_t size) {
    try {
        allocate(size);
    } catch (const ProcessEnd& end) {
        return end.code;
    }
    return -1;
}

TEST_F(MemoryTest, AllocationsLowerTheBudgetAndReleasesGiveItBack) {
    EXPECT_EQ(free_memory(), 100000u);
    HeapBlock page = allocate(64000);
    HeapBlock block = allocate(1);
    ASSERT_NE(page.get(), nullptr);
    EXPECT_EQ(page.size(), 64000u);
    page.get()[63999] = 7;
    // 64000 + 1 bytes are taken, exactly the sizes asked for.
    EXPECT_EQ(free_memory(), 100000u - 64001u);
    page.reset();
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(free_memory(), 99999u);
    block.reset();
    HeapBlock none;
    // An empty block returns nothing, so the budget is unchanged.
    none.reset();  // nothing was taken, nothing comes back
    EXPECT_EQ(free_memory(), 100000u);
}

// The bytes have one owner: a move hands them on without touching the budget,
// and only the last owner's end gives them back, once.
TEST_F(MemoryTest, ABlockIsMovedNotCopiedAndGivenBackOnce) {
    {
        HeapBlock first = allocate(1000);
        const std::uint8_t* bytes = first.get();
        HeapBlock second = std::move(first);
        EXPECT_TRUE(first.empty());
        EXPECT_EQ(second.get(), bytes);
        EXPECT_EQ(free_memory(), 99000u);
        HeapBlock third;
        third = std::move(second);
        EXPECT_EQ(third.get(), bytes);
        EXPECT_EQ(free_memory(), 99000u);
        // Taking another block gives back the one held.
        third = allocate(10);
        EXPECT_EQ(free_memory(), 99990u);
    }
    EXPECT_EQ(free_memory(), 100000u);
    // try_allocate reports a request over the budget as an empty block and takes nothing.
    EXPECT_TRUE(try_allocate(100001).empty());
    EXPECT_EQ(free_memory(), 100000u);
}

TEST_F(MemoryTest, TheLastByteOfTheBudgetCanBeTakenButNotOneMore) {
    HeapBlock a = allocate(largest_allocation);
    HeapBlock b = allocate(100000 - largest_allocation);
    EXPECT_EQ(free_memory(), 0u);
    testing::internal::CaptureStderr();
    // A single byte over an exhausted budget ends the process with 203.
    EXPECT_EQ(process_end_code(1), 203);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 203: heap overflow\n");
    EXPECT_EQ(free_memory(), 0u);
}

TEST_F(MemoryTest, SizesOutsideOneTo65532EndTheProcess) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(process_end_code(0), 203);
    EXPECT_EQ(process_end_code(largest_allocation + 1), 203);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    // A refused size leaves the budget whole.
    EXPECT_EQ(free_memory(), 100000u);
}

TEST_F(MemoryTest, ResetRestoresTheConfiguredBudget) {
    HeapBlock block = allocate(1000);
    settings.heap_bytes = 307199;
    reset_platform(settings);
    // The budget comes from the new settings even though a block is still held.
    EXPECT_EQ(free_memory(), 307199u);
}

}  // namespace
}  // namespace platform
