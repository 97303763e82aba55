#include "platform/backend.h"

#include <chrono>

namespace platform {
namespace {

// Stands in until a real backend is installed: time does not pass, nothing happens.
struct IdleBackend : Backend {
    void poll() override {}
    void pause(std::uint32_t) override {}
    void wait_retrace() override {}
    void tone(bool, unsigned) override {}
};

IdleBackend idle_backend;
Backend* current = nullptr;

}  // namespace

std::uint64_t Backend::elapsed_ms() {
    static const auto start = std::chrono::steady_clock::now();
    const auto since = std::chrono::steady_clock::now() - start;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void set_backend(Backend* backend) { current = backend; }

Backend& backend() { return current ? *current : idle_backend; }

}  // namespace platform
