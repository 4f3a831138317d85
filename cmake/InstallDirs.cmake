# Where things go when installed (GNUInstallDirs), decided before any target
# exists because the program needs to know where its help page and its
# driver lie relative to itself. On a multiarch system libraries go to
# lib/<arch> under any prefix.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)

# The program's data folder (help page), its private library folder (the
# card's driver, which is no library to link against: the loader's cache
# and search path know nothing of it, so the program finds it from its own
# location after the bare name) and the simulated VISA library's folder
# inside it, each as seen from the folder of the program. The build tree
# has the same shape, so a built program finds its help page and driver too.
set(CVS_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/cvs7316)
set(CVS_LIB_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cvs7316)
set(CVS_SIM_INSTALL_DIR ${CVS_LIB_INSTALL_DIR}/sim)
file(RELATIVE_PATH CVS_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/cvs7316)
file(RELATIVE_PATH CVS_LIB_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/cvs7316)
set(CVS_SIM_FROM_BIN ${CVS_LIB_FROM_BIN}/sim)
foreach(kind DATA LIB SIM)
  cmake_path(ABSOLUTE_PATH CVS_${kind}_FROM_BIN BASE_DIRECTORY ${CVS_BIN_DIR} NORMALIZE
             OUTPUT_VARIABLE CVS_${kind}_BUILD_DIR)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${CVS_${kind}_BUILD_DIR} NORMALIZE cvs_in_tree)
  if(NOT cvs_in_tree)
    message(WARNING "${CVS_${kind}_BUILD_DIR} lies outside the build tree: the folders under the prefix "
                    "(${CMAKE_INSTALL_PREFIX}) do not lie beside the program folder (${CMAKE_INSTALL_FULL_BINDIR}); "
                    "the installed program finds its files, the built one does not.")
  endif()
endforeach()
configure_file(cmake/InstallDirs.h.in ${CMAKE_BINARY_DIR}/generated/cvs/InstallDirs.h @ONLY)
