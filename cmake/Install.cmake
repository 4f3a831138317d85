# What `cmake --install` puts where (cmake/InstallDirs.cmake decides the
# folders), split into the components that become the Debian packages:
#   panel         the program, its driver, help page, desktop entry, icons,
#                 man page, AppStream metadata          -> cvs7316
#   sim           the simulated VISA library in its private folder and the
#                 launcher that puts it on the loader path -> cvs7316-sim
#   regmacro      libregmacro.so.1                        -> libregmacro1
#   regmacro_dev  header, link name, pkg-config, CMake package -> libregmacro-dev

# The date of the release named by the project version; man pages, the
# AppStream release and the package changelog show it.
set(CVS_RELEASE_DATE 2026-12-31)
execute_process(COMMAND date -u -R -d ${CVS_RELEASE_DATE}
  OUTPUT_VARIABLE CVS_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CVS_MAINTAINER "cvs7316 developers <cvs7316@example.org>")

set(cvs_pkg_out ${CMAKE_BINARY_DIR}/packaging)
set(cvs_pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(cvs_doc_root ${CMAKE_INSTALL_DATAROOTDIR}/doc)

# --- the program (cvs7316) ---------------------------------------------------
install(TARGETS cvs7316 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT panel)
# The driver is loaded by bare name, so it goes where the loader looks.
install(TARGETS cvr7316_driver LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT panel NAMELINK_SKIP)
install(FILES res/cvr7316.hlp DESTINATION ${CVS_DATA_INSTALL_DIR} COMPONENT panel)
install(FILES ${cvs_pkg_src}/cvs7316.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT panel)
foreach(size 16 32 48 64 128 256)
  install(FILES ${cvs_pkg_src}/icons/cvs7316-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME cvs7316.png COMPONENT panel)
endforeach()
configure_file(${cvs_pkg_src}/cvs7316.metainfo.xml.in ${cvs_pkg_out}/cvs7316.metainfo.xml @ONLY)
install(FILES ${cvs_pkg_out}/cvs7316.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT panel)

# Man pages and changelogs are installed compressed, as Debian wants them.
cmake_path(APPEND cvs_prefix_word "prefix" ${CVS_DATA_INSTALL_DIR} OUTPUT_VARIABLE CVS_DATA_FILES_DIR)
cmake_path(APPEND cvs_prefix_word "prefix" ${CMAKE_INSTALL_LIBDIR} OUTPUT_VARIABLE CVS_LIB_FILES_DIR)
cmake_path(APPEND cvs_prefix_word "prefix" ${CVS_SIM_INSTALL_DIR} OUTPUT_VARIABLE CVS_SIM_FILES_DIR)
cmake_path(APPEND cvs_prefix_word "prefix" ${cvs_doc_root}/cvs7316-sim OUTPUT_VARIABLE CVS_DOC_FILES_DIR)
set(cvs_gz_files)
function(cvs_gzip_file in out)
  add_custom_command(OUTPUT ${out}
    COMMAND gzip -9 -n -c ${in} > ${out}
    DEPENDS ${in} VERBATIM)
  set(cvs_gz_files ${cvs_gz_files} ${out} PARENT_SCOPE)
endfunction()
foreach(page cvs7316 cvs7316-sim visa-bench-server)
  configure_file(${cvs_pkg_src}/${page}.1.in ${cvs_pkg_out}/${page}.1 @ONLY)
  cvs_gzip_file(${cvs_pkg_out}/${page}.1 ${cvs_pkg_out}/${page}.1.gz)
endforeach()
install(FILES ${cvs_pkg_out}/cvs7316.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT panel)

# --- the simulated bench (cvs7316-sim) ----------------------------------------
# Never beside the system's libraries: a vendor's libvisa.so there stays the
# one every other program gets.
install(TARGETS visa LIBRARY DESTINATION ${CVS_SIM_INSTALL_DIR} COMPONENT sim NAMELINK_COMPONENT sim)
configure_file(${cvs_pkg_src}/cvs7316-sim.in ${cvs_pkg_out}/cvs7316-sim @ONLY)
install(PROGRAMS ${cvs_pkg_out}/cvs7316-sim DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sim)
install(FILES ${cvs_pkg_src}/cvs7316-sim.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT sim)
install(FILES ${cvs_pkg_out}/cvs7316-sim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT sim)
install(FILES docs/bench.md docs/lan.md DESTINATION ${cvs_doc_root}/cvs7316-sim COMPONENT sim)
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

# --- per-package documents Debian asks for ------------------------------------
configure_file(${cvs_pkg_src}/changelog.in ${cvs_pkg_out}/changelog @ONLY)
cvs_gzip_file(${cvs_pkg_out}/changelog ${cvs_pkg_out}/changelog.gz)
foreach(pair panel:cvs7316 sim:cvs7316-sim regmacro:libregmacro1 regmacro_dev:libregmacro-dev)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${cvs_pkg_src}/copyright ${cvs_pkg_out}/changelog.gz
    DESTINATION ${cvs_doc_root}/${package} COMPONENT ${component})
  if(EXISTS ${cvs_pkg_src}/debian/${package}.lintian-overrides)
    install(FILES ${cvs_pkg_src}/debian/${package}.lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package} COMPONENT ${component})
  endif()
endforeach()

add_custom_target(cvs_packaging_files ALL DEPENDS ${cvs_gz_files})

# A library installed by hand is found by bare name only once the loader's
# cache knows it.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND EXISTS /sbin/ldconfig)
    execute_process(COMMAND /sbin/ldconfig RESULT_VARIABLE rc ERROR_QUIET)
  endif()
" COMPONENT panel)
