/*
 * Checks how numbered caption lines become fixed-width manufacturer records for the NX101, X101
 * and X301 lists. The functions rewrite the vector they are given: either one record per
 * manufacturer comes out, or the list stays as it was. Item positions come from field maps that
 * live outside the test object and can be filled through XNoMapPositionHook, so changes to them
 * outlast a test unless undone.
 */
#include "common/declaration/ManufacturerRecords.h"

#include <gtest/gtest.h>

#include "common/messages/XNoMapFields.h"
#include "common/text/FieldTexts.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ManufacturerRecordsTest : public test::ProgramTest {
 protected:
  // Puts back the hook and the maps that tests replace; otherwise a later test would cut its
  // records by foreign positions.
  void TearDown() override {
    XNoMapPositionHook() = QueryXNoMapPosition;
    SetNX101ManufacturerFieldMap();
    X301ManufacturerFieldMap().assign(3, {});
    test::ProgramTest::TearDown();
  }
};

std::vector<std::string> Big5Lines(std::initializer_list<const char*> lines) {
  std::vector<std::string> out;
  for (const char* line : lines) out.push_back(Utf8ToBig5(line));
  return out;
}

// Positions count from 1 and, like lengths, are in Big5 bytes, where a Chinese character takes
// two.
std::string Item(const std::string& record, int pos, int len) {
  return Big5ToUtf8(record.substr(pos - 1, len));
}

TEST_F(ManufacturerRecordsTest, NX101RecordsPerManufacturer) {
  // The digit in a caption picks the record; a caption without one belongs to manufacturer 1. The
  // last line has no known caption and is dropped.
  std::vector<std::string> lines =
      Big5Lines({"中文名稱：甲廠", "英文名稱1：ALPHA CO", "統一編號1：#12345678", "中文名稱2：乙廠",
                 "工廠登記編號2：99001122", "主要廠商2：Y", "備註：不是項目"});
  NX101ManufacturerCaptionsToRecords(lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 1033u);
  EXPECT_EQ(Item(lines[0], 1, 8), "ALPHA CO");
  EXPECT_EQ(Item(lines[0], 222, 6), "甲廠  ");
  // The leading # is not stored. The number type at 1031 follows from the caption: 58 for the
  // business number, 160 for the factory number.
  EXPECT_EQ(Item(lines[0], 885, 9), "12345678 ");
  EXPECT_EQ(Item(lines[0], 1031, 3), "58 ");
  EXPECT_EQ(Item(lines[1], 885, 8), "99001122");
  EXPECT_EQ(Item(lines[1], 1029, 1), "Y");
  EXPECT_EQ(Item(lines[1], 1031, 3), "160");
}

TEST_F(ManufacturerRecordsTest, LongValueIsKeptWholeAndPushesTheFollowingItems) {
  // The fax item is 20 bytes; a 21-byte value is kept whole, so the e-mail
  // item written before it and the rest of the record move one byte right.
  std::vector<std::string> lines =
      Big5Lines({"電子郵箱1：a@b.tw", "傳真號碼1：A一二三四五六七八九十", "英文名稱1：ALPHA"});
  NX101ManufacturerCaptionsToRecords(lines);
  ASSERT_EQ(lines.size(), 1u);
  // The usual 1033 bytes plus the one in excess; the e-mail item moves from 978 to 979.
  EXPECT_EQ(lines[0].size(), 1034u);
  EXPECT_EQ(Item(lines[0], 957, 21), "A一二三四五六七八九十");
  EXPECT_EQ(Item(lines[0], 978, 1), " ");
  EXPECT_EQ(Item(lines[0], 979, 6), "a@b.tw");
  EXPECT_EQ(Item(lines[0], 1, 5), "ALPHA");
}

TEST_F(ManufacturerRecordsTest, LongLinesLeaveX101ListAlone) {
  // The first line has 11 + 490 = 501 bytes. It keeps the short second line from being converted
  // too.
  std::vector<std::string> lines = {Utf8ToBig5("中文名稱1：") + std::string(490, 'x'),
                                    Utf8ToBig5("英文名稱1：A")};
  const std::vector<std::string> before = lines;
  ManufacturerCaptionsToRecords(lines);
  EXPECT_EQ(lines, before);
}

TEST_F(ManufacturerRecordsTest, X301MapFromTheFieldMap) {
  // Three adjoining items make a record of 10 + 4 + 6 = 20 bytes.
  XNoMapPositionHook() = [](const std::string& key, int& pos, int& len) {
    if (key == "X301192")
      pos = 1, len = 10;
    else if (key == "X301193")
      pos = 11, len = 4;
    else if (key == "X301194")
      pos = 15, len = 6;
    else
      return false;
    return true;
  };
  // Records are ordered by number, not by input. Manufacturer 1 has no name, so its first ten
  // bytes are blank.
  std::vector<std::string> lines = Big5Lines({"製造商名稱2：乙", "製造商代號2：B2", "製造商代號1：A1"});
  X301ManufacturerCaptionsToRecords(lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Big5ToUtf8(lines[0]), "          A1        ");
  EXPECT_EQ(Big5ToUtf8(lines[1]), "乙        B2        ");
  // Without a field map the X301 list stays as it is.
  XNoMapPositionHook() = nullptr;
  X301ManufacturerFieldMap().assign(3, {});
  std::vector<std::string> untouched = Big5Lines({"製造商名稱1：乙"});
  X301ManufacturerCaptionsToRecords(untouched);
  EXPECT_EQ(untouched.size(), 1u);
}

TEST_F(ManufacturerRecordsTest, X101MapGivesItemLengths) {
  XNoMapPositionHook() = [](const std::string& key, int& pos, int& len) {
    if (key != "X101150") return false;
    pos = 936, len = 30;
    return true;
  };
  LoadX101ManufacturerFieldMap();
  EXPECT_EQ(X101ManufacturerFieldMap()[5].DataLen, 30);
  EXPECT_EQ(ManufacturerItemLengths()[5], 30);
  // TearDown does not assign this length table, so the test sets the item itself.
  ManufacturerItemLengths()[5] = 20;
}

}  // namespace
}  // namespace vyr
