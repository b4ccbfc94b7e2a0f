#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/com/file_replace.h"
#include "platform/com/property_bag_file.h"

namespace platform::com {
namespace {

PropertyBagData sample_data() {
  PropertyBagData data;
  data.set("_Version", Variant(std::int32_t{65536}));
  data.set("RootKey", Variant(std::int32_t{-2}));
  data.set("Boolean", Variant(true));
  data.set("Item", Variant("say \"hi\"\\ now\n\tand \r then"));
  return data;
}

void expect_same(const PropertyBagData& a, const PropertyBagData& b) {
  ASSERT_EQ(a.entries().size(), b.entries().size());
  for (std::size_t i = 0; i < a.entries().size(); ++i) {
    EXPECT_EQ(a.entries()[i].name, b.entries()[i].name);
    EXPECT_EQ(a.entries()[i].value, b.entries()[i].value) << a.entries()[i].name;
  }
}

TEST(PropertyBagFile, WritesOneQuotedPropertyALineAfterTheHeader) {
  EXPECT_EQ(serialize_property_bag(sample_data()),
            "callora-properties 1\n"
            "\"_Version\" integer 65536\n"
            "\"RootKey\" integer -2\n"
            "\"Boolean\" boolean true\n"
            "\"Item\" text \"say \\\"hi\\\"\\\\ now\\n\\tand \\r then\"\n");
}

TEST(PropertyBagFile, EveryByteOfAnyValueSurvivesARoundTrip) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  PropertyBagData data;
  data.set("all bytes", Variant(every_byte));
  data.set(std::string("name\x01with\xFFodd\"bytes"), Variant(std::string("\xC3\xA9t\xC3\xA9")));
  data.set("empty", Variant(""));
  data.set("truncated utf-8", Variant(std::string("\xE2\x82")));
  data.set("surrogate", Variant(std::string("\xED\xA0\x80")));

  std::string text = serialize_property_bag(data);
  PropertyBagParse parse = parse_property_bag(text);
  ASSERT_TRUE(parse.ok) << parse.error;
  expect_same(parse.data, data);
  // The file itself is valid UTF-8 text: the odd bytes are escaped, é stays as it is.
  EXPECT_NE(text.find("\\xFF"), std::string::npos);
  EXPECT_NE(text.find("\\xED\\xA0\\x80"), std::string::npos);
  EXPECT_NE(text.find("\xC3\xA9t\xC3\xA9"), std::string::npos);
}

TEST(PropertyBagFile, RandomTextsSurviveARoundTrip) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 300; ++round) {
    PropertyBagData data;
    std::uniform_int_distribution<int> length(0, 40), byte(0, 255);
    for (const char* name : {"p0", "p1", "p2", "p3"}) {
      std::string value;
      for (int i = length(random); i > 0; --i) value += static_cast<char>(byte(random));
      data.set(name, Variant(value));
    }
    PropertyBagParse parse = parse_property_bag(serialize_property_bag(data));
    ASSERT_TRUE(parse.ok) << parse.error;
    expect_same(parse.data, data);
  }
}

TEST(PropertyBagFile, AcceptsBlankLinesAndCarriageReturnLineEnds) {
  PropertyBagParse parse =
      parse_property_bag("callora-properties 1\r\n\r\n\"Word\" integer 7\r\n\n\"B\" boolean false");
  ASSERT_TRUE(parse.ok) << parse.error;
  ASSERT_TRUE(parse.data.find("Word"));
  EXPECT_EQ(*parse.data.find("Word"), Variant(std::int32_t{7}));
  EXPECT_EQ(*parse.data.find("B"), Variant(false));
}

struct MalformedCase {
  const char* text;
  const char* error;
};

TEST(PropertyBagFile, RejectsMalformedFilesNamingLineAndFault) {
  const MalformedCase cases[] = {
      {"", "line 1: empty file"},
      {"something else\n", "line 1: not a property file"},
      {"callora-properties 1\n\"A\"integer 1", "line 2: expected a blank after the name"},
      {"callora-properties 1\n\"A\" integer", "line 2: expected a value after the type"},
      {"callora-properties 1\nA integer 1\n", "line 2: expected a double-quoted text"},
      {"callora-properties 1\n\"A integer 1\n", "line 2: unterminated text"},
      {"callora-properties 1\n\"\" integer 1\n", "line 2: empty property name"},
      {"callora-properties 1\n\"A\" number 1\n", "line 2: unknown type 'number'"},
      {"callora-properties 1\n\"A\" integer 1x\n", "line 2: expected a 32-bit decimal integer"},
      {"callora-properties 1\n\"A\" integer 2147483648\n",
       "line 2: expected a 32-bit decimal integer"},
      {"callora-properties 1\n\"A\" boolean yes\n", "line 2: expected true or false"},
      {"callora-properties 1\n\"A\" text \"x\\q\"\n", "line 2: unknown escape \\q"},
      {"callora-properties 1\n\"A\" text \"x\\x4\"\n", "line 2: \\x needs two hex digits"},
      {"callora-properties 1\n\"A\" text \"x\" extra\n", "line 2: unexpected text after"},
      {"callora-properties 1\n\"A\" text \"a\tb\"\n", "line 2: control byte inside a text"},
      {"callora-properties 1\n\"A\" text \"\xFF\"\n", "line 2: invalid UTF-8"},
      {"callora-properties 1\n\"A\" integer 1\n\n\"A\" integer 2\n",
       "line 4: property \"A\" appears twice"},
  };
  for (const MalformedCase& c : cases) {
    PropertyBagParse parse = parse_property_bag(c.text);
    EXPECT_FALSE(parse.ok) << c.text;
    EXPECT_EQ(parse.error.rfind(c.error, 0), 0u) << "got: " << parse.error;
    EXPECT_TRUE(parse.data.entries().empty());
  }
}

// Bounded fuzzing: mutated files never crash the parser (the sanitizers watch), and whatever it
// accepts serializes and parses back to the same properties.
TEST(PropertyBagFile, FuzzedFilesParseOrFailCleanly) {
  const std::string seed = serialize_property_bag(sample_data());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255), action(0, 3);
  for (int round = 0; round < 5000; ++round) {
    std::string text = seed;
    for (int edits = 1 + round % 4; edits > 0 && !text.empty(); --edits) {
      std::uniform_int_distribution<std::size_t> place(0, text.size() - 1);
      switch (action(random)) {
        case 0:
          text[place(random)] = static_cast<char>(byte(random));
          break;
        case 1:
          text.erase(place(random), 1);
          break;
        case 2:
          text.insert(place(random), 1, static_cast<char>(byte(random)));
          break;
        default:
          text.resize(place(random));
          break;
      }
    }
    PropertyBagParse parse = parse_property_bag(text);
    if (!parse.ok) {
      EXPECT_FALSE(parse.error.empty());
      continue;
    }
    PropertyBagParse again = parse_property_bag(serialize_property_bag(parse.data));
    ASSERT_TRUE(again.ok) << again.error;
    expect_same(again.data, parse.data);
  }
}

TEST(PropertyBagFile, FilesRoundTripAndReportUnreadableOnes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "com_property_bag_test.txt").string();
  std::string error;
  ASSERT_TRUE(write_property_bag_file(path, sample_data(), &error)) << error;
  PropertyBagData read;
  ASSERT_TRUE(read_property_bag_file(path, &read, &error)) << error;
  expect_same(read, sample_data());
  std::remove(path.c_str());

  EXPECT_FALSE(read_property_bag_file(path, &read, &error));
  EXPECT_EQ(error, "cannot read " + path);
  EXPECT_FALSE(write_property_bag_file("/nonexistent-dir/x.txt", sample_data(), &error));
}

// A fresh directory per test, removed with everything in it.
class PropertyFileTest : public ::testing::Test {
 protected:
  PropertyFileTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "com-files-XXXXXX").string();
    directory_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~PropertyFileTest() override { std::filesystem::remove_all(directory_); }

  std::string path(const std::string& name) const { return directory_ + "/" + name; }
  std::vector<std::string> names_in_directory() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  static std::string content_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
  }
  static mode_t mode_of(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
  }

  std::string directory_;
};

PropertyBagData large_data() {
  PropertyBagData data;
  for (int i = 0; i < 2000; ++i) data.set("p" + std::to_string(i), Variant("value of some length"));
  return data;
}

// Both ways a whole file goes into place: an unnamed file, and the named temporary a file system
// without unnamed files gets.
ReplaceOptions going_through(bool unnamed_temporary) {
  ReplaceOptions options;
  options.unnamed_temporary = unnamed_temporary;
  return options;
}
const ReplaceOptions kBothWays[] = {going_through(true), going_through(false)};

// Lets this process write files no larger than `bytes` for its lifetime; a write beyond fails
// (EFBIG) as on a full disk, instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = SIG_DFL;
};

