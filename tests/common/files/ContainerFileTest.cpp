/*
 * Checks the binary container format from both sides: what ContainerFileWriter puts into a file
 * and what ContainerFileReader or the free function FileReadString gets out of it. Writer and
 * buffered reader work through a memory window of 4096 bytes that grows for longer strings; the
 * reader can also be reset to direct mode. Writing runs through BufWriteInit, the field calls,
 * BufWriteFlush and BufWriteClear, reading through BufReadReset and then the field calls in file
 * order. Failures show in the return value and, for some, in a message.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "common/Global.h"
#include "common/files/ContainerFileReader.h"
#include "common/files/ContainerFileWriter.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class ContainerFileTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The read and write log is expected under this path, so it lands in the test folder.
    Global.ProgramPath = Folder();
  }

  std::string Path() const { return Folder() + "A.DBD"; }

  int Open(int flags) const { return ::open(ToFsPath(Path()).c_str(), flags | O_CLOEXEC, 0644); }

  // Reads through a stream of its own, so it shows only what has reached the file, not what still
  // waits in the writer's window.
  std::string FileBytes() const {
    std::ifstream file(ToFsPath(Path()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // Writes a file through the writer as every container writer does and
  // returns its bytes.
  std::string Write(const std::function<void(ContainerFileWriter&, FileHandle)>& fields) {
    const int fd = Open(O_WRONLY | O_CREAT | O_TRUNC);
    writer.BufWriteInit();
    fields(writer, fd);
    // Short content may sit in the window until this flush, so closing the descriptor without it
    // would lose the bytes. A negative result means failure.
    EXPECT_GE(writer.BufWriteFlush(fd, -1), 0);
    writer.BufWriteClear();
    ::close(fd);
    return FileBytes();
  }

  // Members, so that the window size reached in one call of Write is still there in the next.
  ContainerFileWriter writer;
  ContainerFileReader reader;
};

std::int32_t ReadInt(ContainerFileReader& reader, FileHandle fd) {
  std::int32_t value = 0;
  EXPECT_EQ(reader.BufReadBytes(fd, &value, 4), 4);
  return value;
}

TEST_F(ContainerFileTest, PrimitivesHaveTheirExactBytes) {
  using Fields = std::function<void(ContainerFileWriter&, FileHandle)>;
  struct Case {
    const char* name;
    Fields fields;
    std::string bytes;
  };
  // Numbers are stored with the low byte first: 258 is 0x0102 and becomes 02 01 00 00. A text has
  // a two-byte length counted in bytes, so two Big5 characters give 4. A Boolean has a length
  // byte, 0 for Null or 1 followed by the value. The explicit sizes are needed because the
  // literals contain zero bytes.
  const Case cases[] = {
      {"integer -2", [](auto& w, int fd) { w.BufWriteInt(fd, -2); }, std::string("\xFE\xFF\xFF\xFF", 4)},
      {"integer 258", [](auto& w, int fd) { w.BufWriteInt(fd, 258); }, std::string("\x02\x01\x00\x00", 4)},
      {"double 1.0", [](auto& w, int fd) { w.BufWriteDouble(fd, 1.0); },
       std::string("\0\0\0\0\0\0\xF0\x3F", 8)},
      {"byte", [](auto& w, int fd) { w.BufWriteByte(fd, 0xC8); }, "\xC8"},
      {"text AB", [](auto& w, int fd) { w.BufWriteString(fd, "AB"); },
       std::string("\x02\x00"
                   "AB",
                   4)},
      {"empty text", [](auto& w, int fd) { w.BufWriteString(fd, ""); }, std::string("\0\0", 2)},
      {"Big5 text", [](auto& w, int fd) { w.BufWriteString(fd, "報單"_b5); },
       std::string("\x04\x00", 2) + "報單"_b5},
      {"Boolean Null", [](auto& w, int fd) { w.BufWriteBooleanField(fd, std::nullopt); },
       std::string("\0", 1)},
      {"Boolean true", [](auto& w, int fd) { w.BufWriteBooleanField(fd, true); }, "\x01\x01"},
      {"Boolean false", [](auto& w, int fd) { w.BufWriteBooleanField(fd, false); },
       std::string("\x01\x00", 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(Write(c.fields), c.bytes) << c.name;
}

TEST_F(ContainerFileTest, BooleanFieldsReadBack) {
  // Four fields: 00 is Null, 01 01 true, 01 00 false and 01 07 true.
  WriteFile("A.DBD", std::string("\x00\x01\x01\x01\x00\x01\x07", 7));
  for (bool direct : {false, true}) {
    const int fd = Open(O_RDONLY);
    reader.BufReadReset(direct);
    std::optional<bool> field = true;
    EXPECT_TRUE(reader.BufReadBooleanField(fd, field));
    EXPECT_EQ(field, std::nullopt);
    EXPECT_TRUE(reader.BufReadBooleanField(fd, field));
    EXPECT_EQ(field, true);
    EXPECT_TRUE(reader.BufReadBooleanField(fd, field));
    EXPECT_EQ(field, false);
    EXPECT_TRUE(reader.BufReadBooleanField(fd, field));  // 01 07: any value byte but 0 is true
    EXPECT_EQ(field, true);
    EXPECT_TRUE(reader.BufReadBooleanField(fd, field));  // the end of the data is Null
    EXPECT_EQ(field, std::nullopt);
    ::close(fd);
  }
  // The length byte promises a value that is not there. Unlike the regular end of the data, this
  // fails, though the field is Null in both cases.
  WriteFile("A.DBD", "\x01");
  const int fd = Open(O_RDONLY);
  reader.BufReadReset(false);
  std::optional<bool> field = true;
  EXPECT_FALSE(reader.BufReadBooleanField(fd, field));
  EXPECT_EQ(field, std::nullopt);
  ::close(fd);
}

// Strings around the window size, each followed by further fields, read back
// whole in buffered and in direct mode; the window grows to the longest
// string plus 100 bytes.
TEST_F(ContainerFileTest, StringsAroundTheWindowSizeRoundTrip) {
  // With its length, a text of 4094 bytes fills the window of 4096 exactly; 4195 and 4196 lie
  // around the window plus its reserve of 100, and 32767 is the longest text allowed.
  for (const std::size_t size : {1u, 4090u, 4094u, 4095u, 4096u, 4097u, 4195u, 4196u, 10000u, 32767u}) {
    std::string text(size, 'x');
    // Marked ends reveal a text that is shifted or cut by a byte.
    text.front() = 'F';
    text.back() = 'L';
    // A new writer, since the window grown for an earlier size would spoil the capacity check.
    writer = ContainerFileWriter();
    const std::string bytes = Write([&](ContainerFileWriter& w, FileHandle fd) {
      EXPECT_TRUE(w.BufWriteString(fd, text));
      EXPECT_TRUE(w.BufWriteInt(fd, 123456));
      EXPECT_TRUE(w.BufWriteString(fd, "next"));
    });
    // The length and the text, the integer, and "next" with its own length.
    EXPECT_EQ(bytes.size(), 2 + size + 4 + 6) << size;
    // A text of 4096 bytes does not enlarge the window, although its length field takes two more;
    // 4097 gives 4197.
    EXPECT_EQ(writer.Capacity(), size > 4096 ? size + 100 : 4096u) << size;
    for (bool direct : {false, true}) {
      ContainerFileReader fresh;
      const int fd = Open(O_RDONLY);
      fresh.BufReadReset(direct);
      EXPECT_TRUE(fresh.IsDirectRead() == direct);
      std::string read;
      EXPECT_TRUE(fresh.BufReadString(fd, read));
      EXPECT_EQ(read, text) << size << (direct ? " direct" : " buffered");
      EXPECT_EQ(ReadInt(fresh, fd), 123456) << size;
      EXPECT_TRUE(fresh.BufReadString(fd, read));
      EXPECT_EQ(read, "next") << size;
      EXPECT_TRUE(fresh.BufReadString(fd, read));  // the end of the data: an empty string
      EXPECT_EQ(read, "");
      if (!direct) {
        EXPECT_EQ(fresh.Capacity(), size > 4096 ? size + 100 : 4096u) << size;
      }
      ::close(fd);
    }
  }
}

TEST_F(ContainerFileTest, ReaderKeepsItsGrownWindowForTheNextFile) {
  Write([](ContainerFileWriter& w, FileHandle fd) { w.BufWriteString(fd, std::string(5000, 'a')); });
  EXPECT_EQ(writer.Capacity(), 5100u);
  const std::string small = Write([](ContainerFileWriter& w, FileHandle fd) { w.BufWriteInt(fd, 7); });
  EXPECT_EQ(small.size(), 4u);
  EXPECT_EQ(writer.Capacity(), 5100u);
  // 88 13 is 0x1388, the length 5000. The literal is split before C because C would be read as
  // part of the hex escape.
  WriteFile("A.DBD", std::string("\x88\x13", 2) + std::string(5000, 'b') +
                         std::string("\x01\x00"
                                     "C",
                                     3));
  int fd = Open(O_RDONLY);
  reader.BufReadReset(false);
  std::string text;
  EXPECT_TRUE(reader.BufReadString(fd, text));
  EXPECT_EQ(text.size(), 5000u);
  ::close(fd);
  fd = Open(O_RDONLY);
  reader.BufReadReset(false);  // a new file: the old window is gone, its size stays
  EXPECT_TRUE(reader.BufReadString(fd, text));
  EXPECT_EQ(text.size(), 5000u);
  EXPECT_TRUE(reader.BufReadString(fd, text));
  EXPECT_EQ(text, "C");
  EXPECT_EQ(reader.Capacity(), 5100u);
  ::close(fd);
}

TEST_F(ContainerFileTest, TextLongerThanAStringFieldIsRefused) {
  // 32768 is one more than a signed 16-bit length can hold. 65536 + 3 would shrink to 3 in 16
  // bits, so the length has to be judged before it is narrowed.
  const std::string bytes = Write([](ContainerFileWriter& w, FileHandle fd) {
    EXPECT_TRUE(w.BufWriteInt(fd, 1));
    EXPECT_FALSE(w.BufWriteString(fd, std::string(32768, 'x')));
    EXPECT_FALSE(w.BufWriteString(fd, std::string(65536 + 3, 'x')));
  });
  EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00", 4));  // nothing of either text was stored
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
  // rfind from position 0 finds the text only at the very start, so this tests the beginning of
  // the message.
  EXPECT_EQ(ui->Texts()[0].rfind("在儲存檔案時發生錯誤!\r\n", 0), 0u) << ui->Texts()[0];
  EXPECT_NE(ui->Texts()[0].find("32768"), std::string::npos);
  EXPECT_TRUE(LocalFileExists(Folder() + kReadWriteLogName));
}

TEST_F(ContainerFileTest, FileCutInsideAStringFailsTheRead) {
  struct Case {
    const char* name;
    std::string bytes;
    bool logging;
    std::string message;
  };
  // The length says 5 but two bytes follow, or the length itself is half there. The two cuts have
  // different messages.
  const Case cases[] = {
      {"cut in the text",
       std::string("\x05\x00"
                   "AB",
                   4),
       true, "讀字串的資料時發生錯誤!"},
      {"cut in the length", std::string("\x05", 1), true, "讀字串的長度時發生錯誤!"},
      {"without logging",
       std::string("\x05\x00"
                   "AB",
                   4),
       false, ""},
  };
  for (const Case& c : cases) {
    WriteFile("A.DBD", c.bytes);
    for (bool direct : {false, true}) {
      // Messages pile up over the loop, so each pass compares with the count it started from.
      const std::size_t shown = ui->Messages().size();
      const int fd = Open(O_RDONLY);
      reader.BufReadReset(direct);
      reader.ReadErrorLogging = c.logging;
      std::string text = "old";
      EXPECT_FALSE(reader.BufReadString(fd, text)) << c.name;
      EXPECT_EQ(text, "");
      if (c.message.empty()) {
        EXPECT_EQ(ui->Messages().size(), shown) << c.name;
      } else {
        ASSERT_EQ(ui->Messages().size(), shown + 1) << c.name;
        EXPECT_EQ(ui->Texts().back().rfind(c.message + "\r\n", 0), 0u) << ui->Texts().back();
      }
      // The failed read has used up the rest of the file. A caller that goes on gets empty strings
      // with a result of true, so the first false must not be overlooked.
      EXPECT_TRUE(reader.BufReadString(fd, text));  // afterwards only the end of the data
      EXPECT_EQ(text, "");
      ::close(fd);
    }
  }
  WriteFile("A.DBD", std::string("\x05\x00"
                                 "AB",
                                 4));
  const int fd = Open(O_RDONLY);
  std::string text;
  // The function without a window reports the cut in the same way, by its result.
  EXPECT_FALSE(FileReadString(fd, text));
  ::close(fd);

  // This country code switches the error message to English.
  Global.LocaleCountryCode = "86";
  WriteFile("A.DBD", std::string("\x05\x00"
                                 "AB",
                                 4));
  const int fd2 = Open(O_RDONLY);
  reader.BufReadReset(false);
  reader.ReadErrorLogging = true;
  EXPECT_FALSE(reader.BufReadString(fd2, text));
  ::close(fd2);
  EXPECT_EQ(ui->Texts().back().rfind("An error occurred while reading the string !\r\n", 0), 0u);
}

TEST_F(ContainerFileTest, FileReadStringPeeksWithoutAWindow) {
  WriteFile("A.DBD", std::string("\x0A\x00"
                                 "MORVEKDATA"
                                 "\x07\x00"
                                 "0940606",
                                 21));
  const int fd = Open(O_RDONLY);
  std::string text;
  EXPECT_TRUE(FileReadString(fd, text));
  EXPECT_EQ(text, "MORVEKDATA");
  // 2 bytes of length and 10 of text: the file position stands right behind the string, with
  // nothing read ahead, so other code can go on from the same descriptor.
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 12);
  EXPECT_TRUE(FileReadString(fd, text));
  EXPECT_EQ(text, "0940606");
  EXPECT_TRUE(FileReadString(fd, text));
  EXPECT_EQ(text, "");
  ::close(fd);
}

TEST_F(ContainerFileTest, BufferedReadOfTooFewBytesConsumesNothing) {
  WriteFile("A.DBD", "\x01\x02");
  const int fd = Open(O_RDONLY);
  reader.BufReadReset(false);
  std::int32_t value = 0;
  // Asking for 4 bytes when 2 are left gives 0, not a part. The two bytes stay available, and the
  // next read joins them, low byte first, into 0x0201.
  EXPECT_EQ(reader.BufReadBytes(fd, &value, 4), 0);
  std::uint16_t pair = 0;
  EXPECT_EQ(reader.BufReadBytes(fd, &pair, 2), 2);
  EXPECT_EQ(pair, 0x0201);
  ::close(fd);
}

TEST_F(ContainerFileTest, ManySmallFieldsReachTheFileInBlocks) {
  std::string expected;
  const int fd = Open(O_WRONLY | O_CREAT | O_TRUNC);
  writer.BufWriteInit();
  for (int i = 0; i < 10000; ++i) {
    switch (i % 4) {
      case 0:
        ASSERT_TRUE(writer.BufWriteInt(fd, i));
        // i stays below 10000, so the two upper bytes are zero.
        expected += std::string{static_cast<char>(i & 0xFF), static_cast<char>(i >> 8), 0, 0};
        break;
      case 1:
        ASSERT_TRUE(writer.BufWriteByte(fd, static_cast<std::uint8_t>(i)));
        expected += static_cast<char>(i & 0xFF);
        break;
      case 2: {
        const std::string text = std::to_string(i);
        ASSERT_TRUE(writer.BufWriteString(fd, text));
        expected += std::string{static_cast<char>(text.size()), 0} + text;
        break;
      }
      default: {
        const double value = i / 8.0;
        ASSERT_TRUE(writer.BufWriteDouble(fd, value));
        char bytes[8];
        std::memcpy(bytes, &value, 8);
        expected.append(bytes, 8);
      }
    }
  }
  const std::size_t beforeFlush = FileBytes().size();
  EXPECT_LT(beforeFlush, expected.size());
  // The file may lag behind by less than one window, which shows that full blocks were written
  // along the way and not just at the end.
  EXPECT_GT(beforeFlush, expected.size() - 4096);
  // The flush returns the number of bytes it wrote; a second one finds nothing left and returns 0.
  EXPECT_EQ(writer.BufWriteFlush(fd, -1), static_cast<int>(expected.size() - beforeFlush));
  EXPECT_EQ(writer.BufWriteFlush(fd, -1), 0);
  writer.BufWriteClear();
  ::close(fd);
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(ContainerFileTest, SystemErrorsFailTheCall) {
  WriteFile("A.DBD", "data");
  // Reading from a descriptor opened only for writing makes the system call fail, in both modes.
  // The result -1 sets this apart from the 0 for too few bytes.
  int fd = Open(O_WRONLY);
  for (bool direct : {false, true}) {
    reader.BufReadReset(direct);
    std::int32_t value = 0;
    EXPECT_EQ(reader.BufReadBytes(fd, &value, 4), -1);
    EXPECT_EQ(ui->Texts().back().rfind("讀 DBT/DBD 資料檔時發生錯誤!\r\n", 0), 0u);
  }
  ::close(fd);

  // A failed system write is the caller's to report: no message.
  fd = Open(O_RDONLY);
  const std::size_t shown = ui->Messages().size();
  writer.BufWriteInit();
  // 4002 bytes fit into the window, so no system call happens and the read-only descriptor goes
  // unnoticed. The next 202 do not fit, which forces the write that fails.
  EXPECT_TRUE(writer.BufWriteString(fd, std::string(4000, 'a')));
  EXPECT_FALSE(writer.BufWriteString(fd, std::string(200, 'b')));
  EXPECT_EQ(writer.BufWriteFlush(fd, -1), -1);
  writer.BufWriteClear();
  ::close(fd);
  EXPECT_EQ(ui->Messages().size(), shown);
}

}  // namespace
}  // namespace vyr
