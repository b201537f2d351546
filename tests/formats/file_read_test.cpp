#include "core/formats/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_files.h"

namespace bw {
namespace {

// A pipe nobody writes to would hold the open forever, and a device like /dev/zero never
// ends: neither is read.
TEST(FileRead, RefusesPipesAndDevicesWithoutWaiting) {
    ASSERT_FALSE(read_file_bytes("/dev/null"));
    TempDir dir;
    const std::filesystem::path fifo = dir.path / "drop.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Result<std::vector<uint8_t>> bytes = read_file_bytes(fifo);
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.error().find("(os error"), std::string::npos);
}

}  // namespace
}  // namespace bw
