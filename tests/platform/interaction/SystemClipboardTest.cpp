#include "platform/interaction/SystemClipboard.h"

#include <gtest/gtest.h>

#include "platform/interaction/ui/QtClipboard.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace vyr::literals;

// Big5 text crosses both clipboards unchanged, a Chinese character whose
// trail byte is a backslash included.
TEST(SystemClipboardTest, BigFiveTextRoundTrips) {
  const std::string text = "許功蓋\t品名"_b5 + "\r\nA-1\r\n";
  MemoryClipboard memory;
  QtClipboard desktop;
  for (SystemClipboard* clipboard :
       {static_cast<SystemClipboard*>(&memory), static_cast<SystemClipboard*>(&desktop)}) {
    ASSERT_TRUE(clipboard->SetText(text));
    EXPECT_EQ(clipboard->Text(), text);
  }
  InstallClipboard(nullptr);
  EXPECT_EQ(CurrentClipboard().Text(), "") << "a fresh in-memory clipboard";
}

}  // namespace
}  // namespace vyr
