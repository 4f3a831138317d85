# What `cmake --install` puts where (cmake/InstallDirs.cmake decides the
# folders), split into the components that become the Debian packages
# (debian/rules installs each component into its own package):
#   panel         the program, its driver and our VISA library in the
#                 private folder, help page,
#                 desktop entry, icons, man page, AppStream metadata -> cvs7316
#   sim           the simulated VISA library in its private folder, the
#                 launcher that puts it on the loader path, the bench
#                 server, their docs and example benches     -> cvs7316-sim
#   regmacro      libregmacro.so.1                           -> libregmacro1
#   regmacro_dev  header, link name, pkg-config, CMake package -> libregmacro-dev
# Files only a package has (copyright, changelog, maintainer scripts, the
# systemd unit) live in debian/ and are installed by debhelper alone.

set(cvs_pkg_out ${CMAKE_BINARY_DIR}/packaging)
set(cvs_pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(cvs_doc_root ${CMAKE_INSTALL_DATAROOTDIR}/doc)
set(CVS_APP_ID org.example.cvs7316)
set(CVS_HOMEPAGE https://cvs7316.example.org/)

# Files made from packaging/*.in and docs/, built with the program.
set(cvs_made_files)
function(cvs_gzip_file in out)
  add_custom_command(OUTPUT ${out}
    COMMAND gzip -9 -n -c ${in} > ${out}
    DEPENDS ${in} VERBATIM)
  set(cvs_made_files ${cvs_made_files} ${out} PARENT_SCOPE)
endfunction()

# --- the program (cvs7316) ---------------------------------------------------
install(TARGETS cvs7316 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT panel)
# The driver is no library to link against: it goes to the program's private
# folder, where the program looks after the loader's own search.
install(TARGETS cvr7316_driver LIBRARY DESTINATION ${CVS_LIB_INSTALL_DIR} COMPONENT panel NAMELINK_SKIP)
# Our VISA library beside it, for machines without a vendor's: the program
# tries libvisa.so and libvisa.so.0 on the loader path first, so a vendor's
# still wins, and only then this copy (by its soname; no link name).
install(TARGETS visa LIBRARY DESTINATION ${CVS_LIB_INSTALL_DIR} COMPONENT panel NAMELINK_SKIP)
# Its VXI-11 transport, which it loads from its own folder on first use
# (the simulator's folder reaches it through the link to this library).
install(TARGETS visa_vxi11_module LIBRARY DESTINATION ${CVS_LIB_INSTALL_DIR} COMPONENT panel)
install(FILES res/cvr7316.hlp DESTINATION ${CVS_DATA_INSTALL_DIR} COMPONENT panel)
install(FILES ${cvs_pkg_src}/${CVS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT panel)
foreach(size 16 32 48 64 128 256)
  install(FILES ${cvs_pkg_src}/icons/cvs7316-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${CVS_APP_ID}.png COMPONENT panel)
endforeach()
foreach(entry ${CVS_APP_ID} ${CVS_APP_ID}.sim)
  configure_file(${cvs_pkg_src}/${entry}.metainfo.xml.in ${cvs_pkg_out}/${entry}.metainfo.xml @ONLY)
endforeach()
install(FILES ${cvs_pkg_out}/${CVS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT panel)

# Man pages are installed compressed, as Debian wants them.
cmake_path(APPEND cvs_prefix_word "prefix" ${CVS_DATA_INSTALL_DIR} OUTPUT_VARIABLE CVS_DATA_FILES_DIR)
cmake_path(APPEND cvs_prefix_word "prefix" ${CVS_LIB_INSTALL_DIR} OUTPUT_VARIABLE CVS_LIB_FILES_DIR)
cmake_path(APPEND cvs_prefix_word "prefix" ${CVS_SIM_INSTALL_DIR} OUTPUT_VARIABLE CVS_SIM_FILES_DIR)
set(CVS_DOC_INSTALL_DIR ${cvs_doc_root}/cvs7316-sim)
cmake_path(APPEND cvs_prefix_word "prefix" ${CVS_DOC_INSTALL_DIR} OUTPUT_VARIABLE CVS_DOC_FILES_DIR)
foreach(page cvs7316 cvs7316-sim visa-bench-server)
  configure_file(${cvs_pkg_src}/${page}.1.in ${cvs_pkg_out}/${page}.1 @ONLY)
  cvs_gzip_file(${cvs_pkg_out}/${page}.1 ${cvs_pkg_out}/${page}.1.gz)
endforeach()
install(FILES ${cvs_pkg_out}/cvs7316.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT panel)

# The label, interlock and setup formats with example files.
install(FILES docs/labels.md docs/setups.md DESTINATION ${cvs_doc_root}/cvs7316 COMPONENT panel)
install(FILES docs/examples/rack.lbl docs/examples/rack.setup DESTINATION ${cvs_doc_root}/cvs7316/examples COMPONENT panel)

# --- cvs7316-ctl, the card from a shell (in the cvs7316 package) --------------
install(TARGETS cvs7316-ctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT panel)
configure_file(${cvs_pkg_src}/cvs7316-ctl.1.in ${cvs_pkg_out}/cvs7316-ctl.1 @ONLY)
cvs_gzip_file(${cvs_pkg_out}/cvs7316-ctl.1 ${cvs_pkg_out}/cvs7316-ctl.1.gz)
install(FILES ${cvs_pkg_out}/cvs7316-ctl.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT panel)
install(FILES ${cvs_pkg_src}/cvs7316-ctl.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME cvs7316-ctl COMPONENT panel)

# --- the simulated bench (cvs7316-sim) ----------------------------------------
# Never beside the system's libraries: a vendor's libvisa.so there stays the
# one every other program gets.
# The library itself is the panel's copy one folder up (this package depends
# on that exact cvs7316): only links here, so one file is packaged once.
set(cvs_sim_links ${cvs_pkg_out}/sim-links)
file(MAKE_DIRECTORY ${cvs_sim_links})
file(CREATE_LINK ../libvisa.so.0 ${cvs_sim_links}/libvisa.so.0 SYMBOLIC)
file(CREATE_LINK libvisa.so.0 ${cvs_sim_links}/libvisa.so SYMBOLIC)
install(FILES ${cvs_sim_links}/libvisa.so.0 ${cvs_sim_links}/libvisa.so DESTINATION ${CVS_SIM_INSTALL_DIR} COMPONENT sim)
install(PROGRAMS ${CVS_BIN_DIR}/cvs7316-sim DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sim)
install(FILES ${cvs_pkg_src}/${CVS_APP_ID}.sim.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT sim)
install(FILES ${cvs_pkg_out}/${CVS_APP_ID}.sim.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT sim)
install(FILES ${cvs_pkg_out}/cvs7316-sim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT sim)
# The docs as an installed user reads them: the commands they show are the
# installed ones (packaging/installed-docs.sed.in), the benches the examples.
set(CVS_DOC_FULL_DIR ${CMAKE_INSTALL_FULL_DATAROOTDIR}/doc/cvs7316-sim)
configure_file(${cvs_pkg_src}/installed-docs.sed.in ${cvs_pkg_out}/installed-docs.sed @ONLY)
foreach(doc bench.md lan.md)
  add_custom_command(OUTPUT ${cvs_pkg_out}/${doc}
    COMMAND sed -f ${cvs_pkg_out}/installed-docs.sed ${PROJECT_SOURCE_DIR}/docs/${doc} > ${cvs_pkg_out}/${doc}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${doc} ${cvs_pkg_out}/installed-docs.sed VERBATIM)
  list(APPEND cvs_made_files ${cvs_pkg_out}/${doc})
  install(FILES ${cvs_pkg_out}/${doc} DESTINATION ${CVS_DOC_INSTALL_DIR} COMPONENT sim)
endforeach()
file(GLOB cvs_example_benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/examples/*.yaml)
list(APPEND cvs_example_benches ${PROJECT_SOURCE_DIR}/platform/visa-bench-server/gateway.yaml)
install(FILES ${cvs_example_benches} DESTINATION ${CVS_DOC_INSTALL_DIR}/examples COMPONENT sim)
# The same simulated instruments on the network, for clients on other machines.
install(TARGETS visa-bench-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sim)
install(FILES ${cvs_pkg_out}/visa-bench-server.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT sim)

# --- the macro library (libregmacro1, libregmacro-dev) ------------------------
install(TARGETS regmacro EXPORT regmacroTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT regmacro NAMELINK_COMPONENT regmacro_dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES regmacro/include/regmacro/regmacro.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/regmacro COMPONENT regmacro_dev)
# The header's VISA types go with it, private to it: regmacro.h finds them
# beside itself, and a vendor's visatype.h elsewhere stays untouched.
install(FILES platform/visa/include/visa/visatype.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/regmacro/visa COMPONENT regmacro_dev)

include(CMakePackageConfigHelpers)
set(cvs_cmake_pkg_dir ${CMAKE_INSTALL_LIBDIR}/cmake/regmacro)
install(EXPORT regmacroTargets NAMESPACE regmacro:: DESTINATION ${cvs_cmake_pkg_dir} COMPONENT regmacro_dev)
configure_package_config_file(${cvs_pkg_src}/regmacroConfig.cmake.in ${cvs_pkg_out}/regmacroConfig.cmake
  INSTALL_DESTINATION ${cvs_cmake_pkg_dir})
write_basic_package_version_file(${cvs_pkg_out}/regmacroConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${cvs_pkg_out}/regmacroConfig.cmake ${cvs_pkg_out}/regmacroConfigVersion.cmake
  DESTINATION ${cvs_cmake_pkg_dir} COMPONENT regmacro_dev)

# pkg-config wants an absolute prefix, and the packages install under another
# prefix than the build was configured with: the file is written at install
# time, from the prefix of that install.
set(CVS_PC_PREFIX @CVS_PC_PREFIX@)
configure_file(${cvs_pkg_src}/regmacro.pc.in ${cvs_pkg_out}/regmacro.pc.in @ONLY)
install(CODE "
  set(CVS_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/regmacro.pc\")
  configure_file(\"${cvs_pkg_out}/regmacro.pc.in\" \"\${pc}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")
  message(STATUS \"Installing: \${pc}\")
" COMPONENT regmacro_dev)

# A library installed by hand is found by bare name only once the loader's
# cache knows it; a package's trigger does the same (debhelper's).
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND EXISTS /sbin/ldconfig)
    execute_process(COMMAND /sbin/ldconfig RESULT_VARIABLE rc ERROR_QUIET)
  endif()
" COMPONENT regmacro)

# --- the build tree in the installed shape ------------------------------------
# The built program finds its driver, and the built launcher its simulated
# VISA library, where the installed ones do: links into the private folders.
configure_file(${cvs_pkg_src}/cvs7316-sim.in ${CVS_BIN_DIR}/cvs7316-sim @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(cvs_tree_links)
foreach(link
    "${CVS_LIB_BUILD_DIR}/cvr7316_32.so:cvr7316_driver" "${CVS_LIB_BUILD_DIR}/libvisa.so.0:visa"
    "${CVS_SIM_BUILD_DIR}/libvisa.so:visa" "${CVS_SIM_BUILD_DIR}/libvisa.so.0:visa")
  string(REPLACE ":" ";" link ${link})
  list(GET link 0 path)
  list(GET link 1 target)
  cmake_path(GET path PARENT_PATH folder)
  list(APPEND cvs_tree_links
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${target}> ${path})
endforeach()
add_custom_command(OUTPUT ${cvs_pkg_out}/build-tree-layout.stamp ${cvs_tree_links}
  COMMAND ${CMAKE_COMMAND} -E touch ${cvs_pkg_out}/build-tree-layout.stamp
  DEPENDS cvr7316_driver visa VERBATIM)
add_custom_target(cvs_build_tree_layout ALL DEPENDS ${cvs_pkg_out}/build-tree-layout.stamp)

add_custom_target(cvs_packaging_files ALL DEPENDS ${cvs_made_files})
