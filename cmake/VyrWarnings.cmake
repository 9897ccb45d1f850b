# Warnings are errors everywhere; the test build adds the sanitizers.
add_library(vyr_options INTERFACE)
target_compile_options(vyr_options INTERFACE -Wall -Wextra -Werror)
# Debug information names the source folder relatively, so that objects do
# not depend on where the checkout lies (the compiler cache hashes the working
# folder of a debug build after this mapping).
target_compile_options(vyr_options INTERFACE -fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
# GCC 12's optimiser reports false overlaps and uninitialised reads inside
# inlined std::string and std::variant code; in optimised builds these stay
# warnings so that a library false positive cannot stop the program's build.
target_compile_options(vyr_options INTERFACE
  $<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict;-Wno-error=maybe-uninitialized;-Wno-error=stringop-overflow;-Wno-error=stringop-overread;-Wno-error=array-bounds;-Wno-error=format-truncation>)
# float-cast-overflow is not part of "undefined" in GCC: a double too big for
# its integer must stop the test run as well.
if(VYR_SANITIZE)
  target_compile_options(vyr_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
    -fno-omit-frame-pointer)
  target_link_options(vyr_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  # Line tables and function names are what the sanitizers' stack traces
  # need; full debug information (types, locals) made every test executable
  # several hundred megabytes and every compile and link slower.
  # Globals get no redzones: GCC would pad every one of UBSan's check records
  # (one per checked operation) as well, which quadrupled the data of each
  # object and made each test process register and, at exit, scan for leaks
  # some 250 MB at start. Heap and stack overflows are caught as before.
  target_compile_options(vyr_options INTERFACE -g1 --param=asan-globals=0)
endif()
