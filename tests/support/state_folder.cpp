// Recovery files written by the runs of a test program go to a temporary folder
// of its own, removed at its end, never to the state folder of the user running
// the tests. A state folder set from outside is left as it is.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TestStateFolder {
    std::string made;
    TestStateFolder() {
        if (std::getenv("XDG_STATE_HOME") != nullptr) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "tessellor-state-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        made = pattern;
        setenv("XDG_STATE_HOME", made.c_str(), 1);
    }
    ~TestStateFolder() {
        if (made.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(made, error);
    }
};

TestStateFolder state_folder;

}  // namespace
