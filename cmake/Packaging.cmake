# Debian packages from the install components (cmake/Install.cmake), one
# package each, by `make package` (CPack's DEB generator). Every version is
# the project version; dependencies on system libraries are computed by
# dpkg-shlibdeps from the binaries themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cvs7316)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "cvs7316 developers")
set(CPACK_PACKAGE_CONTACT ${CVS_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed with DESTDIR, so that files written at install time (the
# pkg-config file) see the package's prefix, not CPack's staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
# Control files (triggers, shlibs) written by hand instead of CPack's
# maintainer scripts that call ldconfig, with the modes Debian expects.
set(cvs_deb_src ${PROJECT_SOURCE_DIR}/packaging/debian)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENTS_ALL panel sim regmacro regmacro_dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CVS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(cvs_exact "(= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_PANEL_PACKAGE_NAME cvs7316)
set(CPACK_DEBIAN_PANEL_PACKAGE_SECTION electronics)
set(CPACK_COMPONENT_PANEL_DESCRIPTION "soft front panel for the R7316 64-channel relay card
A desktop front panel for the R7316, a 64-channel Form C relay card
reached in a VXI mainframe, over GPIB-VXI, or in a GPIB switchbox. Every
relay is drawn as a contact diagram; click a contact to switch it, scroll
through the eight banks, reset or self-test the card.

The program loads a VISA library and the card's driver (included) at run
time. Without a card or VISA it comes up as a non-live panel; install
cvs7316-sim to try it on a simulated card.")
set(CPACK_DEBIAN_PANEL_PACKAGE_SUGGESTS "cvs7316-sim")
# The driver is a public library found by bare name: the loader cache is
# refreshed when the package comes and goes.
set(cvs_ldconfig_trigger ${cvs_deb_src}/triggers ${cvs_deb_src}/postinst ${cvs_deb_src}/postrm)
set(CPACK_DEBIAN_PANEL_PACKAGE_CONTROL_EXTRA ${cvs_ldconfig_trigger})

set(CPACK_DEBIAN_SIM_PACKAGE_NAME cvs7316-sim)
set(CPACK_DEBIAN_SIM_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_SIM_PACKAGE_DEPENDS "cvs7316 ${cvs_exact}")
set(CPACK_COMPONENT_SIM_DESCRIPTION "R7316 front panel on a simulated bench
A simulated VISA library holding an R7316 relay card, and the launcher
cvs7316-sim that starts the front panel on it, to try the panel without
hardware. Bench files describe other benches and faults.

The library lies in a private folder and never replaces the system's
VISA library: the plain cvs7316 keeps using a vendor's VISA.")

set(CPACK_DEBIAN_REGMACRO_PACKAGE_NAME libregmacro1)
set(CPACK_DEBIAN_REGMACRO_PACKAGE_SECTION libs)
configure_file(${cvs_deb_src}/libregmacro1.shlibs.in ${CMAKE_BINARY_DIR}/packaging/debian/shlibs @ONLY)
set(CPACK_DEBIAN_REGMACRO_PACKAGE_CONTROL_EXTRA ${cvs_ldconfig_trigger} ${CMAKE_BINARY_DIR}/packaging/debian/shlibs)
set(CPACK_COMPONENT_REGMACRO_DESCRIPTION "register macro lists for VISA sessions
viMacroExt runs a short list of register operations (waits, 8/16/32-bit
reads and writes, a 16-bit read-modify-write and a 16-bit poll) on a VISA
session, or hands the list to the VISA library's own macro function where
it offers one. The VISA library is loaded at run time.")

set(CPACK_DEBIAN_REGMACRO_DEV_PACKAGE_NAME libregmacro-dev)
set(CPACK_DEBIAN_REGMACRO_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_REGMACRO_DEV_PACKAGE_DEPENDS "libregmacro1 ${cvs_exact}")
set(CPACK_COMPONENT_REGMACRO_DEV_DESCRIPTION "register macro lists for VISA sessions (development files)
The header, the link name, a pkg-config file (regmacro) and a CMake
package (find_package(regmacro), target regmacro::regmacro) for building
programs against libregmacro.")

include(CPack)
