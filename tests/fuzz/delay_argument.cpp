// The delay argument of the command line: the reading agrees with a plain
// reading of the rule (blanks, a sign, "$" for hexadecimal, digits, within 32
// bits, else 0), and every value read is read back from its own decimal and
// hexadecimal forms. The whole command line is read too, the input's zero
// bytes separating its arguments.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "fuzz/fuzz_support.h"
#if __has_include("app/command_line.h")
#include "app/command_line.h"
#define TESS_FUZZ_COMMAND_LINE 1
#endif

namespace {

std::optional<int> digit(char c, int base) {
    int v = 99;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    if (v >= base) return std::nullopt;
    return v;
}

std::int32_t plain_reading(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    }
    if (at == text.size()) return 0;
    long double value = 0;  // wide enough to see any overflow of 32 bits
    for (; at < text.size(); ++at) {
        const auto d = digit(text[at], base);
        if (!d) return 0;
        value = value * base + *d;
        if (value > 4294967296.0L) return 0;
    }
    if (negative) value = -value;
    if (value < -2147483648.0L || value > 2147483647.0L) return 0;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = parse_delay_argument(text);
    fuzz::check(value == plain_reading(text), "the delay differs from the plain reading");
    if (value != 0) {
        fuzz::check(parse_delay_argument(std::to_string(value)) == value, "decimal form not read back");
        char hex[16];
        const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
        std::snprintf(hex, sizeof hex, "%s$%llX", value < 0 ? "-" : "", magnitude);
        fuzz::check(parse_delay_argument(hex) == value, "hexadecimal form not read back");
    }
#ifdef TESS_FUZZ_COMMAND_LINE
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const CommandLine line = read_command_line(arguments);
    const CommandLine again = read_command_line(arguments);
    fuzz::check(line.delay == again.delay && line.map == again.map && line.problem == again.problem,
                "the same command line read differently");
    parse_delay_argument(line.delay);
#endif
    return 0;
}
