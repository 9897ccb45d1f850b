/*
 * Tests that the version comes from an installed hook, that a missing hook or an empty answer
 * falls back to 01.00.24, and that versions compare as text.
 */
#include "edi/singlewindow/messages/PlugInVersion.h"

#include <gtest/gtest.h>

#include "support/ScopedHooks.h"

namespace vyr {
namespace {

TEST(PlugInVersionTest, TheProvidersVersionComparedAsText) {
  EXPECT_EQ(PlugInVersion(), "01.00.24");
  test::ScopedHooks hooks;
  std::string found;
  hooks.Install(&PlugInVersionHooks::Version, [&] { return found; });
  EXPECT_EQ(PlugInVersion(), "01.00.24");
  found = "01.02.03";
  EXPECT_TRUE(PlugInVersionAtLeast("01.01.10"));
  EXPECT_TRUE(PlugInVersionAtLeast("01.02.03"));
  // The zero-padded parts make text order work: 02 sorts before 10.
  EXPECT_FALSE(PlugInVersionAtLeast("01.10.00"));
}

}  // namespace
}  // namespace vyr
