#include "files/scripted_user.h"

#include <fstream>

#include "platform/files.h"

void FilesTest::SetUp() {
    ModesTest::SetUp();
    backend.on_poll = [this](platform::TestBackend&) { user.poll(); };
}

void FilesTest::TearDown() {
    backend.on_poll = nullptr;
    ModesTest::TearDown();
}

void FilesTest::make_file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
}

std::string FilesTest::read_file(const std::string& name) const { return file_bytes(folder.path() / name); }
