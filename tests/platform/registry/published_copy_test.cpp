// Writing the copy of the machine store that other users read: it takes the shared name only once
// it is whole and on disk, and a failed step leaves the old copy as it was.
#include "platform/registry/published_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

std::string content_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store image as SQLite serialises one in write-ahead-log form.
std::vector<unsigned char> image_of(std::size_t size) {
  std::vector<unsigned char> image(size, 0x5A);
  const std::string magic("SQLite format 3", 16);
  std::copy(magic.begin(), magic.end(), image.begin());
  image[18] = image[19] = 2;
  return image;
}

class PublishedCopyTest : public testing::TempRegistry {};

// The sync comes after the whole copy is written and before it takes the shared name: a crash
// then leaves the old copy or the whole new one, never a torn one. A failed sync ends it there.
TEST_F(PublishedCopyTest, TheCopyIsSyncedBeforeItTakesTheNameAndAFailedSyncKeepsTheOldOne) {
  const std::string shared = directory() + "/machine.sqlite";
  { std::ofstream(shared) << "old copy"; }
  std::vector<unsigned char> image = image_of(64 * 1024);
  int syncs = 0;
  const SyncFile check = [&](int descriptor) {
    ++syncs;
    struct stat status {};
    EXPECT_EQ(fstat(descriptor, &status), 0);
    EXPECT_EQ(std::size_t(status.st_size), image.size()) << "synced once written whole";
    EXPECT_EQ(content_of(shared), "old copy") << "not yet renamed";
    return fsync(descriptor);
  };
  ASSERT_TRUE(publish_image(image.data(), image.size(), shared, check));
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(content_of(shared).size(), image.size());

  std::ofstream(shared) << "old copy";
  const SyncFile failing = [&](int) {
    ++syncs;
    errno = EIO;
    return -1;
  };
  EXPECT_FALSE(publish_image(image.data(), image.size(), shared, failing));
  EXPECT_EQ(syncs, 2);
  EXPECT_EQ(content_of(shared), "old copy");
  EXPECT_FALSE(std::filesystem::exists(shared + ".new")) << "no temporary copy is left";
}

}  // namespace
}  // namespace platform::registry
