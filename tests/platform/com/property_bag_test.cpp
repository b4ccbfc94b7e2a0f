#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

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
    EXPECT_EQ(a.entries()[i].first, b.entries()[i].first);
    EXPECT_EQ(a.entries()[i].second, b.entries()[i].second) << a.entries()[i].first;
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
  ASSERT_NE(parse.data.find("Word"), nullptr);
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
  {
    FileSizeLimit limit(old_content.size() + 100);  // the new content is far longer
    EXPECT_FALSE(write_property_bag_file(target, large_data(), &error));
  }
  EXPECT_NE(error.find("cannot write " + target), std::string::npos) << error;
  EXPECT_EQ(content_of(target), old_content);
  EXPECT_EQ(names_in_directory(), std::vector<std::string>{"control.txt"})
      << "no temporary file is left behind";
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
  std::string received;
  std::thread reader([&] { received = content_of(pipe); });
  EXPECT_TRUE(write_property_bag_file(pipe, sample_data(), &error)) << error;
  reader.join();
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

TEST(PropertyBagData, NamesAreFoundAndReplacedInABagOfManyProperties) {
  PropertyBagData data;
  for (int i = 0; i < 1000; ++i) data.set("n" + std::to_string(i), Variant(std::int32_t{i}));
  data.set("n500", Variant("replaced"));
  ASSERT_EQ(data.entries().size(), 1000u);
  EXPECT_EQ(data.entries()[500].second, Variant("replaced")) << "the place stays";
  EXPECT_EQ(*data.find("n999"), Variant(std::int32_t{999}));
  EXPECT_EQ(data.find("n1000"), nullptr);
  PropertyBagData copy = data;
  copy.set("n0", Variant(false));
  EXPECT_EQ(*copy.find("n0"), Variant(false));
  EXPECT_EQ(*data.find("n0"), Variant(std::int32_t{0})) << "a copy has its own index";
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