TEST_F(PropertyFileTest, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
  const std::string target = path("control.txt");
  std::string error;
  ASSERT_TRUE(write_property_bag_file(target, sample_data(), &error)) << error;
  const std::string old_content = content_of(target);
  for (const ReplaceOptions& options : kBothWays) {
    {
      FileSizeLimit limit(old_content.size() + 100);  // the new content is far longer
      EXPECT_FALSE(replace_file(target, serialize_property_bag(large_data()), &error, options));
    }
    EXPECT_EQ(error, "cannot write " + target + ": File too large");
    EXPECT_EQ(content_of(target), old_content);
    EXPECT_EQ(names_in_directory(), std::vector<std::string>{"control.txt"})
        << "no temporary file is left behind (unnamed: " << options.unnamed_temporary << ")";
  }
  ASSERT_TRUE(write_property_bag_file(target, large_data(), &error)) << error;
  PropertyBagData read;
  ASSERT_TRUE(read_property_bag_file(target, &read, &error)) << error;
  expect_same(read, large_data());
}

TEST_F(PropertyFileTest, ASavedFileKeepsItsModeAndANewOneGetsTheUsualMode) {
  const std::string target = path("control.txt");
  std::string error;
  const mode_t mask = umask(022);
  ASSERT_TRUE(write_property_bag_file(target, sample_data(), &error)) << error;
  EXPECT_EQ(mode_of(target), 0644u) << "0666 less the umask";
  for (mode_t mode : {0600u, 0640u, 0604u}) {
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(write_property_bag_file(target, large_data(), &error)) << error;
    EXPECT_EQ(mode_of(target), mode);
  }
  umask(mask);
}

