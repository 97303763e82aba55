/*
 * Holds the steps shared by all subcommand bodies: reading inputs under a byte limit and decoding
 * maps and sprite files, refusing outputs that clash with inputs or each other, and collecting
 * outputs to write together. Every refusal goes through fail, which throws a Failure with the line
 * "file: reason" for run to print as exit code 1. An Outputs is filled with add calls and then
 * written once by write.
 */
#include "companion/command_support.h"

#include "companion/png_io.h"
#include "formats/size_limits.h"
#include "platform/bounded_read.h"

namespace companion {

void fail(const std::string& file, const std::string& reason) { throw Failure{file + ": " + reason}; }

std::vector<std::uint8_t> input_bytes(const std::string& path, std::uint64_t limit, bool refuse_longer) {
    platform::BoundedRead read = platform::read_file_bounded(path, limit, refuse_longer);
    if (!read) fail(path, read.refusal);
    return std::move(read.bytes);
}

formats::MapFile load_map(const std::string& path) {
    // Passing false lets a longer map be read as the editor reads it, only its start up to the
    // limit, rather than being refused.
    auto map = formats::read_map(input_bytes(path, formats::max_map_file_bytes, false));
    if (!map) fail(path, map.refusal);
    return std::move(*map);
}

formats::SpriteFile load_sprites(const std::string& path, std::ostream& err) {
    auto sprites = formats::read_sprites(input_bytes(path, formats::max_sprite_file_bytes, false));
    if (!sprites) fail(path, sprites.refusal);
    // A sprite file cut short still loads. Only a warning reaches err, and the records before the
    // break are kept.
    if (!sprites->cut_short.empty())
        err << path << ": warning: " << sprites->cut_short << "; the records before it are used\n";
    return std::move(*sprites);
}

void refuse_same_files(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
    std::vector<platform::FileIdentity> seen;
    for (const std::string& output : outputs) {
        const platform::FileIdentity identity = platform::identify_file(output);
        for (const std::string& input : inputs) {
            // An empty path stands for an optional input not given, such as an absent object set.
            if (input.empty()) continue;
            const platform::FileIdentity read = platform::identify_file(input);
            if (read.exists && platform::same_file(read, identity))
                fail(output, "is the same file as the input " + input + "; nothing was written");
        }
        // seen[k] was pushed for outputs[k], so with outputs {a.png, b.png, a.png} the third fails
        // and names the first.
        for (std::size_t k = 0; k < seen.size(); ++k)
            if (platform::same_file(seen[k], identity))
                fail(output, "is the same file as the output " + outputs[k] + "; nothing was written");
        seen.push_back(identity);
    }
}

void Outputs::add(const std::string& path, std::vector<std::uint8_t> bytes) {
    // Each buffer sits in its own heap allocation, which later push_backs to held_ do not move.
    held_.push_back(std::make_unique<std::vector<std::uint8_t>>(std::move(bytes)));
    planned_.push_back({path, *held_.back()});
}

void Outputs::add(const std::string& path, std::string_view text) {
    add(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void Outputs::add_png(const std::string& path, const IndexedImage& image) {
    std::vector<std::uint8_t> bytes = write_png(image);
    if (bytes.empty()) fail(path, "the PNG could not be encoded");
    add(path, std::move(bytes));
}

void Outputs::write() const {
    if (const platform::WriteFailure failed = platform::write_files_atomically(planned_)) {
        // The "none written" note is added only when more than one file was planned, since a
        // single file has no others to speak of.
        const std::string none = planned_.size() > 1 ? "; none of the files was written" : "";
        fail(failed.path, failed.reason + none);
    }
}

void check_sheet(const std::string& path, SheetSize size) {
    if (std::string refused = sheet_refusal(size); !refused.empty()) fail(path, refused);
}

}  // namespace companion
