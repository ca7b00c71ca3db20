// The cached lists: where they live, their text, and files that are not ours.
#include "master/master_cache.h"

#include <gtest/gtest.h>

#include "settings/temp_folder.h"
#include "support/master_replies.h"

using namespace gavrix;
using gavrix::test::ListedServers;
using gavrix::test::ReadFile;
using gavrix::test::TempFolder;
using gavrix::test::WriteFile;

TEST(MasterCache, Folder) {
  // An absolute base gets "/gavrix" appended. A null, empty or relative base falls back to the
  // home folder's ".cache/gavrix". With neither given, the result is empty.
  EXPECT_EQ(MasterCacheFolder("/x/cache", "/home/u"), "/x/cache/gavrix");
  EXPECT_EQ(MasterCacheFolder(nullptr, "/home/u"), "/home/u/.cache/gavrix");
  EXPECT_EQ(MasterCacheFolder("", "/home/u"), "/home/u/.cache/gavrix");
  EXPECT_EQ(MasterCacheFolder("relative", "/home/u"), "/home/u/.cache/gavrix");
  EXPECT_EQ(MasterCacheFolder(nullptr, nullptr), "");
}

TEST(MasterCache, WrittenListReadsBackUnderItsKeyOnly) {
  TempFolder dir;
  // Two levels that do not exist yet; the first successful write creates them.
  const std::string folder = dir.file("cache/gavrix");  // made on the first write
  const auto list = ListedServers(300);
  ASSERT_TRUE(WriteMasterCache(folder, "255 \\appid\\10", list));
  EXPECT_EQ(ReadMasterCache(folder, "255 \\appid\\10"), list);
  // A different key reads nothing back. A second write under the same key replaces the list.
  EXPECT_EQ(ReadMasterCache(folder, "255 \\appid\\240"), std::nullopt);
  ASSERT_TRUE(WriteMasterCache(folder, "255 \\appid\\10", {}));  // replaced, not appended
  EXPECT_EQ(ReadMasterCache(folder, "255 \\appid\\10"), std::vector<MasterAddress>{});
  // Refused: a key with a line break, an empty folder, and a folder path that runs through a plain
  // file.
  EXPECT_FALSE(WriteMasterCache(folder, "a\nb", list));
  EXPECT_FALSE(WriteMasterCache("", "k", list));
  WriteFile(dir.file("plain"), "x");
  EXPECT_FALSE(WriteMasterCache(dir.file("plain/gavrix"), "k", list));  // a file where the folder goes
}

TEST(MasterCache, FilesNotOfOurs) {
  // The header and "key" line must match exactly; anything else is not a cache file. The key line
  // may lack its line end, and lines that are no address are skipped.
  const std::string head = "gavrix master list 1\nkey k\n";
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::vector<MasterAddress>> list;
  } cases[] = {
      {"empty", "", std::nullopt},
      {"another header", "gavrix master list 2\nkey k\n1.2.3.4:5\n", std::nullopt},
      {"another key", "gavrix master list 1\nkey kk\n", std::nullopt},
      {"no key line", "gavrix master list 1\n", std::nullopt},
      {"header without its line end", "gavrix master list 1", std::nullopt},
      {"key without its line end", "gavrix master list 1\nkey k", std::vector<MasterAddress>{}},
      {"key line only", head, std::vector<MasterAddress>{}},
      {"CR LF and no last end", "gavrix master list 1\r\nkey k\r\n1.2.3.4:5\r\n6.7.8.9:10",
       std::vector<MasterAddress>{{0x01020304, 5}, {0x06070809, 10}}},
      {"lines that are no address are skipped", head + "junk\n\n1.2.3.4:5\n1.2.3.4:99999\n\xFF\n",
       std::vector<MasterAddress>{{0x01020304, 5}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMasterCache(c.text, "k"), c.list) << c.name;

  std::string huge = head;
  // One entry more than the limit is written, and parsing keeps exactly kMaxCachedEntries.
  for (size_t i = 0; i <= kMaxCachedEntries; ++i) huge += "1.2.3.4:5\n";
  EXPECT_EQ(ParseMasterCache(huge, "k")->size(), kMaxCachedEntries);
}

TEST(MasterCache, FileTooLongIsNotRead) {
  TempFolder dir;
  ASSERT_TRUE(WriteMasterCache(dir.file(""), "k", {}));
  std::string text = ReadFile(MasterCacheFile(dir.file(""), "k"));
  // The valid file is padded with line ends to one byte over kMaxCacheFileBytes. The read returns
  // nothing although the extra bytes are only blank lines.
  text.resize(kMaxCacheFileBytes + 1, '\n');
  WriteFile(MasterCacheFile(dir.file(""), "k"), text);
  EXPECT_EQ(ReadMasterCache(dir.file(""), "k"), std::nullopt);
}