TEST_F(PropertyFileTest, SavingThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
  const std::string target = path("control.txt");
  const std::string link = path("link.txt");
  std::string error;
  ASSERT_TRUE(write_property_bag_file(target, sample_data(), &error)) << error;
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(write_property_bag_file(link, large_data(), &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(content_of(target), serialize_property_bag(large_data()));
}

TEST_F(PropertyFileTest, APipeOrADeviceIsWrittenInPlace) {
  std::string error;
  EXPECT_TRUE(write_property_bag_file("/dev/null", sample_data(), &error)) << error;

  const std::string pipe = path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A reader that is there when the save opens the pipe (the save never waits for one).
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(write_property_bag_file(pipe, sample_data(), &error)) << error;
  std::string received(serialize_property_bag(sample_data()).size() + 1, '\0');
  received.resize(std::max<ssize_t>(read(reader, received.data(), received.size()), 0));
  close(reader);
  EXPECT_EQ(received, serialize_property_bag(sample_data()));
  struct stat status {};
  ASSERT_EQ(lstat(pipe.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe is still a pipe";
}

TEST_F(PropertyFileTest, ASaveIntoADirectoryThatCannotTakeItFails) {
  std::string error;
  EXPECT_FALSE(write_property_bag_file(path("missing/x.txt"), sample_data(), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  EXPECT_FALSE(write_property_bag_file(directory_, sample_data(), &error)) << "a directory";
}

struct FileIdentity {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  ino_t inode = 0;
  nlink_t links = 0;
};

FileIdentity identity_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return {status.st_uid, status.st_gid, status.st_mode & 07777, status.st_ino, status.st_nlink};
}

constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 65533;
constexpr gid_t kSharedGroup = 65532;

// Runs `save` (which returns whether it did what it should) in a child process that runs as the
// user `uid` with the group `gid` and the further `groups`; true when it exited reporting success.
template <typename Save>
bool succeeds_as_user(uid_t uid, gid_t gid, std::vector<gid_t> groups, Save save) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(groups.size(), groups.data()) != 0 || setresgid(gid, gid, gid) != 0 ||
        setresuid(uid, uid, uid) != 0) {
      _exit(100);
    }
    _exit(save() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PropertyFileTest, RootSavingAUsersFileKeepsItsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string target = path("user.txt");
  // Root's new file is root's, in root's group: the owner and the group are each given back,
  // also when only one of them differs.
  const std::pair<uid_t, gid_t> owners[] = {
      {kNobody, kSharedGroup}, {0, kSharedGroup}, {kNobody, 0}};
  for (const ReplaceOptions& options : kBothWays) {
    for (const auto& [owner, group] : owners) {
      for (mode_t mode : {0600u, 0640u, 02660u}) {
        std::string error;
        ASSERT_TRUE(replace_file(target, "old\n", &error)) << error;
        ASSERT_EQ(chown(target.c_str(), owner, group), 0);
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        const FileIdentity before = identity_of(target);
        ASSERT_TRUE(replace_file(target, "new\n", &error, options)) << error;
        const FileIdentity after = identity_of(target);
        EXPECT_EQ(after.owner, owner);
        EXPECT_EQ(after.group, group) << "owner " << owner;
        EXPECT_EQ(after.mode, mode) << std::oct << mode;
        EXPECT_NE(after.inode, before.inode) << "replaced whole, not rewritten";
        EXPECT_EQ(content_of(target), "new\n");
        EXPECT_EQ(names_in_directory(), std::vector<std::string>{"user.txt"});
      }
    }
  }
}

TEST_F(PropertyFileTest, AGroupMemberSavingAGroupWritableFileLeavesItItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users of one group";
  // The directory lets the group member create files too, so the save would replace the file
  // whole if it did not look at the owner.
  ASSERT_EQ(chmod(directory_.c_str(), 0777), 0);
  const std::string target = path("shared.txt");
  std::string error;
  ASSERT_TRUE(replace_file(target, "written by its owner\n", &error)) << error;
  ASSERT_EQ(chown(target.c_str(), kNobody, kSharedGroup), 0);
  ASSERT_EQ(chmod(target.c_str(), 0664), 0);
  const FileIdentity before = identity_of(target);
  const std::string saved = serialize_property_bag(large_data());
  EXPECT_TRUE(succeeds_as_user(kOtherUser, kOtherUser, {kSharedGroup}, [&] {
    std::string message;
    bool ok = write_property_bag_file(target, large_data(), &message);
    if (!ok) std::fprintf(stderr, "%s\n", message.c_str());
    return ok;
  }));
  const FileIdentity after = identity_of(target);
  EXPECT_EQ(after.owner, kNobody);
  EXPECT_EQ(after.group, kSharedGroup);
  EXPECT_EQ(after.mode, 0664u);
  EXPECT_EQ(after.inode, before.inode) << "rewritten in place";
  EXPECT_EQ(content_of(target), saved);
  EXPECT_EQ(names_in_directory(), std::vector<std::string>{"shared.txt"});

  // Shorter content than before: the rest of the old file is cut off.
  EXPECT_TRUE(succeeds_as_user(kOtherUser, kOtherUser, {kSharedGroup}, [&] {
    return write_property_bag_file(target, sample_data(), nullptr);
  }));
  EXPECT_EQ(content_of(target), serialize_property_bag(sample_data()));
  EXPECT_EQ(identity_of(target).owner, kNobody);
}

TEST_F(PropertyFileTest, EveryHardLinkSeesTheNewContent) {
  const std::string target = path("control.txt");
  const std::string other = path("other-name.txt");
  std::string error;
  ASSERT_TRUE(write_property_bag_file(target, sample_data(), &error)) << error;
  ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  for (const auto& [saved, data] : {std::pair{target, large_data()}, {other, sample_data()}}) {
    ASSERT_TRUE(write_property_bag_file(saved, data, &error)) << error;
    EXPECT_EQ(content_of(target), serialize_property_bag(data)) << "saved as " << saved;
    EXPECT_EQ(content_of(other), serialize_property_bag(data)) << "saved as " << saved;
    EXPECT_EQ(identity_of(target).inode, identity_of(other).inode);
    EXPECT_EQ(identity_of(target).links, 2u);
  }
  EXPECT_EQ(names_in_directory().size(), 2u) << "no temporary file is left behind";
}

TEST_F(PropertyFileTest, ANameOfTheLongestLengthIsSavedAndALongerOneIsRefused) {
  for (const ReplaceOptions& options : kBothWays) {
    const std::string longest(255, 'n');
    std::string error;
    ASSERT_TRUE(replace_file(path(longest), "first\n", &error, options)) << error;
    ASSERT_TRUE(replace_file(path(longest), "second\n", &error, options)) << error;
    EXPECT_EQ(content_of(path(longest)), "second\n");
    EXPECT_EQ(names_in_directory(), std::vector<std::string>{longest});
    ASSERT_EQ(unlink(path(longest).c_str()), 0);

    const std::string too_long(256, 'n');
    EXPECT_FALSE(replace_file(path(too_long), "x\n", &error, options));
    EXPECT_EQ(error, "cannot write " + path(too_long) + ": File name too long");
    EXPECT_TRUE(names_in_directory().empty());
  }
}

TEST_F(PropertyFileTest, ADanglingLinkGetsItsTargetCreated) {
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  // A relative link is read against the link's own directory; a chain is followed to its end.
  ASSERT_EQ(symlink("sub/made.txt", path("link.txt").c_str()), 0);
  ASSERT_EQ(symlink("link.txt", path("link-to-link.txt").c_str()), 0);
  std::string error;
  ASSERT_TRUE(write_property_bag_file(path("link-to-link.txt"), sample_data(), &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
  EXPECT_TRUE(std::filesystem::is_symlink(path("link-to-link.txt")));
  EXPECT_EQ(content_of(path("sub/made.txt")), serialize_property_bag(sample_data()));
  ASSERT_TRUE(write_property_bag_file(path("link.txt"), large_data(), &error)) << error;
  EXPECT_EQ(content_of(path("sub/made.txt")), serialize_property_bag(large_data()));
  EXPECT_EQ(std::filesystem::directory_iterator(path("sub"))->path().filename(), "made.txt");
}

TEST_F(PropertyFileTest, AnErrorNamesTheFileThatFailedAndTheLinkItWasReachedThrough) {
  std::ofstream(path("plain.txt")) << "a file, not a directory";
  ASSERT_EQ(symlink(path("plain.txt/inside.txt").c_str(), path("into-a-file").c_str()), 0);
  ASSERT_EQ(symlink("loop-b", path("loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", path("loop-b").c_str()), 0);
  struct Case {
    std::string saved;
    std::string expected;
  } cases[] = {
      {path("into-a-file"), "cannot write " + path("plain.txt/inside.txt") +
                                " (the target of the link " + path("into-a-file") +
                                "): Not a directory"},
      {path("missing/x.txt"),
       "cannot write " + path("missing/x.txt") + ": No such file or directory"},
      {path("loop-a"), "cannot write " + path("loop-a") + ": Too many levels of symbolic links"},
      {directory_, "cannot write " + directory_ + ": Is a directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(write_property_bag_file(c.saved, sample_data(), &error)) << c.saved;
    EXPECT_EQ(error, c.expected);
  }
}

// A directory the saver may not write: as root the save runs as another user, else the
// directory's write bit is taken away.
TEST_F(PropertyFileTest, ThroughALinkIntoADirectoryTheSaverMayNotWriteTheTargetIsNamed) {
  const bool as_root = geteuid() == 0;
  const std::string closed = path("closed");
  ASSERT_EQ(mkdir(closed.c_str(), 0755), 0);
  ASSERT_EQ(chmod(directory_.c_str(), 0755), 0);
  ASSERT_EQ(symlink((closed + "/new.txt").c_str(), path("to-new").c_str()), 0);
  ASSERT_EQ(symlink((closed + "/writable.txt").c_str(), path("to-writable").c_str()), 0);
  std::string error;
  ASSERT_TRUE(write_property_bag_file(closed + "/writable.txt", sample_data(), &error)) << error;
  ASSERT_EQ(chmod((closed + "/writable.txt").c_str(), 0666), 0);
  if (!as_root) {
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
  }
  auto save = [&] {
    std::string message;
    // A new file cannot be made there: the error names it, not the link.
    bool refused = !write_property_bag_file(path("to-new"), sample_data(), &message) &&
                   message == "cannot write " + closed + "/new.txt (the target of the link " +
                                  path("to-new") + "): Permission denied";
    if (!refused) std::fprintf(stderr, "%s\n", message.c_str());
    // A file there that the saver may write is rewritten in place.
    bool written = write_property_bag_file(path("to-writable"), large_data(), &message);
    if (!written) std::fprintf(stderr, "%s\n", message.c_str());
    return refused && written;
  };
  EXPECT_TRUE(as_root ? succeeds_as_user(kNobody, kNobody, {}, save) : save());
  chmod(closed.c_str(), 0755);
  EXPECT_EQ(content_of(closed + "/writable.txt"), serialize_property_bag(large_data()));
  EXPECT_EQ(std::filesystem::directory_iterator(closed)->path().filename(), "writable.txt");
}

// A link that another user planted in a shared directory such as /tmp, where a save is expected,
// is not followed: the kernel's rule for such directories, kept whatever its setting.
TEST_F(PropertyFileTest, ALinkInASharedStickyDirectoryIsFollowedOnlyForItsOwnerOrTheDirectorys) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  // directory_ plays /tmp: owned by root, sticky and world-writable. Beside it, a root-only
  // directory with root's file, and a directory that every saver may write.
  ASSERT_EQ(chmod(directory_.c_str(), 01777), 0);
  const std::string closed = path("root-only");
  const std::string open = path("open");
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  std::ofstream(closed + "/secret.txt") << "root's\n";
  std::ofstream(open + "/shared.txt") << "before\n";
  ASSERT_EQ(chmod((open + "/shared.txt").c_str(), 0666), 0);
  auto plant = [&](const std::string& name, const std::string& to, uid_t owner) {
    ASSERT_EQ(symlink(to.c_str(), path(name).c_str()), 0);
    ASSERT_EQ(lchown(path(name).c_str(), owner, owner), 0);
  };
  plant("to-secret", closed + "/secret.txt", kNobody);
  plant("dangling", closed + "/made.txt", kNobody);
  plant("roots-link", path("to-secret"), 0);  // a chain: the second link is another user's
  plant("nobodys-link", open + "/shared.txt", kNobody);
  plant("directory-owners-link", open + "/shared.txt", 0);

  const std::string why =
      ": Permission denied (a link in a sticky, world-writable directory is followed only when "
      "it belongs to the saver or to the directory's owner)";
  struct Case {
    std::string label;
    uid_t saver;
    std::string saved;
    std::string error;  // empty when the save goes through
  } cases[] = {
      {"root through another user's link", 0, path("to-secret"),
       "cannot write " + path("to-secret") + why},
      {"root through another user's dangling link", 0, path("dangling"),
       "cannot write " + path("dangling") + why},
      {"root through its own link to another user's", 0, path("roots-link"),
       "cannot write " + path("to-secret") + " (the target of the link " + path("roots-link") +
           ")" + why},
      {"a third user through another user's link", kOtherUser, path("nobodys-link"),
       "cannot write " + path("nobodys-link") + why},
      {"the link's owner", kNobody, path("nobodys-link"), ""},
      {"anyone through the directory owner's link", kOtherUser, path("directory-owners-link"), ""},
  };
  for (const Case& c : cases) {
    auto save = [&] {
      std::string message;
      const bool written = replace_file(c.saved, "saved by " + c.label + "\n", &message);
      if (c.error.empty() != written || (!written && message != c.error)) {
        std::fprintf(stderr, "%s: %s\n", c.label.c_str(), message.c_str());
        return false;
      }
      return true;
    };
    EXPECT_TRUE(c.saver == 0 ? save() : succeeds_as_user(c.saver, c.saver, {}, save)) << c.label;
    if (c.error.empty()) {
      EXPECT_EQ(content_of(open + "/shared.txt"), "saved by " + c.label + "\n");
    }
  }
  EXPECT_EQ(content_of(closed + "/secret.txt"), "root's\n");
  EXPECT_EQ(std::filesystem::directory_iterator(closed)->path().filename(), "secret.txt")
      << "nothing was made in the root-only directory";
  for (const char* name : {"to-secret", "dangling", "roots-link", "nobodys-link"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(path(name))) << name;
  }

  // Outside a sticky directory another user's link is followed, as the kernel follows it.
  ASSERT_EQ(chmod(directory_.c_str(), 0777), 0);
  std::string error;
  EXPECT_TRUE(replace_file(path("nobodys-link"), "not sticky\n", &error)) << error;
  EXPECT_EQ(content_of(open + "/shared.txt"), "not sticky\n");
}

// Runs `act` in a child process as `uid` (with its own group and no other) while this process
// goes on; the child is ended by `stop_child`.
template <typename Act>
pid_t start_as_user(uid_t uid, Act act) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 ||
        setresuid(uid, uid, uid) != 0) {
      _exit(100);
    }
    act();
    _exit(0);
  }
  return child;
}

void stop_child(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

// A shared directory such as /tmp (root's, sticky, world-writable) where a neighbour (another
// user) plants things where a saver's file is expected, and beside it a directory of the saver's
// alone, holding the saver's secret. The saver is root, or a user of no privilege.
class SharedDirectoryTest : public PropertyFileTest {
 protected:
  void prepare_for(uid_t saver) {
    ASSERT_EQ(chmod(directory_.c_str(), 0755), 0);
    shared_ = path("shared-" + std::to_string(saver));
    own_ = path("own-" + std::to_string(saver));
    ASSERT_EQ(mkdir(shared_.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared_.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(own_.c_str(), 0700), 0);
    std::ofstream(own_ + "/secret.txt") << "the saver's\n";
    ASSERT_EQ(chmod((own_ + "/secret.txt").c_str(), 0600), 0);
    ASSERT_EQ(chown((own_ + "/secret.txt").c_str(), saver, saver), 0);
    ASSERT_EQ(chown(own_.c_str(), saver, saver), 0);
  }
  // Runs `plant` as the neighbour, in the shared directory.
  template <typename Plant>
  void as_neighbour(Plant plant) {
    ASSERT_TRUE(succeeds_as_user(kNobody, kNobody, {}, [&] { return plant() == 0; }));
  }
  // Saves `content` to `saved` as `saver`; true when the result is `expected_error`, or a success
  // when that is empty.
  bool save_answers(uid_t saver, const std::string& saved, const std::string& expected_error,
                    const ReplaceOptions& options = {}) {
    auto save = [&] {
      std::string message;
      const bool written = replace_file(saved, "saved\n", &message, options);
      if (expected_error.empty() != written || (!written && message != expected_error)) {
        std::fprintf(stderr, "%s: %s\n", saved.c_str(), written ? "written" : message.c_str());
        return false;
      }
      return true;
    };
    return saver == 0 ? save() : succeeds_as_user(saver, saver, {}, save);
  }
  std::string in_shared(const std::string& name) const { return shared_ + "/" + name; }

  std::string shared_;
  std::string own_;
};

constexpr std::string_view kLinkRule =
    "a link in a sticky, world-writable directory is followed only when it belongs to the saver "
    "or to the directory's owner";
constexpr std::string_view kFileRule =
    "a file or a pipe in a sticky, world-writable directory is written only when it belongs to the "
    "saver or to the directory's owner";

std::string refused(const std::string& file, std::string_view rule) {
  return "cannot write " + file + ": Permission denied (" + std::string(rule) + ")";
}

// What a neighbour plants in the shared directory is refused, for root and for a user without
// privilege alike, whichever part of the path it is; nothing is written and nothing waits. The
// saver's own link there is followed, and the saver's own pipe that nobody reads fails at once.
TEST_F(SharedDirectoryTest, WhatANeighbourPlantsIsRefusedWhereverItIsInThePath) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as the neighbour and the savers";
  for (uid_t saver : {uid_t{0}, kOtherUser}) {
    SCOPED_TRACE("saver " + std::to_string(saver));
    prepare_for(saver);
    const std::string secret = own_ + "/secret.txt";
    as_neighbour([&] {
      return symlink(own_.c_str(), in_shared("dir").c_str()) |
             symlink(secret.c_str(), in_shared("link.props").c_str()) |
             mkfifo(in_shared("unread.fifo").c_str(), 0666) |
             mkfifo(in_shared("read.fifo").c_str(), 0666) |
             system(("umask 022; echo neighbour > '" + in_shared("neighbour.props") + "'; " +
                     "echo neighbour > '" + in_shared("two-names.props") + "'; ln '" +
                     in_shared("two-names.props") + "' '" + in_shared("second-name") + "'")
                        .c_str());
    });
    ASSERT_TRUE(succeeds_as_user(saver, saver, {}, [&] {
      return symlink(own_.c_str(), in_shared("mine").c_str()) == 0 &&
             mkfifo(in_shared("own.fifo").c_str(), 0600) == 0;
    }));
    // The neighbour's pipe has a reader that would take whatever is written.
    const int reader = open(in_shared("read.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
      std::string saved;
      std::string error;  // empty when the save goes through
    } cases[] = {
        {in_shared("dir/d.props"),
         refused(in_shared("dir/d.props"), std::string(kLinkRule) + ": " + in_shared("dir"))},
        {in_shared("link.props"), refused(in_shared("link.props"), kLinkRule)},
        {in_shared("unread.fifo"), refused(in_shared("unread.fifo"), kFileRule)},
        {in_shared("read.fifo"), refused(in_shared("read.fifo"), kFileRule)},
        {in_shared("neighbour.props"), refused(in_shared("neighbour.props"), kFileRule)},
        {in_shared("two-names.props"), refused(in_shared("two-names.props"), kFileRule)},
        {in_shared("own.fifo"), "cannot write " + in_shared("own.fifo") +
                                    ": No such device or address (nobody reads the pipe)"},
        {in_shared("mine/mine.props"), ""},
    };
    for (const Case& c : cases) EXPECT_TRUE(save_answers(saver, c.saved, c.error)) << c.saved;

    char received[16];
    EXPECT_LE(read(reader, received, sizeof received), 0) << "nothing reached the pipe's reader";
    close(reader);
    EXPECT_EQ(content_of(secret), "the saver's\n");
    EXPECT_EQ(content_of(in_shared("neighbour.props")), "neighbour\n");
    EXPECT_EQ(content_of(in_shared("second-name")), "neighbour\n");
    EXPECT_EQ(content_of(own_ + "/mine.props"), "saved\n") << "the saver's own link is followed";
    EXPECT_FALSE(std::filesystem::exists(own_ + "/d.props"));
  }
}

// The neighbour swaps a file of its own (with a second name, so that a save would rewrite it in
// place) with its link to the saver's secret, as fast as it can, while the saver saves to that
// name again and again: whatever the moment, the save writes neither.
TEST_F(SharedDirectoryTest, ANameSwappedDuringTheSaveWritesNeitherFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as the neighbour and the savers";
  for (uid_t saver : {uid_t{0}, kOtherUser}) {
    SCOPED_TRACE("saver " + std::to_string(saver));
    prepare_for(saver);
    const std::string secret = own_ + "/secret.txt";
    as_neighbour([&] {
      return symlink(secret.c_str(), in_shared("swapped-in").c_str()) |
             system(("umask 022; echo neighbour > '" + in_shared("saved.props") + "'; ln '" +
                     in_shared("saved.props") + "' '" + in_shared("second-name") + "'")
                        .c_str());
    });
    const pid_t swapper = start_as_user(kNobody, [&] {
      for (;;) {
        renameat2(AT_FDCWD, in_shared("saved.props").c_str(), AT_FDCWD,
                  in_shared("swapped-in").c_str(), RENAME_EXCHANGE);
      }
    });
    int written = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
      auto save = [&] { return replace_file(in_shared("saved.props"), "saved\n", nullptr); };
      if (saver == 0 ? save() : succeeds_as_user(saver, saver, {}, save)) ++written;
    }
    stop_child(swapper);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(content_of(secret), "the saver's\n");
    EXPECT_EQ(content_of(in_shared("second-name")), "neighbour\n");
  }
}

// The saver's effective ids decide what it may write, as they decide what it may open: a
// set-user-id program is refused the file its effective user may not write, whatever its real
// user may do, and may write what its effective user may.
TEST_F(PropertyFileTest, WhatASaverMayWriteFollowsItsEffectiveIds) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run with differing real and effective ids";
  ASSERT_EQ(chmod(directory_.c_str(), 0777), 0);  // the directory would take a new file
  const std::string target = path("read-only.props");
  struct Case {
    uid_t real;
    uid_t effective;
    bool written;
  } cases[] = {{0, kNobody, false}, {kNobody, 0, true}};
  for (const Case& c : cases) {
    std::ofstream(target, std::ios::trunc) << "kept\n";
    ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    const pid_t child = fork();
    if (child == 0) {
      if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(c.real, c.effective, 0) != 0) {
        _exit(100);
      }
      std::string message;
      const bool written = replace_file(target, "overwritten\n", &message);
      if (!written && message != "cannot write " + target + ": Permission denied") {
        std::fprintf(stderr, "%s\n", message.c_str());
      }
      _exit(written ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.written ? 0 : 1) << "real " << c.real;
    EXPECT_EQ(content_of(target), c.written ? "overwritten\n" : "kept\n") << "real " << c.real;
  }
}

// A pipe is written without waiting on its reader: nobody reading ends the save at once, a
// reader that stops reading ends it once it has taken nothing for the stalled-write wait.
TEST_F(PropertyFileTest, APipeNeverHoldsTheSave) {
  const std::string pipe = path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(replace_file(pipe, "nobody reads\n", &error));
  EXPECT_EQ(error, "cannot write " + pipe + ": No such device or address (nobody reads the pipe)");

  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ReplaceOptions options;
  options.stalled_write_wait = std::chrono::milliseconds(50);
  const std::string more_than_a_pipe_holds(std::size_t{4} << 20, 'x');
  EXPECT_FALSE(replace_file(pipe, more_than_a_pipe_holds, &error, options));
  EXPECT_EQ(error, "cannot write " + pipe + ": Connection timed out");
  close(reader);
}

// As open() for writing answers: root may write a read-only file, its owner may not; the number
// of names the file has makes no difference.
TEST_F(PropertyFileTest, AFileTheSaverMayNotWriteIsRefusedHoweverManyNamesItHas) {
  const bool as_root = geteuid() == 0;
  const uid_t owner = as_root ? kNobody : geteuid();
  ASSERT_EQ(chmod(directory_.c_str(), 0777), 0);  // the directory would take a new file
  const std::string target = path("read-only.txt");
  const std::string other = path("other-name.txt");
  for (const ReplaceOptions& options : kBothWays) {
    for (bool second_name : {false, true}) {
      std::ofstream(target, std::ios::trunc) << "kept\n";
      if (as_root) {
        ASSERT_EQ(chown(target.c_str(), owner, owner), 0);
      }
      ASSERT_EQ(chmod(target.c_str(), 0444), 0);
      if (second_name) {
        ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
      }
      const FileIdentity before = identity_of(target);
      auto refused = [&] {
        std::string message;
        if (replace_file(target, "overwritten\n", &message, options)) return false;
        if (message != "cannot write " + target + ": Permission denied") {
          std::fprintf(stderr, "%s\n", message.c_str());
          return false;
        }
        return true;
      };
      EXPECT_TRUE(as_root ? succeeds_as_user(owner, owner, {}, refused) : refused())
          << "second name: " << second_name;
      EXPECT_EQ(content_of(target), "kept\n");
      EXPECT_EQ(identity_of(target).inode, before.inode);
      EXPECT_EQ(names_in_directory().size(), second_name ? 2u : 1u) << "no temporary file";

      if (as_root) {  // root writes it, and it stays the owner's read-only file
        std::string error;
        ASSERT_TRUE(replace_file(target, "root's save\n", &error, options)) << error;
        EXPECT_EQ(content_of(target), "root's save\n");
        const FileIdentity after = identity_of(target);
        EXPECT_EQ(after.owner, owner);
        EXPECT_EQ(after.mode, 0444u);
        if (second_name) {
          EXPECT_EQ(content_of(other), "root's save\n");
        }
      }
      std::filesystem::remove(target);
      std::filesystem::remove(other);
    }
  }
}

// A sync of the new content that fails ends the save before the new file takes the target's
// place; the sync comes after the whole content is written and before the rename.
TEST_F(PropertyFileTest, TheNewContentIsSyncedBeforeItTakesThePlaceAndAFailedSyncEndsTheSave) {
  const std::string target = path("control.txt");
  const std::string other = path("other-name.txt");
  const std::string new_content = serialize_property_bag(large_data());
  for (const ReplaceOptions& way : kBothWays) {
    for (bool second_name : {false, true}) {  // replaced whole, or rewritten in place
      const std::string label = std::string(way.unnamed_temporary ? "unnamed" : "named") +
                                (second_name ? ", two names" : "");
      std::string error;
      ASSERT_TRUE(replace_file(target, "old\n", &error)) << error;
      if (second_name) {
        ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
      }
      ReplaceOptions options = way;
      int syncs = 0;
      options.sync = [&](int file) {
        ++syncs;
        struct stat status {};
        EXPECT_EQ(fstat(file, &status), 0);
        EXPECT_EQ(static_cast<std::size_t>(status.st_size), new_content.size())
            << label << ": synced once written";
        if (!second_name) {
          EXPECT_EQ(content_of(target), "old\n") << label << ": not yet renamed";
        }
        return fsync(file);
      };
      ASSERT_TRUE(replace_file(target, new_content, &error, options)) << label << ": " << error;
      EXPECT_EQ(syncs, 1) << label;
      EXPECT_EQ(content_of(target), new_content) << label;

      // The same save meeting a failing sync.
      ASSERT_TRUE(replace_file(target, "old\n", &error)) << error;
      options.sync = [&](int) {
        ++syncs;
        errno = EIO;
        return -1;
      };
      EXPECT_FALSE(replace_file(target, new_content, &error, options)) << label;
      EXPECT_EQ(syncs, 2) << label;
      EXPECT_EQ(error, "cannot write " + target + ": Input/output error") << label;
      if (!second_name) {
        EXPECT_TRUE(content_of(target) == "old\n") << label << ": the old file stays";
      }
      EXPECT_EQ(names_in_directory().size(), second_name ? 2u : 1u)
          << label << ": no temporary file is left behind";
      std::filesystem::remove(target);
      std::filesystem::remove(other);
    }
  }
}

// Saves alternate between two contents of a megabyte until the process is killed, at a
// different moment each round; after each kill the target is whole in one of its two contents.
// Beside it there is nothing, unless the kill fell between the new file's link under a temporary
// name and its rename over the target (two system calls in a row, more often hit on a busy
// machine): then that name holds a whole copy too, never a torn one.
TEST_F(PropertyFileTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileAndNoTornOne) {
  PropertyBagData first;
  PropertyBagData second;
  for (int i = 0; i < 8000; ++i) {
    first.set("p" + std::to_string(i), Variant(std::string(120, 'a')));
    second.set("p" + std::to_string(i), Variant(std::string(120, 'b')));
  }
  const std::string target = path("big.txt");
  const std::string first_text = serialize_property_bag(first);
  const std::string second_text = serialize_property_bag(second);
  std::string error;
  ASSERT_TRUE(write_property_bag_file(target, first, &error)) << error;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(write_property_bag_file(target, second, &error)) << error;
  const auto one_save = std::chrono::steady_clock::now() - start;

  std::mt19937 random(20261215);
  const auto longest_wait = std::chrono::duration_cast<std::chrono::microseconds>(one_save * 2);
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      for (;;) {
        write_property_bag_file(target, first, nullptr);
        write_property_bag_file(target, second, nullptr);
      }
    }
    std::uniform_int_distribution<long> wait(0, longest_wait.count());
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::vector<std::string> names = names_in_directory();
    std::sort(names.begin(), names.end());  // a temporary name starts with a dot
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(names.back(), "big.txt") << "round " << round;
    ASSERT_LE(names.size(), 2u) << "round " << round;
    for (const std::string& name : names) {
      const std::string content = content_of(path(name));
      ASSERT_TRUE(content == first_text || content == second_text)
          << "round " << round << ": " << name << " torn at " << content.size() << " bytes";
    }
    if (names.size() == 2) {
      EXPECT_TRUE(names.front().starts_with(".callora-")) << names.front();
      std::filesystem::remove(path(names.front()));
    }
  }
}

// A shared directory is sticky and writable by others: by everyone (1777, as /tmp), or by the
// members of its group (1775). Another user's directory met there (root's and the directory
// owner's aside) is refused as that user's link is, wherever it is in the path; in a group-shared
// directory a member's link, file and pipe are refused as in a world-shared one. A save and a
// load alike, for root and for a user of no privilege.
TEST_F(SharedDirectoryTest, ANeighboursDirectoryAndWhatAGroupMemberPlantsAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as the neighbour and the savers";
  struct Sharing {
    mode_t mode;
    std::string_view kind;
  };
  for (const Sharing sharing : {Sharing{01777, "world"}, Sharing{01775, "group"}}) {
    for (uid_t saver : {uid_t{0}, kOtherUser}) {
      SCOPED_TRACE(std::string(sharing.kind) + "-shared, saver " + std::to_string(saver));
      prepare_for(saver);
      ASSERT_EQ(chown(shared_.c_str(), 0, kSharedGroup), 0);
      ASSERT_EQ(chmod(shared_.c_str(), sharing.mode), 0);
      const std::string secret = own_ + "/secret.txt";
      const std::string in = " in a sticky, " + std::string(sharing.kind) + "-writable directory";
      auto directory_rule = [&](std::string_view who) {
        return "a directory" + in + " is entered only when it belongs to the " + std::string(who) +
               ", to root or to the directory's owner: " + in_shared("app");
      };
      auto link_rule = [&](std::string_view who) {
        return "a link" + in + " is followed only when it belongs to the " + std::string(who) +
               " or to the directory's owner";
      };
      auto file_rule = [&](std::string_view verb, std::string_view who) {
        return "a file or a pipe" + in + " is " + std::string(verb) +
               " only when it belongs to the " + std::string(who) + " or to the directory's owner";
      };
      ASSERT_TRUE(succeeds_as_user(kNobody, kNobody, {kSharedGroup}, [&] {
        return (mkdir(in_shared("app").c_str(), 0755) |
                symlink(secret.c_str(), in_shared("app/settings.props").c_str()) |
                mkdir(in_shared("app/sub").c_str(), 0755) |
                symlink(secret.c_str(), in_shared("link.props").c_str()) |
                mkfifo(in_shared("read.fifo").c_str(), 0666) |
                system(("umask 022; echo neighbour > '" + in_shared("neighbour.props") + "'")
                           .c_str())) == 0;
      }));
      ASSERT_TRUE(succeeds_as_user(saver, saver, {kSharedGroup},
                                   [&] { return mkdir(in_shared("mine").c_str(), 0755) == 0; }));
      const int reader = open(in_shared("read.fifo").c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);

      struct Case {
        std::string file;
        std::string save_why;  // empty when the save goes through
        std::string load_why;
      } cases[] = {
          {in_shared("app/settings.props"), directory_rule("saver"), directory_rule("reader")},
          {in_shared("app/sub/new.props"), directory_rule("saver"), directory_rule("reader")},
          {in_shared("link.props"), link_rule("saver"), link_rule("reader")},
          {in_shared("read.fifo"), file_rule("written", "saver"), file_rule("read", "reader")},
          {in_shared("neighbour.props"), file_rule("written", "saver"),
           file_rule("read", "reader")},
          {in_shared("mine/mine.props"), "", ""},
      };
      for (const Case& c : cases) {
        auto save = [&] {
          std::string message;
          const bool written = replace_file(c.file, "saved\n", &message);
          if (c.save_why.empty() != written ||
              (!written && message != refused(c.file, c.save_why))) {
            std::fprintf(stderr, "%s: %s\n", c.file.c_str(), written ? "written" : message.c_str());
            return false;
          }
          return true;
        };
        EXPECT_TRUE(saver == 0 ? save() : succeeds_as_user(saver, saver, {kSharedGroup}, save))
            << c.file;
        if (c.load_why.empty()) continue;
        auto load = [&] {
          PropertyBagData data;
          std::string message;
          if (read_property_bag_file(c.file, &data, &message, std::chrono::milliseconds(50)) ||
              message != "cannot read " + c.file + ": Permission denied (" + c.load_why + ")") {
            std::fprintf(stderr, "%s: %s\n", c.file.c_str(), message.c_str());
            return false;
          }
          return true;
        };
        EXPECT_TRUE(saver == 0 ? load() : succeeds_as_user(saver, saver, {kSharedGroup}, load))
            << c.file;
      }
      char received[16];
      EXPECT_LE(read(reader, received, sizeof received), 0) << "nothing reached the pipe's reader";
      close(reader);
      EXPECT_EQ(content_of(secret), "the saver's\n");
      EXPECT_EQ(content_of(in_shared("neighbour.props")), "neighbour\n");
      EXPECT_FALSE(std::filesystem::exists(in_shared("app/sub/new.props")));
      EXPECT_EQ(content_of(in_shared("mine/mine.props")), "saved\n");
      std::filesystem::remove_all(shared_);
      std::filesystem::remove_all(own_);
    }
  }
}

// A file of two names in a shared directory, the second one elsewhere (as a neighbour may leave
// where the kernel lets anyone link any file, fs.protected_hardlinks=0), is replaced by name:
// the other name keeps its file and content. Outside a shared directory every name sees the new
// content, as before. One whose owner the saver cannot give a new file is refused.
TEST_F(SharedDirectoryTest, AFileOfTwoNamesInASharedDirectoryIsReplacedByName) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make links to other users' files";
  for (uid_t saver : {uid_t{0}, kOtherUser}) {
    SCOPED_TRACE("saver " + std::to_string(saver));
    prepare_for(saver);
    const std::string elsewhere = own_ + "/settings.props";
    std::ofstream(elsewhere) << "the other name's\n";
    ASSERT_EQ(chown(elsewhere.c_str(), saver, saver), 0);
    ASSERT_EQ(chmod(elsewhere.c_str(), 0644), 0);
    ASSERT_EQ(link(elsewhere.c_str(), in_shared("linked.props").c_str()), 0);
    EXPECT_TRUE(save_answers(saver, in_shared("linked.props"), ""));
    EXPECT_EQ(content_of(in_shared("linked.props")), "saved\n");
    EXPECT_EQ(content_of(elsewhere), "the other name's\n");
    const FileIdentity saved = identity_of(in_shared("linked.props"));
    EXPECT_EQ(saved.owner, saver);
    EXPECT_EQ(saved.mode, 0644u);
    EXPECT_EQ(saved.links, 1u);
    EXPECT_EQ(identity_of(elsewhere).links, 1u);
  }
  // Root's file of two names, writable by all: a user cannot make a new file of root's.
  std::ofstream(in_shared("roots.props")) << "root's\n";
  ASSERT_EQ(chmod(in_shared("roots.props").c_str(), 0666), 0);
  ASSERT_EQ(link(in_shared("roots.props").c_str(), path("roots-other-name").c_str()), 0);
  EXPECT_TRUE(save_answers(kOtherUser, in_shared("roots.props"),
                           "cannot write " + in_shared("roots.props") +
                               ": Operation not permitted (a file of more than one name in a "
                               "sticky, world-writable directory is replaced only by name, by a "
                               "new file of its owner and group)"));
  EXPECT_EQ(content_of(path("roots-other-name")), "root's\n");
}

// Shows a file's access control list as `getfacl` does, without the header.
std::string access_list_of(const std::string& path) {
  const std::string command = "getfacl --omit-header --absolute-names '" + path + "' 2>&1";
  std::string shown;
  if (FILE* output = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, output)) shown += buffer;
    pclose(output);
  }
  return shown;
}

