#pragma once
// In-process runs of the modal commands: a scripted user at the polls, and a
// test folder of its own that is the current directory while the test runs.
#include <string>

#include "app/headless_run.h"
#include "modes/modes_fixture.h"
#include "support/scripted_user.h"

class FilesTest : public ModesTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The sample data copied into the folder; 200 solid tiles, the interface
    // colours and PICK mode on the screen.
    void start_over_sample_data();
    // Writes `bytes` into a file of the test folder.
    void make_file(const std::string& name, const std::string& bytes = "x");
    std::string read_file(const std::string& name) const;

    HeadlessFolder folder;
    EnteredFolder entered{folder.path()};
    ScriptedUser user;
};
