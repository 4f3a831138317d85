# cvs_include_root(target)
# Makes "<folder>/Header.h" resolve for `target` and for whatever links it,
# and for nothing else, where <folder> is the source folder of the calling
# CMakeLists.txt. The include root is a folder of the build tree that holds
# one link, include-roots/<folder>/<folder>, to the source folder; so a layer
# sees only the folders of the targets it links, never the repository root.
function(cvs_include_root target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
