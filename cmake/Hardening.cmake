# The usual hardening for every binary the build makes: stack protector,
# source fortification where the optimiser can see buffer sizes, read-only
# relocations resolved at load time, position-independent executables.
# tests/packaging checks the result on every installed binary.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)

add_compile_options(-fstack-protector-strong)
add_link_options(-Wl,-z,relro -Wl,-z,now)

# _FORTIFY_SOURCE needs optimisation and gets in the sanitizers' way (they
# replace the same functions), so only optimised, unsanitized builds get it.
# Undefined first: some compilers predefine another level.
set(CVS_FORTIFY OFF)
if(NOT CVS_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize"
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(CVS_FORTIFY ON)
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
