#include "platform/atomic_write.h"

#include <string>

#include "platform/files.h"

namespace platform {

bool write_file_atomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::string target = resolve_name(name);
    std::string temporary = target + ".$$$";
    FileHandle file = create_file(temporary);
    if (!file) return false;
    bool written = write_bytes(file, bytes.data(), bytes.size()) == bytes.size();
    bool closed = close_file(file);
    if (written && closed && replace_file(temporary, target)) return true;
    remove_file(temporary);
    return false;
}

}  // namespace platform
