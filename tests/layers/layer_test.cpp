// No source includes a header of a layer above its own: the folders of src/
// are libraries stacked so that each uses only those below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each folder may include besides itself. A folder missing here is a
// failure of its own, so a new folder has to take its place in the stack.
const std::map<std::string, std::set<std::string>> allowed = {
    {"formats", {}},
    {"platform", {}},
    {"platform/headless", {"platform"}},
    {"platform/sdl", {"platform"}},
    {"platform/web", {"platform"}},
    {"kit", {"platform", "formats"}},
    {"xms", {"platform"}},
    {"editor", {"platform", "formats", "kit"}},
    {"modes", {"platform", "formats", "kit", "xms", "editor"}},
    {"files", {"platform", "formats", "kit", "xms", "editor", "modes"}},
    {"objects", {"platform", "formats", "kit", "xms", "editor", "modes"}},
    {"tools", {"platform", "formats", "kit", "xms", "editor", "modes"}},
    {"companion", {"formats", "platform", "kit"}},
    {"app", {"platform", "formats", "kit", "xms", "editor", "modes", "files", "objects", "tools"}},
    {"bin",
     {"platform", "platform/headless", "platform/sdl", "platform/web", "formats", "kit", "xms", "editor",
      "modes", "files", "objects", "tools", "companion", "app"}},
};

// The folder of an included header: "kit/block.h" -> "kit",
// "platform/sdl/sdl_backend.h" -> "platform/sdl".
std::string header_folder(const std::string& header) {
    // A header named without a folder gives an empty string, which matches no folder in allowed.
    const fs::path path(header);
    return path.parent_path().generic_string();
}

// The offending file's path relative to src, and the header exactly as it was written.
struct Violation {
    std::string source;
    std::string header;
};

std::vector<Violation> upward_includes(const fs::path& src) {
    // Only quoted includes match, so angle-bracket headers such as system ones are never checked.
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        // Forward slashes keep nested folders such as platform/sdl equal to their keys in allowed.
        const std::string folder = fs::relative(entry.path().parent_path(), src).generic_string();
        const auto rule = allowed.find(folder);
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, include_line)) continue;
            const std::string header = match[1];
            const std::string from = header_folder(header);
            // A folder may always include its own headers.
            if (from == folder) continue;
            // When the source folder has no entry, every include from another folder is reported.
            if (rule == allowed.end() || !rule->second.contains(from)) {
                found.push_back({fs::relative(entry.path(), src).generic_string(), header});
            }
        }
    }
    return found;
}

}  // namespace

TEST(Layers, NoSourceIncludesAHeaderOfALayerAboveItsOwn) {
    // Each reported violation becomes its own failure that names the file and the header.
    const auto violations = upward_includes(fs::path(TESS_SOURCE_DIR) / "src");
    for (const auto& v : violations) {
        ADD_FAILURE() << v.source << " includes " << v.header;
    }
}

TEST(Layers, TheCheckSeesAnUpwardInclude) {
    const fs::path root = fs::temp_directory_path() / "tess_layer_probe";
    // Clearing the probe folder first stops leftovers from an earlier run from adding files to the
    // scan.
    fs::remove_all(root);
    fs::create_directories(root / "kit");
    fs::create_directories(root / "modes");
    std::ofstream(root / "kit" / "page.cpp") << "#include \"kit/page.h\"\n#include \"modes/plot_mode.h\"\n";
    std::ofstream(root / "modes" / "plot_mode.cpp") << "#include \"kit/page.h\"\n";
    const auto violations = upward_includes(root);
    fs::remove_all(root);
    // kit including modes is upward and reported; modes including kit is allowed, so exactly one
    // violation appears.
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].source, "kit/page.cpp");
    EXPECT_EQ(violations[0].header, "modes/plot_mode.h");
}
