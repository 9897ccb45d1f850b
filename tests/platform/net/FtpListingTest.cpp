/*
 * Feeds listing text to ParseFtpListing as an FTP server would send it and compares the entries,
 * with no network involved. The current time is passed in, because Unix lines often leave out the
 * year and it must be worked out from that moment. Lines that do not parse are dropped without
 * stopping the rest.
 */
#include "platform/net/FtpListing.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(FtpListingTest, UnixAndDosLines) {
  const TDateTime today = EncodeDate(2026, 12, 13) + 0.5;
  const std::string listing =
      "total 12\r\n"
      "drwxr-xr-x    2 ftp      ftp          4096 Dec 13 09:05 reply files\r\n"
      "-rw-r--r--    1 ftp      ftp       1234567 Dec 20 23:59 last-year.txt\r\n"
      "-rw-r--r--    1 ftp      ftp            10 Mar  1  2024 old.DBD\r\n"
      "lrwxrwxrwx    1 root     root            7 Jan  5 10:00 in -> inbox\r\n"
      "12-13-26  01:30PM       <DIR>          DOS folder\r\n"
      "01-02-2026  12:05AM                 2048 dos.txt\r\n"
      "\r\n"
      "garbage line\r\n";
  const std::vector<FtpListEntry> entries = ParseFtpListing(listing, today);
  ASSERT_EQ(entries.size(), 6u);
  const struct {
    const char* Name;
    FtpEntryKind Kind;
    std::int64_t Size;
    TDateTime Modified;
  } expected[] = {
      {"reply files", FtpEntryKind::Folder, 4096, EncodeDate(2026, 12, 13) + EncodeTime(9, 5, 0, 0)},
      // A day after today without a year is last year's.
      {"last-year.txt", FtpEntryKind::File, 1234567, EncodeDate(2025, 12, 20) + EncodeTime(23, 59, 0, 0)},
      {"old.DBD", FtpEntryKind::File, 10, EncodeDate(2024, 3, 1)},
      {"in", FtpEntryKind::Link, 7, EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0)},
      {"DOS folder", FtpEntryKind::Folder, 0, EncodeDate(2026, 12, 13) + EncodeTime(13, 30, 0, 0)},
      {"dos.txt", FtpEntryKind::File, 2048, EncodeDate(2026, 1, 2) + EncodeTime(0, 5, 0, 0)},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(entries[i].Name, expected[i].Name);
    EXPECT_EQ(entries[i].Kind, expected[i].Kind);
    EXPECT_EQ(entries[i].Size, expected[i].Size);
    // Times are fractions of a day added to a date, so they are compared with a tolerance of about
    // a tenth of a second.
    EXPECT_NEAR(entries[i].Modified, expected[i].Modified, 1e-6);
  }
  EXPECT_EQ(entries[0].Owner, "ftp");
  EXPECT_EQ(entries[0].Permissions, "rwxr-xr-x");
  // A line that gives a year has no time of day. The entry then stands at midnight, and HasTime
  // tells that apart from a real 00:00.
  EXPECT_FALSE(entries[2].HasTime);
}

// A server's line with a number past what its field holds is no entry; the
// listing goes on (such a line once ended the program).
TEST(FtpListingTest, NumbersPastTheirFieldMakeNoEntry) {
  // The sizes exceed 64 bits, and the day, year and hour exceed 32 bits. The good line comes last,
  // so finding it proves that parsing went on after every bad one.
  const TDateTime today = EncodeDate(2026, 12, 13) + 0.5;
  const std::string listing =
      "-rw-r--r--   1 ftp ftp 102444444444444444444444 Dec 13 12:00 huge.XML\r\n"
      "-rw-r--r--   1 ftp ftp 10 Dec 99999999999 12:00 day.XML\r\n"
      "-rw-r--r--   1 ftp ftp 10 Dec 13 99999999999 year.XML\r\n"
      "-rw-r--r--   1 ftp ftp 10 Dec 13 99999999999:00 hour.XML\r\n"
      "12-13-26  01:30PM  99999999999999999999999 dos.XML\r\n"
      "-rw-r--r--   1 ftp ftp 10 Dec 13 12:00 fine.XML\r\n";
  const std::vector<FtpListEntry> entries = ParseFtpListing(listing, today);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "fine.XML");
}

}  // namespace
}  // namespace vyr
