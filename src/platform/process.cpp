#include "platform/process.h"

#include "platform/backend.h"
#include "platform/service_reset.h"

namespace platform {
namespace {

std::string first_argument;

}  // namespace

void detail::reset_process(const char* argument) { first_argument = argument ? argument : ""; }

std::string argument() { return first_argument; }

void end_process(int code) { throw ProcessEnd{code}; }

int dos_major_version() { return 6; }

}  // namespace platform
