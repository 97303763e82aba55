#include "files/scripted_user.h"

#include <fstream>

#include "platform/files.h"

void FilesTest::SetUp() {
    ModesTest::SetUp();
    start_directory = platform::get_directory();
    ASSERT_TRUE(platform::change_directory(folder.path().string()));
    backend.on_poll = [this](platform::TestBackend&) { user.poll(); };
}

void FilesTest::TearDown() {
    backend.on_poll = nullptr;
    platform::change_directory(start_directory);
    ModesTest::TearDown();
}

void FilesTest::make_file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
}

std::string FilesTest::read_file(const std::string& name) const { return file_bytes(folder.path() / name); }
