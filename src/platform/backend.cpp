#include "platform/backend.h"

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

void set_backend(Backend* backend) { current = backend; }

Backend& backend() { return current ? *current : idle_backend; }

}  // namespace platform
