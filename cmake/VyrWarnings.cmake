# Warnings are errors everywhere; the test build adds the sanitizers.
add_library(vyr_options INTERFACE)
target_compile_options(vyr_options INTERFACE -Wall -Wextra -Werror)
# GCC 12's optimiser reports false overlaps and uninitialised reads inside
# inlined std::string and std::variant code; in optimised builds these stay
# warnings so that a library false positive cannot stop the program's build.
target_compile_options(vyr_options INTERFACE
  $<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict;-Wno-error=maybe-uninitialized;-Wno-error=stringop-overflow;-Wno-error=array-bounds;-Wno-error=format-truncation>)
if(VYR_SANITIZE)
  target_compile_options(vyr_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vyr_options INTERFACE -fsanitize=address,undefined)
endif()
