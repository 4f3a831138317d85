# The address sanitizer's runtime replaces libtirpc's XDR functions and looks
# the real ones up once, when the program starts. A program that gets
# libtirpc only later, by loading libvisa.so at run time, would then call
# through an empty pointer on its first VXI-11 link: sanitized programs take
# libtirpc from the start.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CVS_SANITIZER_TIRPC REQUIRED libtirpc)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,--push-state,--no-as-needed -ltirpc -Wl,--pop-state")
endif()
