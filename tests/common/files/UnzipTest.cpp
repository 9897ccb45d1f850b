#include "common/files/Unzip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>

#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

constexpr time_t kEntryTime = 1700000000;  // an even second: zip times count in steps of two

struct ZipItem {
  std::string Name;  // bytes as stored
  std::string Content;
  zip_flags_t Encoding = ZIP_FL_ENC_CP437;  // no UTF-8 mark: code-page bytes
};

void WriteZip(const std::string& path, const std::vector<ZipItem>& items) {
  int error = 0;
  zip_t* archive = zip_open(ToFsPath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const ZipItem& item : items) {
    if (item.Name.ends_with("/")) {
      ASSERT_GE(zip_dir_add(archive, item.Name.c_str(), item.Encoding), 0);
      continue;
    }
    zip_source_t* source = zip_source_buffer(archive, item.Content.data(), item.Content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, item.Name.c_str(), source, item.Encoding);
    ASSERT_GE(index, 0) << zip_strerror(archive);
    ASSERT_EQ(zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

class UnzipTest : public ProgramTest {};

TEST_F(UnzipTest, UnpacksFilesAndFoldersWithBig5Names) {
  const std::string zipFile = Folder() + "Update.Zip";
  // "功" ends in the byte "\": it stays one name, not a folder.
  WriteZip(zipFile, {{"VYR.INI", "[System]\r\n"},
                     {"Forms/", ""},
                     {"Forms/" + "功能.txt"_b5, "big5 name"},
                     {"Forms/Sub/" + std::string("表單.txt"), "utf-8 name", ZIP_FL_ENC_UTF_8}});
  const std::string target = Folder() + "out/";
  WriteFileAtomically(target + "VYR.INI", "old");
  int steps = 0;
  const UnzipResult result = UnzipFileToFolder(zipFile, Folder() + "out", [&] { ++steps; });
  EXPECT_TRUE(result.Ok) << result.Error;
  EXPECT_EQ(result.Files, 3);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(Read(target + "VYR.INI"), "[System]\r\n");  // replaced
  EXPECT_EQ(Read(target + "Forms/" + "功能.txt"_b5), "big5 name");
  EXPECT_EQ(Read(target + "Forms/Sub/" + "表單.txt"_b5), "utf-8 name");
  // Files keep the archive's times.
  struct stat info {};
  ASSERT_EQ(::stat(ToFsPath(target + "VYR.INI").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, kEntryTime);
}

TEST_F(UnzipTest, RefusesArchivesThatLeaveTheFolder) {
  for (const char* hostile :
       {"../evil.txt", "/tmp/evil.txt", "a/../../evil.txt", "C:/evil.txt", "..\\evil.txt"}) {
    const std::string zipFile = Folder() + "Bad.zip";
    WriteZip(zipFile, {{"good.txt", "good"}, {hostile, "evil"}});
    const UnzipResult result = UnzipFileToFolder(zipFile, Folder() + "out/");
    EXPECT_FALSE(result.Ok) << hostile;
    EXPECT_NE(result.Error.find("outside the target folder"), std::string::npos) << result.Error;
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "out/good.txt"))) << hostile;
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "evil.txt"))) << hostile;
  }
}

// A small archive of zeros that would fill the disk is refused before a byte
// is written, with the limit in the message.
TEST_F(UnzipTest, RefusesAnArchiveThatUnpacksPastTheLimit) {
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  const std::string zeros(2 * kMegabyte, '\0');
  const std::string zipFile = Folder() + "Bomb.zip";
  WriteZip(zipFile, {{"a.bin", zeros}, {"b.bin", zeros}});
  ASSERT_LT(std::filesystem::file_size(ToFsPath(zipFile)), 64 * 1024u);
  // Past the limit, and exactly at it: the limit itself is refused.
  for (const std::uint64_t limit : {3 * kMegabyte, 4 * kMegabyte}) {
    const UnzipResult refused = UnzipFileToFolder(zipFile, Folder() + "out/", {}, limit);
    EXPECT_FALSE(refused.Ok);
    const std::string said =
        "解壓縮後的檔案須小於 "_b5 + std::to_string(limit / kMegabyte) + " MB，不予解壓縮。"_b5;
    EXPECT_NE(refused.Error.find(said), std::string::npos) << Big5ToUtf8(refused.Error);
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "out/a.bin")));
  }
  const UnzipResult unpacked = UnzipFileToFolder(zipFile, Folder() + "out/", {}, 4 * kMegabyte + 1);
  EXPECT_TRUE(unpacked.Ok) << unpacked.Error;
  EXPECT_EQ(unpacked.Files, 2);
}

// A bomb that fills the default limit to the byte (the one that unpacked
// to exactly its limit before) writes nothing.
TEST_F(UnzipTest, TheDefaultLimitRefusesABombThatFillsItExactly) {
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  const std::string zeros(kMegabyte, '\0');
  const std::string zipFile = Folder() + "Bomb.zip";
  // Every entry is the same megabyte of zeros, packed once and copied.
  WriteZip(Folder() + "Zeros.zip", {{"z.bin", zeros}});
  int error = 0;
  zip_t* packed = zip_open(ToFsPath(Folder() + "Zeros.zip").c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(packed, nullptr);
  zip_t* archive = zip_open(ToFsPath(zipFile).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (std::uint64_t i = 0; i < kMaxUnzippedBytes / kMegabyte; ++i) {
    zip_source_t* source = zip_source_zip(archive, packed, 0, 0, 0, 0);
    ASSERT_NE(source, nullptr);
    ASSERT_GE(zip_file_add(archive, ("z" + std::to_string(i) + ".bin").c_str(), source, 0), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
  zip_discard(packed);
  ASSERT_LT(std::filesystem::file_size(ToFsPath(zipFile)), kMegabyte);
  const UnzipResult refused = UnzipFileToFolder(zipFile, Folder() + "out/");
  EXPECT_FALSE(refused.Ok);
  EXPECT_NE(refused.Error.find("須小於 256 MB"_b5), std::string::npos) << Big5ToUtf8(refused.Error);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "out")));
}

// A file whose temporary cannot be made (its name, with the temporary's
// dot and tail, is longer than the file system allows) says why.
TEST_F(UnzipTest, ATemporaryThatCannotBeMadeSaysWhy) {
  const std::string longName(250, 'N');
  const std::string zipFile = Folder() + "Long.zip";
  WriteZip(zipFile, {{longName, "content"}});
  const UnzipResult result = UnzipFileToFolder(zipFile, Folder() + "out/");
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Error.find("cannot write the file: File name too long"), std::string::npos)
      << result.Error;
}

TEST_F(UnzipTest, ReportsArchivesThatCannotBeRead) {
  EXPECT_FALSE(UnzipFileToFolder(Folder() + "missing.zip", Folder()).Ok);
  WriteFileAtomically(Folder() + "broken.zip", "PK not really");
  const UnzipResult result = UnzipFileToFolder(Folder() + "broken.zip", Folder());
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Error.empty());
}

}  // namespace
}  // namespace vyr::test
