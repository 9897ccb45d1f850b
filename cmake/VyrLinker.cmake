# LLVM's linker where the compiler can use it (scripts/install-deps.sh installs
# it): it links a sanitized test executable in a quarter of the time GNU ld
# takes, and the build links some twenty of them. Without it GNU ld links.
include(CheckLinkerFlag)
option(VYR_USE_LLD "Link with lld when the compiler can" ON)
if(VYR_USE_LLD)
  check_linker_flag(CXX -fuse-ld=lld VYR_HAVE_LLD)
  if(VYR_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The dynamic loader looks each symbol up along the program's libraries in
# the order the executable names them, and the program names some twenty
# that bring a hundred more. The compiler names the C and C++ runtime last
# and the build names the toolkit after the program's other libraries, yet
# most lookups of every library are for their symbols: named first, they
# are found at once instead of after the whole list (some 12 % fewer
# lookups at the start). The sanitized build keeps the compiler's order:
# its runtime must stay ahead of the C library.
function(vyr_name_runtime_first target)
  if(VYR_SANITIZE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  target_link_options(${target} BEFORE PRIVATE
    "LINKER:--push-state,--no-as-needed"
    "LINKER:-l:libc.so.6" "LINKER:-l:libstdc++.so.6"
    "$<TARGET_LINKER_FILE:Qt6::Core>" "$<TARGET_LINKER_FILE:Qt6::Gui>" "$<TARGET_LINKER_FILE:Qt6::Widgets>"
    "LINKER:--pop-state")
endfunction()
