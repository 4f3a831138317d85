# Where things go when installed (GNUInstallDirs), decided before any target
# exists because the program needs to know where its help page lies
# relative to itself. On a multiarch system libraries go to lib/<arch> under
# any prefix: the loader searches /usr/local/lib/<arch> as well.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)

# The program's data folder (help page) and the simulated VISA library's
# private folder, each as seen from the folder of the program. The build
# tree has the same shape, so a built program finds its help page too.
set(CVS_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/cvs7316)
set(CVS_SIM_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cvs7316/sim)
file(RELATIVE_PATH CVS_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/cvs7316)
file(RELATIVE_PATH CVS_SIM_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/cvs7316/sim)
cmake_path(ABSOLUTE_PATH CVS_DATA_FROM_BIN BASE_DIRECTORY ${CVS_BIN_DIR} NORMALIZE OUTPUT_VARIABLE CVS_DATA_BUILD_DIR)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${CVS_DATA_BUILD_DIR} NORMALIZE cvs_data_in_tree)
if(NOT cvs_data_in_tree)
  message(WARNING "The data folder (${CMAKE_INSTALL_FULL_DATADIR}) does not lie beside the program folder "
                  "(${CMAKE_INSTALL_FULL_BINDIR}): the installed program finds its help page, the built one does not.")
endif()
configure_file(cmake/InstallDirs.h.in ${CMAKE_BINARY_DIR}/generated/cvs/InstallDirs.h @ONLY)
