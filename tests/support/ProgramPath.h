// Where the tests find the program built beside them, and its shipped
// folders (MasterForms, Help, Image) next to it. The path is worked out at
// run time from the test executable's own place, so that no absolute build
// path is compiled into the tests (which would keep one checkout's compiled
// tests from serving another through the compiler cache).
#pragma once

namespace vyr::test {

// The program's executable, e.g. /work/x/build/test/src/vyr.
const char* ProgramExecutablePath();

}  // namespace vyr::test

#define VYR_EXECUTABLE ::vyr::test::ProgramExecutablePath()
