# The release: its version from project(), its date from the newest entry
# of debian/changelog, the one place the date is written (and the version
# checked against project()). Man pages, the AppStream release, About and
# --version show it; the packages' file times follow SOURCE_DATE_EPOCH.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog cvs_changelog_lines REGEX "^(cvs7316 \\(| -- )" LIMIT_COUNT 2)
list(GET cvs_changelog_lines 0 cvs_changelog_head)
list(GET cvs_changelog_lines 1 cvs_changelog_trailer)
string(REGEX MATCH "^cvs7316 \\(([^)]+)\\)" cvs_match "${cvs_changelog_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
string(REGEX MATCH "  (.+)$" cvs_match "${cvs_changelog_trailer}")
set(CVS_RELEASE_DATE_RFC2822 ${CMAKE_MATCH_1})
execute_process(COMMAND date -u +%F -d ${CVS_RELEASE_DATE_RFC2822}
  OUTPUT_VARIABLE CVS_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)

