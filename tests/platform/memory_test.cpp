#include "platform/memory.h"

#include "platform/backend.h"
#include "support/platform_fixture.h"

namespace platform {
namespace {

class MemoryTest : public PlatformTest {
protected:
    MemoryTest() { settings.heap_bytes = 100000; }
};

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
    std::uint8_t* page = allocate(64000);
    std::uint8_t* block = allocate(1);
    ASSERT_NE(page, nullptr);
    page[63999] = 7;
    EXPECT_EQ(free_memory(), 100000u - 64001u);
    release(page, 64000);
    EXPECT_EQ(free_memory(), 99999u);
    release(block, 1);
    release(nullptr, 500);  // nothing was taken, nothing comes back
    EXPECT_EQ(free_memory(), 100000u);
}

TEST_F(MemoryTest, TheLastByteOfTheBudgetCanBeTakenButNotOneMore) {
    std::uint8_t* a = allocate(largest_allocation);
    std::uint8_t* b = allocate(100000 - largest_allocation);
    EXPECT_EQ(free_memory(), 0u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(process_end_code(1), 203);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 203: heap overflow\n");
    EXPECT_EQ(free_memory(), 0u);
    release(a, largest_allocation);
    release(b, 100000 - largest_allocation);
}

TEST_F(MemoryTest, SizesOutsideOneTo65532EndTheProcess) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(process_end_code(0), 203);
    EXPECT_EQ(process_end_code(largest_allocation + 1), 203);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(free_memory(), 100000u);
}

TEST_F(MemoryTest, ResetRestoresTheConfiguredBudget) {
    std::uint8_t* block = allocate(1000);
    settings.heap_bytes = 307199;
    reset_platform(settings);
    EXPECT_EQ(free_memory(), 307199u);
    release(block, 1000);
}

}  // namespace
}  // namespace platform