std::string attribute_of(const std::string& path, const char* name) {
  char value[64];
  const ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
  return length < 0 ? "" : std::string(value, static_cast<std::size_t>(length));
}

// A whole replace keeps the file's access control list and extended attributes: a file of mode
// 0640 that lets one more user read and write stays so, and does not become 0660 (its group
// writing it, that user not). A new file does not take a list its directory hands down that
// the old one did not have. Where the attributes cannot be copied, the file is rewritten in
// place; in a shared directory, where it is not, the new file grants no more than the old one.
TEST_F(SharedDirectoryTest, AReplacedFileKeepsItsAccessListAndAttributes) {
  const std::string target = path("with-list.props");
  auto make_target = [&] {
    std::filesystem::remove(target);
    std::ofstream(target) << "before\n";
    return chmod(target.c_str(), 0640) == 0 &&
           system(("setfacl -m u:65533:rw '" + target + "'").c_str()) == 0 &&
           setxattr(target.c_str(), "user.note", "kept", 4, 0) == 0;
  };
  ASSERT_TRUE(make_target());
  const std::string list = access_list_of(target);
  ASSERT_NE(list.find("user:65533:rw-"), std::string::npos) << list;
  for (const ReplaceOptions& options : kBothWays) {
    std::string error;
    ASSERT_TRUE(replace_file(target, "after\n", &error, options)) << error;
    EXPECT_EQ(content_of(target), "after\n");
    EXPECT_EQ(access_list_of(target), list);
    EXPECT_EQ(mode_of(target), 0660u) << "the list's mask shows as the group bits";
    EXPECT_EQ(attribute_of(target, "user.note"), "kept");
  }
  EXPECT_EQ(names_in_directory(), std::vector<std::string>{"with-list.props"});

  // The directory hands down a list to new files; the old file had none.
  ASSERT_EQ(system(("setfacl -d -m u:65533:rw '" + directory_ + "'").c_str()), 0);
  const std::string plain = path("plain.props");
  std::ofstream(plain) << "before\n";
  ASSERT_EQ(system(("setfacl -b '" + plain + "'").c_str()), 0);
  ASSERT_EQ(chmod(plain.c_str(), 0600), 0);
  std::string error;
  ASSERT_TRUE(replace_file(plain, "after\n", &error)) << error;
  EXPECT_EQ(access_list_of(plain), "user::rw-\ngroup::---\nother::---\n\n");
  EXPECT_EQ(mode_of(plain), 0600u);
  ASSERT_EQ(system(("setfacl -k '" + directory_ + "'").c_str()), 0);

  // No attribute can be copied: rewritten in place, list and all.
  ReplaceOptions failing;
  failing.set_attribute = [](int, const std::string&, const std::string&) {
    errno = EPERM;
    return -1;
  };
  ASSERT_TRUE(make_target());
  const ino_t inode = identity_of(target).inode;
  ASSERT_TRUE(replace_file(target, "rewritten\n", &error, failing)) << error;
  EXPECT_EQ(content_of(target), "rewritten\n");
  EXPECT_EQ(identity_of(target).inode, inode);
  EXPECT_EQ(access_list_of(target), list);

  // In a shared directory a file of two names is never rewritten: replaced without its list, it
  // keeps the owning group's own bits (r--), not the list's mask (rw-).
  if (geteuid() != 0) return;
  prepare_for(0);
  const std::string shared_target = in_shared("with-list.props");
  ASSERT_EQ(rename(target.c_str(), shared_target.c_str()), 0);
  ASSERT_EQ(link(shared_target.c_str(), path("second-name").c_str()), 0);
  ASSERT_TRUE(replace_file(shared_target, "replaced\n", &error, failing)) << error;
  EXPECT_EQ(content_of(shared_target), "replaced\n");
  EXPECT_EQ(content_of(path("second-name")), "rewritten\n");
  EXPECT_EQ(mode_of(shared_target), 0640u);
  EXPECT_EQ(access_list_of(shared_target), "user::rw-\ngroup::r--\nother::---\n\n");
}

