/*
 * Checks a file named on the command line the way the loaders would. It reads the file within its
 * kind's size limit, runs the matching format reader, and gives back that reader's refusal text.
 * say_load_problem prints a non-empty reason to standard error.
 */
#include "app/load_problems.h"

#include <cstdio>

#include "formats/map_format.h"
#include "formats/size_limits.h"
#include "formats/sprite_format.h"
#include "platform/bounded_read.h"
#include "platform/files.h"

std::string load_problem(CommandLineFile kind, std::string_view path) {
    // Read as the loaders read: the name matched without regard to case, at
    // most the longest file of its kind.
    const std::uint64_t limit = kind == CommandLineFile::map     ? formats::max_map_file_bytes
                                : kind == CommandLineFile::types ? formats::max_type_file_bytes
                                                                 : formats::max_sprite_file_bytes;
    // When resolve_name finds no match, the path is read exactly as given.
    const std::string resolved = platform::resolve_name(path);
    const platform::BoundedRead read =
        platform::read_file_bounded(resolved.empty() ? path : resolved, limit, false);
    if (!read) return read.refusal;
    switch (kind) {
    case CommandLineFile::map: return formats::read_map(read.bytes).refusal;
    case CommandLineFile::types: return formats::read_types(read.bytes).refusal;
    case CommandLineFile::tiles:
    case CommandLineFile::objects: return formats::read_sprites(read.bytes).refusal;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

bool say_load_problem(CommandLineFile kind, std::string_view path) {
    const std::string problem = load_problem(kind, path);
    if (problem.empty()) return false;
    // "%.*s" prints exactly path.size() bytes, because a string_view need not end in a null.
    std::fprintf(stderr, "tessellor: %.*s not loaded: %s\n", static_cast<int>(path.size()), path.data(),
                 problem.c_str());
    return true;
}
