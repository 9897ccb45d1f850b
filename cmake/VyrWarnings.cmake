# Warnings are errors everywhere; the test build adds the sanitizers.
add_library(vyr_options INTERFACE)
target_compile_options(vyr_options INTERFACE -Wall -Wextra -Werror)
if(VYR_SANITIZE)
  target_compile_options(vyr_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vyr_options INTERFACE -fsanitize=address,undefined)
endif()