// Two savers rewriting one file in place at once (it has a second name, so it is not replaced)
// leave it whole in one of their contents: each holds the file's lock while it writes.
TEST_F(PropertyFileTest, TwoSaversRewritingOneFileLeaveItWhole) {
  const std::string target = path("shared.props");
  const std::string longer(std::size_t{12} << 20, 'l');
  const std::string shorter(std::size_t{8} << 20, 's');
  std::ofstream(target) << "first\n";
  ASSERT_EQ(link(target.c_str(), path("second-name").c_str()), 0);
  ReplaceOptions no_sync;
  no_sync.sync = [](int) { return 0; };
  for (int round = 0; round < 40; ++round) {
    std::atomic<int> failed{0};
    std::thread one([&] { failed += !replace_file(target, longer, nullptr, no_sync); });
    std::thread two([&] { failed += !replace_file(target, shorter, nullptr, no_sync); });
    one.join();
    two.join();
    ASSERT_EQ(failed, 0);
    const std::string content = content_of(target);
    ASSERT_TRUE(content == longer || content == shorter)
        << "round " << round << ": torn, " << content.size() << " bytes";
  }
  EXPECT_EQ(identity_of(target).links, 2u);
}

// Whoever may read the file may hold its lock; such a lock holds a save no longer than the lock
// wait, then the save fails saying why and the file stays as it was.
TEST_F(PropertyFileTest, ALockHeldByAnotherProcessHoldsTheSaveOnlyForTheLockWait) {
  ASSERT_EQ(chmod(directory_.c_str(), 0755), 0);
  const std::string target = path("locked.props");
  std::ofstream(target) << "kept\n";
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  ASSERT_EQ(link(target.c_str(), path("second-name").c_str()), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  auto hold = [&] {
    const int file = open(target.c_str(), O_RDONLY);
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (file < 0 || fcntl(file, F_OFD_SETLK, &lock) != 0) _exit(1);
    (void)!write(ready[1], "x", 1);
    pause();
  };
  const pid_t holder = geteuid() == 0 ? start_as_user(kNobody, hold) : fork();
  if (holder == 0) hold();
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ReplaceOptions options;
  options.lock_wait = std::chrono::milliseconds(100);
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(replace_file(target, "overwritten\n", &error, options));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(error, "cannot write " + target +
                       ": Resource temporarily unavailable (another process kept the file locked "
                       "for 100 ms)");
  EXPECT_EQ(content_of(target), "kept\n");
  stop_child(holder);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(replace_file(target, "overwritten\n", &error, options)) << error;
  EXPECT_EQ(content_of(path("second-name")), "overwritten\n");
}

// A load never waits long: a pipe nobody writes fails once the stalled-read wait has passed,
// whether or not a writer ever came, and one that is written is read to its end.
TEST_F(PropertyFileTest, ALoadFromAPipeOrADeviceNeverHangs) {
  const std::string pipe = path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  PropertyBagData data;
  std::string error;
  // In a child that an alarm ends, for a load that waits for a writer would never return.
  const pid_t loader = fork();
  if (loader == 0) {
    alarm(10);
    const bool failed = !read_property_bag_file(pipe, &data, &error, std::chrono::milliseconds(50));
    _exit(failed && error == "cannot read " + pipe + ": Connection timed out" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(loader, &status, 0), loader);
  ASSERT_FALSE(WIFSIGNALED(status)) << "the load waited for a writer";
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const int silent_writer = open(pipe.c_str(), O_RDWR);  // a writer that writes nothing
  ASSERT_GE(silent_writer, 0);
  EXPECT_FALSE(read_property_bag_file(pipe, &data, &error, std::chrono::milliseconds(50)));
  EXPECT_EQ(error, "cannot read " + pipe + ": Connection timed out");
  close(silent_writer);

  std::thread writer([&] {
    const int file = open(pipe.c_str(), O_WRONLY);
    const std::string text = serialize_property_bag(sample_data());
    (void)!write(file, text.data(), text.size());
    close(file);
  });
  EXPECT_TRUE(read_property_bag_file(pipe, &data, &error)) << error;
  writer.join();
  expect_same(data, sample_data());
}

// A pipe the process holds open, named as /dev/stdin names one (/dev/fd/N, /proc/self/fd/N:
// links whose text, "pipe:[1234]", names no path), is loaded from and saved to.
TEST_F(PropertyFileTest, APipeHeldOpenIsLoadedAndSavedThroughItsLinkInProc) {
  for (const char* named : {"/dev/fd/", "/proc/self/fd/"}) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const std::string text = serialize_property_bag(sample_data());
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    PropertyBagData data;
    std::string error;
    EXPECT_TRUE(read_property_bag_file(named + std::to_string(ends[0]), &data, &error)) << error;
    expect_same(data, sample_data());
    close(ends[0]);

    ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);  // nothing read waits
    EXPECT_TRUE(replace_file(named + std::to_string(ends[1]), "saved\n", &error)) << error;
    char received[16] = {};
    EXPECT_EQ(read(ends[0], received, sizeof received), 6);
    EXPECT_EQ(std::string(received), "saved\n");
    close(ends[0]);
    close(ends[1]);
  }
}

