// The pictures of the user's guide. Each docs/screens/NAME.txt is a runner
// script (its runner options, if any, in NAME.options beside it) that takes a
// `screenshot screen.png`; each NAME.tool is a tessellor-tool command that
// writes picture.png. Both run in one fixed folder holding the sample data, so
// the paths on screen never depend on where the tree lies. What they draw,
// enlarged as the guide shows it, must have the pixels of the committed
// docs/screens/NAME.png; with TESS_UPDATE_DOCS set, it is written there instead
// (scripts/update-docs.sh).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

const fs::path docs = fs::path(TESS_SOURCE_DIR) / "docs";
const fs::path screens = docs / "screens";

// Where every recipe runs: `village` is the current folder of the run and holds
// the sample data, `out` takes the script, the screenshot and what was printed.
const fs::path run_root = "/tmp/tessellor-guide";
const fs::path village = run_root / "village";
const fs::path out = run_root / "out";

// Pictures whose look belongs to other programs' versions: scripts/update-docs.sh
// makes them, no test compares them.
const std::set<std::string> made_by_other_programs = {"tiled", "web_page"};

std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of a recipe file, without its comment lines.
std::vector<std::string> words_of(const fs::path& file) {
    std::istringstream lines(file_text(file));
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
    }
    return words;
}

struct Recipe {
    std::string name;
    bool tool = false;  // a tessellor-tool command, not a runner script
    std::string file_name() const { return name + (tool ? ".tool" : ".txt"); }
    fs::path file() const { return screens / file_name(); }
    fs::path picture() const { return screens / (name + ".png"); }
    // As the tree names them, for the messages.
    std::string recipe_text() const { return "docs/screens/" + file_name(); }
    std::string picture_text() const { return "docs/screens/" + name + ".png"; }
};

void PrintTo(const Recipe& recipe, std::ostream* os) { *os << recipe.recipe_text(); }

std::vector<Recipe> recipes() {
    std::vector<Recipe> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(screens, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".txt" || extension == ".tool")
            found.push_back({entry.path().stem().string(), extension == ".tool"});
    }
    std::sort(found.begin(), found.end(), [](const Recipe& a, const Recipe& b) { return a.name < b.name; });
    return found;
}

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// The fixed folder is shared by every run, of both builds and of every tree on
// the machine; a lock keeps them out of each other's way.
class RunFolderLock {
public:
    RunFolderLock() : lock_(::open("/tmp/tessellor-guide.lock", O_CREAT | O_RDWR, 0666)) {
        if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    }
    ~RunFolderLock() {
        if (lock_ >= 0) ::close(lock_);
    }
    RunFolderLock(const RunFolderLock&) = delete;
    RunFolderLock& operator=(const RunFolderLock&) = delete;

private:
    int lock_;
};

// Empties the run's folders and copies the sample data of the build in.
void lay_out_sample_data() {
    fs::remove_all(run_root);
    fs::create_directories(village);
    fs::create_directories(out);
    for (const char* name : {"VORADE.DAT", "TILES.SPR", "TILES.TER", "OBJECTS.SPR", "DEMO.ZMP", "DEMO.TYP"})
        fs::copy_file(fs::path(TESS_DATA_DIR) / name, village / name);
}

struct RunResult {
    int exit_code = -1;
    std::string err;
    fs::path picture;
};

RunResult run(const Recipe& recipe) {
    std::string command;
    RunResult result;
    if (recipe.tool) {
        command = "cd " + quoted(village.string()) + " && " + quoted(TESS_TOOL_EXE);
        for (const std::string& word : words_of(recipe.file())) command += " " + quoted(word);
        result.picture = village / "picture.png";
    } else {
        command = "cd " + quoted(out.string()) + " && " + quoted(TESS_HEADLESS_EXE) + " --dir " +
                  quoted(village.string());
        for (const std::string& word : words_of(screens / (recipe.name + ".options")))
            command += " " + quoted(word);
        command += " " + quoted(recipe.file().string());
        result.picture = out / "screen.png";
    }
    command += " >" + quoted((out / "out.txt").string()) + " 2>" + quoted((out / "err.txt").string());
    const int status = std::system(command.c_str());
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = file_text(out / "err.txt");
    return result;
}

class GuidePicture : public ::testing::TestWithParam<Recipe> {};

TEST_P(GuidePicture, MatchesTheCommittedPicture) {
    const Recipe& recipe = GetParam();
    const std::string rerun = "scripts/update-docs.sh " + recipe.name;
    Picture actual;
    {
        RunFolderLock lock;
        lay_out_sample_data();
        const RunResult result = run(recipe);
        // A script may end while the editor still runs (3): its picture is taken by then.
        const bool ended_well =
            recipe.tool ? result.exit_code == 0 : result.exit_code == 0 || result.exit_code == 3;
        ASSERT_TRUE(ended_well) << recipe.recipe_text() << " ended with exit code " << result.exit_code
                                << ":\n"
                                << result.err;
        actual = enlarged_for_the_guide(read_png(result.picture));
        ASSERT_FALSE(actual.rgb.empty()) << recipe.recipe_text() << " made no picture";
    }
    if (std::getenv("TESS_UPDATE_DOCS") != nullptr) {
        ASSERT_TRUE(write_png(actual, recipe.picture())) << "cannot write " << recipe.picture_text();
    }
    const Picture expected = read_png(recipe.picture());
    ASSERT_FALSE(expected.rgb.empty()) << "no picture " << recipe.picture_text() << " yet: " << rerun;
    EXPECT_EQ(differences(actual, expected), "")
        << recipe.recipe_text() << " draws something else than " << recipe.picture_text()
        << ". After an intended change: " << rerun << ", then look at the picture";
}

INSTANTIATE_TEST_SUITE_P(Docs, GuidePicture, ::testing::ValuesIn(recipes()),
                         [](const ::testing::TestParamInfo<Recipe>& case_info) {
                             return case_info.param.name;
                         });

// The pictures that the guide and the README show.
std::set<std::string> pictures_shown_in(const fs::path& document) {
    const std::string text = file_text(document);
    const std::regex link(R"(screens/([A-Za-z0-9_]+)\.png)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

TEST(GuidePictures, EveryPictureShownIsCommittedAndMadeByARecipe) {
    std::set<std::string> made;
    for (const Recipe& recipe : recipes()) made.insert(recipe.name);
    for (const std::string document : {"docs/guide.md", "README.md"}) {
        const std::set<std::string> shown = pictures_shown_in(fs::path(TESS_SOURCE_DIR) / document);
        EXPECT_FALSE(shown.empty()) << document << " shows no picture";
        for (const std::string& name : shown) {
            EXPECT_TRUE(fs::exists(screens / (name + ".png")))
                << document << " shows docs/screens/" << name << ".png, which is not there";
            EXPECT_TRUE(made.count(name) == 1 || made_by_other_programs.count(name) == 1)
                << "no docs/screens/" << name << ".txt or .tool makes the picture " << name << ".png that "
                << document << " shows";
        }
    }
}

TEST(GuidePictures, EveryRecipeMakesAPictureTheGuideShows) {
    const std::set<std::string> shown = pictures_shown_in(docs / "guide.md");
    for (const Recipe& recipe : recipes())
        EXPECT_EQ(shown.count(recipe.name), 1u)
            << recipe.recipe_text() << " makes a picture the guide never shows";
}

}  // namespace
