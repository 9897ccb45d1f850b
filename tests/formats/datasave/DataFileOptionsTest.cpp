/*
 * Tests the text form of a data file's options, its parser, and the file kept in a folder. Options
 * go out as key=value lines, come back through ParseEntryParamText or LoadEntryParamFile, and
 * reach the rest of the program through ApplyDataFileOptions, which copies them into Global.
 * CurrentDataFileOptions collects them from there again.
 */
#include "formats/datasave/DataFileOptions.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/system/AtomicFile.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DataFileOptionsTest : public test::ProgramTest {};

// Sets some members and leaves others at their defaults, so the expected text also shows how an
// unset flag (No) and an unset string (nothing after the sign) are written.
DataFileOptions LockedFileOptions() {
  DataFileOptions options;
  options.UnderLineKeepPos = true;
  options.PrintUnderLine = false;
  options.LockedByUser = true;
  options.SuspendFormular = "FI01,FM02";
  options.DataLoginUser = "ANN";
  options.DataTables = "/forms/VYRI.DBT";
  options.DataIEType = "I";
  options.ItemJumper = " ^ ^";
  options.StatJumper = " ^ ^";
  options.PK15Jumper = "^";
  return options;
}

TEST_F(DataFileOptionsTest, TextListsEveryKeyInOrderAndReadsBack) {
  const DataFileOptions options = LockedFileOptions();
  const std::string text = EntryParamText(options);
  EXPECT_EQ(text,
            "UnderLineKeepPos=Yes\r\nPrintUnderLine=No\r\nBigBPrintUnderLine=No\r\nDataFileReadOnly=No\r\n"
            "LockedByEDI=No\r\nLockedByUser=Yes\r\nUseOneBigBMark=No\r\nSuspendFormular=FI01,FM02\r\n"
            "SuspendEntry=\r\nSuspendBody=\r\nDataLoginUser=ANN\r\nDataTables=/forms/VYRI.DBT\r\n"
            "DataIEType=I\r\nPK16Jumper=\r\nPK15Jumper=^\r\nPK13Jumper=\r\nStatJumper= ^ ^\r\n"
            "PakgJumper=\r\nItemJumper= ^ ^\r\n");
  EXPECT_EQ(ParseEntryParamText(text), options);
}

TEST_F(DataFileOptionsTest, ReadingRules) {
  // DataTables=a=b is split at its first equals sign, which leaves a=b as the value; the line
  // without a sign is passed over.
  const DataFileOptions read = ParseEntryParamText(
      "LockedByEDI=yes\r\nItemJumper= ^ ^\r\nDataTables=a=b\r\nlockedbyuser=Yes\r\nno equals sign\r\n"
      "DataIEType=E\r\nDataIEType=I\r\n");
  EXPECT_FALSE(read.LockedByEDI);   // only "Yes" counts
  EXPECT_FALSE(read.LockedByUser);  // keys are compared with their capitals
  EXPECT_EQ(read.ItemJumper, " ^ ^");
  EXPECT_EQ(read.DataTables, "a=b");
  EXPECT_EQ(read.DataIEType, "E");    // the first line of a key counts
  EXPECT_FALSE(read.PrintUnderLine);  // an absent flag is off
  EXPECT_EQ(read.SuspendBody, "");
}

TEST_F(DataFileOptionsTest, FileRoundTripAndProgramWideOptions) {
  const DataFileOptions options = LockedFileOptions();
  ASSERT_TRUE(WriteEntryParamFile(Folder(), options));
  DataFileOptions read;
  ASSERT_TRUE(LoadEntryParamFile(Folder(), read));
  EXPECT_EQ(read, options);

  ApplyDataFileOptions(read);
  EXPECT_TRUE(Global.LockedByUser);
  // The options hold the tables as one string, Global as a list; a single path becomes a list of
  // one element.
  EXPECT_EQ(Global.DataTables, std::vector<std::string>{"/forms/VYRI.DBT"});
  EXPECT_EQ(CurrentDataFileOptions(), options);

  // Starts filled, so a failed load that cleared or changed the options would show.
  DataFileOptions untouched = options;
  EXPECT_FALSE(LoadEntryParamFile(Folder() + "none/", untouched));
  EXPECT_EQ(untouched, options);
}

}  // namespace
}  // namespace vyr