// A path whose last part is "." or ".." names a directory, as the kernel has it: a missing one
// or a file there fails and nothing is made or written. ".." leads to the parent, also through
// a link.
TEST_F(PropertyFileTest, DotAndDotDotWalkAsTheKernelWalksThem) {
  std::ofstream(path("file")) << "kept\n";
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("../sub", path("sub/up-and-back").c_str()), 0);
  struct Case {
    std::string saved;
    std::string error;  // empty when the save goes through
  } cases[] = {
      {path("missing/."), "cannot write " + path("missing/.") + ": No such file or directory"},
      {path("file/."), "cannot write " + path("file/.") + ": Not a directory"},
      {path("file/.."), "cannot write " + path("file/..") + ": Not a directory"},
      {path("sub/."), "cannot write " + path("sub/.") + ": Is a directory"},
      {path("sub/../up.props"), ""},
      {path("sub/up-and-back/../beside.props"), ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(replace_file(c.saved, "saved\n", &error), c.error.empty()) << c.saved;
    EXPECT_EQ(error, c.error) << c.saved;
  }
  EXPECT_EQ(content_of(path("file")), "kept\n");
  EXPECT_FALSE(std::filesystem::exists(path("missing")));
  EXPECT_EQ(content_of(path("up.props")), "saved\n");
  EXPECT_EQ(content_of(path("beside.props")), "saved\n");
  EXPECT_FALSE(std::filesystem::exists(path("sub/up.props")));
  std::vector<std::string> names = names_in_directory();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"beside.props", "file", "sub", "up.props"}));
}

