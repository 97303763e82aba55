#pragma once
// What every subcommand does the same way: inputs read bounded and refused
// with one line naming the file, outputs checked against the inputs and
// written all or none through the one safe writer, failures turned into that
// line and exit code 1.
#include <cstdint>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "companion/contact_sheet.h"
#include "companion/indexed_image.h"
#include "formats/map_format.h"
#include "formats/sprite_format.h"
#include "platform/atomic_write.h"

namespace companion {

// One line for the person, naming the file; ends the subcommand.
struct Failure {
    std::string line;
};
[[noreturn]] void fail(const std::string& file, const std::string& reason);

// At most `limit` bytes of a regular file. A file of our own formats is read
// as the editor reads it, its start up to the longest file of its kind; any
// other is refused whole when it is longer than the longest of its kind.
std::vector<std::uint8_t> input_bytes(const std::string& path, std::uint64_t limit, bool refuse_longer);
formats::MapFile load_map(const std::string& path);
formats::SpriteFile load_sprites(const std::string& path, std::ostream& err);

// No output may be an input or another output: refused before anything is
// read, compared as files where they exist and as full paths where not yet.
void refuse_same_files(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

// The files one subcommand writes, all written or none.
class Outputs {
public:
    void add(const std::string& path, std::vector<std::uint8_t> bytes);
    void add(const std::string& path, std::string_view text);
    void add_png(const std::string& path, const IndexedImage& image);
    void write() const;

private:
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> held_;
    std::vector<platform::PlannedFile> planned_;
};

void check_sheet(const std::string& path, SheetSize size);

// Runs one subcommand: 0 when it ends, 1 with its one line on `err` when not.
template <class Body>
int run(std::ostream& err, Body body) {
    try {
        body();
        return 0;
    } catch (const Failure& failure) {
        err << failure.line << "\n";
    } catch (const std::bad_alloc&) {
        err << "tessellor-tool: not enough memory for this input\n";
    } catch (const std::exception& e) {
        err << "tessellor-tool: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace companion
