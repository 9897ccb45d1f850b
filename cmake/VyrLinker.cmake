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