// A neighbour plants its link on a name that was free when the save walked to it, after the
// walk and before the new file takes the name: the new file never replaces the link, and the
// walk done again refuses it.
TEST_F(SharedDirectoryTest, ALinkPlantedAfterTheWalkIsNeverReplacedNorFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as the neighbour";
  prepare_for(0);
  const std::string secret = own_ + "/secret.txt";
  for (const ReplaceOptions& way : kBothWays) {
    const std::string saved = in_shared(way.unnamed_temporary ? "unnamed.props" : "named.props");
    ReplaceOptions options = way;
    options.sync = [&](int file) {
      // The content is complete: the neighbour is quicker than the rename.
      as_neighbour([&] { return symlink(secret.c_str(), saved.c_str()); });
      return fsync(file);
    };
    std::string error;
    EXPECT_FALSE(replace_file(saved, "saved\n", &error, options));
    EXPECT_EQ(error, refused(saved, kLinkRule));
    EXPECT_TRUE(std::filesystem::is_symlink(saved));
    EXPECT_EQ(content_of(secret), "the saver's\n");
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(shared_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"named.props", "unnamed.props"}))
      << "no temporary file is left";
}

// A reader that goes away in the middle of a save to its pipe makes the save fail with "Broken
// pipe"; the saver is not ended by the signal.
TEST_F(PropertyFileTest, AReaderThatLeavesMidSaveFailsTheSaveAndNotTheSaver) {
  const std::string pipe = path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const pid_t saver = fork();
  if (saver == 0) {
    close(reader);  // the parent's alone
    std::signal(SIGPIPE, SIG_DFL);
    std::string error;
    const bool written = replace_file(pipe, std::string(std::size_t{4} << 20, 'x'), &error);
    _exit(!written && error == "cannot write " + pipe + ": Broken pipe" ? 0 : 1);
  }
  pollfd data{reader, POLLIN, 0};
  ASSERT_EQ(poll(&data, 1, 5000), 1);
  char some[4096];
  EXPECT_GT(read(reader, some, sizeof some), 0);
  close(reader);
  int status = 0;
  ASSERT_EQ(waitpid(saver, &status, 0), saver);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Two savers to a name that is free when both look: one makes the file, the other finds the name
// taken when it comes to take it, walks again and replaces the file the first made. Neither
// fails.
TEST_F(PropertyFileTest, TwoSaversToANewNameAtOnceBothSucceed) {
  const std::string target = path("new.props");
  for (int round = 0; round < 10; ++round) {
    std::filesystem::remove(target);
    std::barrier both_walked(2);
    auto saver = [&](const std::string& content) {
      bool first_sync = true;
      ReplaceOptions options;
      options.sync = [&](int file) {
        // Both have walked to the free name and written their content before either takes it.
        if (std::exchange(first_sync, false)) both_walked.arrive_and_wait();
        return fsync(file);
      };
      std::string error;
      if (!replace_file(target, content, &error, options)) ADD_FAILURE() << error;
    };
    std::thread one(saver, "one\n");
    std::thread two(saver, "two\n");
    one.join();
    two.join();
    const std::string content = content_of(target);
    EXPECT_TRUE(content == "one\n" || content == "two\n") << content;
  }
  EXPECT_EQ(names_in_directory(), std::vector<std::string>{"new.props"});
}

TEST_F(PropertyFileTest, AFileOfMoreThanTheBoundIsRefusedByName) {
  // Sparse files: the bound is checked on both sides without writing a quarter of a gigabyte.
  const std::string at_bound = path("at-bound.txt");
  const std::string over_bound = path("over-bound.txt");
  for (const auto& [file, size] : {std::pair{at_bound, kMaximumPropertyFileBytes},
                                   std::pair{over_bound, kMaximumPropertyFileBytes + 1}}) {
    std::ofstream(file) << kPropertyBagHeader << "\n";
    ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(size)), 0);
  }
  PropertyBagData data;
  std::string error;
  EXPECT_FALSE(read_property_bag_file(at_bound, &data, &error));
  EXPECT_EQ(error, at_bound + ": line 2: expected a double-quoted text") << "read and parsed";
  EXPECT_FALSE(read_property_bag_file(over_bound, &data, &error));
  EXPECT_EQ(error, over_bound + ": larger than 256 MiB, the most a property file may hold");
  EXPECT_FALSE(read_property_bag_file(directory_, &data, &error));
  EXPECT_EQ(error, "cannot read " + directory_ + ": Is a directory");
}

// A save never writes a file that a load would refuse: up to the bound it is written, past it
// refused with the old file left as it was. (Reading a file of the bound is checked above.)
TEST_F(PropertyFileTest, ASaveOfMoreThanTheBoundIsRefusedAndTheOldFileStays) {
  const std::string target = path("control.txt");
  std::string error;
  ASSERT_TRUE(write_property_bag_file(target, sample_data(), &error)) << error;
  const std::string old_content = content_of(target);
  // One text property whose line fills the file to the bound exactly: header, name, quotes.
  const std::string line_around = std::string(kPropertyBagHeader) + "\n\"v\" text \"\"\n";
  PropertyBagData data;
  data.set("v", Variant(std::string(kMaximumPropertyFileBytes - line_around.size(), 'x')));
  // Written where it costs no disk: the bound lets it through.
  ASSERT_TRUE(write_property_bag_file("/dev/null", data, &error)) << error;

  data.set("v", Variant(std::string(kMaximumPropertyFileBytes - line_around.size() + 1, 'x')));
  EXPECT_FALSE(write_property_bag_file(target, data, &error));
  EXPECT_EQ(error,
            "cannot write " + target + ": larger than 256 MiB, the most a property file may hold");
  EXPECT_TRUE(content_of(target) == old_content);
  EXPECT_EQ(names_in_directory(), std::vector<std::string>{"control.txt"});
}

// A file is read a piece at a time: lines that cross from one piece to the next, a line longer
// than a piece, a carriage return and its line feed on either side of a seam, and a last line
// without a line feed all read as the whole text parses; an error past the first piece names its
// line.
TEST_F(PropertyFileTest, AFileReadInPiecesReadsAsItsWholeTextParses) {
  constexpr std::size_t kPiece = std::size_t{256} << 10;  // what a read takes at a time
  std::string text = std::string(kPropertyBagHeader) + "\r\n";
  // The first property's line ends with its carriage return as the last byte of the first piece.
  const std::string start = "\"first\" text \"";
  const std::size_t first_size = kPiece - 1 - text.size() - start.size() - 1;
  text += start + std::string(first_size, 'a') + "\"\r";
  ASSERT_EQ(text.size(), kPiece);
  text += "\n\"long\" text \"" + std::string(3 * kPiece, 'b') + "\"\n\n";
  for (int i = 0; i < 60000; ++i) {
    text += "\"p" + std::to_string(i) + "\" integer " + std::to_string(i * 7) + "\n";
  }
  text += "\"last\" boolean true";  // no line feed
  const PropertyBagParse whole = parse_property_bag(text);
  ASSERT_TRUE(whole.ok) << whole.error;
  std::ofstream(path("pieces.txt"), std::ios::binary) << text;
  PropertyBagData read;
  std::string error;
  ASSERT_TRUE(read_property_bag_file(path("pieces.txt"), &read, &error)) << error;
  ASSERT_EQ(read.entries().size(), 60003u);
  EXPECT_EQ(read.find("first")->text().size(), first_size);
  expect_same(read, whole.data);

  // Broken past the first pieces: a name seen before, or a line that is no property.
  for (const std::string& tail : {std::string("\n\"p59999\" integer 1\n"), std::string("\nx\n")}) {
    const PropertyBagParse broken = parse_property_bag(text + tail);
    ASSERT_FALSE(broken.ok);
    std::ofstream(path("broken.txt"), std::ios::binary) << text + tail;
    EXPECT_FALSE(read_property_bag_file(path("broken.txt"), &read, &error));
    EXPECT_EQ(error, path("broken.txt") + ": " + broken.error);
    EXPECT_NE(broken.error.find("line 60006: "), std::string::npos) << broken.error;
  }
}

// The process's peak resident memory in KiB since the last reset_peak_memory().
std::size_t peak_memory_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
  }
  return 0;
}
void reset_peak_memory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A bag is sized ahead for the properties that a file's lines can hold, not for its lines: a file
// of sixteen million blank lines takes no room for sixteen million properties.
TEST_F(PropertyFileTest, ALoadMakesRoomOnlyForThePropertiesTheFileCanHold) {
  const std::string blank = path("blank.txt");
  std::ofstream(blank, std::ios::binary) << kPropertyBagHeader << "\n"
                                         << std::string(std::size_t{16} << 20, '\n');
  reset_peak_memory();
  const std::size_t before = peak_memory_kib();
  PropertyBagData data;
  std::string error;
  ASSERT_TRUE(read_property_bag_file(blank, &data, &error)) << error;
  EXPECT_TRUE(data.entries().empty());
  EXPECT_LT(peak_memory_kib() - before, std::size_t{48} << 10) << "KiB more at the peak";
}

TEST(PropertyBagData, NamesAreFoundAndReplacedInABagOfManyProperties) {
  PropertyBagData data;
  for (int i = 0; i < 1000; ++i) data.set("n" + std::to_string(i), Variant(std::int32_t{i}));
  data.set("n500", Variant("replaced"));
  ASSERT_EQ(data.entries().size(), 1000u);
  EXPECT_EQ(data.entries()[500].value, Variant("replaced")) << "the place stays";
  EXPECT_EQ(*data.find("n999"), Variant(std::int32_t{999}));
  EXPECT_FALSE(data.find("n1000"));
  PropertyBagData copy = data;
  copy.set("n0", Variant(false));
  EXPECT_EQ(*copy.find("n0"), Variant(false));
  EXPECT_EQ(*data.find("n0"), Variant(std::int32_t{0})) << "a copy has its own index";

  // Adding refuses a name already there; room made ahead changes nothing that is held.
  EXPECT_FALSE(data.add("n7", Variant("again")));
  EXPECT_EQ(*data.find("n7"), Variant(std::int32_t{7}));
  data.reserve(5000);
  EXPECT_TRUE(data.add("n1000", Variant(true)));
  EXPECT_EQ(data.entries().size(), 1001u);
  for (int i = 0; i < 1000; i += 111) {
    ASSERT_TRUE(data.find("n" + std::to_string(i))) << i;
  }
  EXPECT_FALSE(PropertyBagData().find("anything")) << "an empty bag";
}

// Values rewritten again and again, of every type and of texts shorter and longer than before,
// read back as last written, in the order first written, and the texts they replaced are given
// back rather than kept.
TEST(PropertyBagData, RewrittenValuesReadBackAndTheirOldTextsAreGivenBack) {
  PropertyBagData data;
  std::vector<std::string> order;
  std::map<std::string, Variant> expected;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, 39), kind(0, 3), length(0, 300);
  for (int round = 0; round < 20'000; ++round) {
    const std::string name = "name" + std::to_string(pick(random));
    Variant value;
    switch (kind(random)) {
      case 0:
        value = Variant(std::int32_t{round});
        break;
      case 1:
        value = Variant(round % 2 == 0);
        break;
      case 2:
        value = Variant(std::string(static_cast<std::size_t>(length(random)), 'a' + round % 26));
        break;
      default:
        break;  // empty
    }
    if (expected.emplace(name, value).second) {
      order.push_back(name);
    } else {
      expected[name] = value;
    }
    data.set(name, value);
  }
  ASSERT_EQ(data.entries().size(), order.size());
  std::size_t held = 0;
  std::size_t position = 0;
  for (const auto& [name, value] : data.entries()) {
    EXPECT_EQ(name, order[position++]);
    EXPECT_EQ(value, expected.at(std::string(name))) << name;
    EXPECT_EQ(*data.find(name), value) << name;
    held += name.size() + (value.type() == VariantType::text ? value.text().size() : 0);
  }
  EXPECT_LE(data.text_bytes(), std::max<std::size_t>(2 * held, 4096 + 300))
      << "bytes held for " << held << " bytes of names and texts";
}

TEST(MemoryPropertyBag, ReadsWhatWasWrittenAndRefusesMissingNames) {
  auto bag = MemoryPropertyBag::create();
  ASSERT_EQ(bag->Write("Item", Variant("x")), S_OK);
  ASSERT_EQ(bag->Write("Item", Variant("y")), S_OK);
  Variant value;
  EXPECT_EQ(bag->Read("Item", &value), S_OK);
  EXPECT_EQ(value, Variant("y"));
  EXPECT_EQ(bag->Read("item", &value), E_INVALIDARG) << "bag names match exactly";
  EXPECT_EQ(bag->Read("Item", nullptr), E_POINTER);
  EXPECT_EQ(bag->data().entries().size(), 1u);
}

}  // namespace
}  // namespace platform::com
