# VXI-11 over Debian's libtirpc: rpcgen makes the XDR routines, the header
# and the server dispatch from the protocol definitions in rpc/.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TIRPC REQUIRED IMPORTED_TARGET libtirpc)
find_program(RPCGEN rpcgen REQUIRED)

set(vxi11_out ${CMAKE_CURRENT_BINARY_DIR}/vxi11)
file(MAKE_DIRECTORY ${vxi11_out})
set(vxi11_generated)
foreach(def vxi11 vxi11_intr)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/rpc/${def}.x)
  # rpcgen writes the names it was given into the files, so it runs in the
  # output folder on a copy of the definition.
  add_custom_command(
    OUTPUT ${vxi11_out}/${def}.h ${vxi11_out}/${def}_xdr.c ${vxi11_out}/${def}_svc.c
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${def}.x
    COMMAND ${CMAKE_COMMAND} -E remove -f ${def}.h ${def}_xdr.c ${def}_svc.c
    COMMAND ${RPCGEN} -M -h ${def}.x -o ${def}.h
    COMMAND ${RPCGEN} -M -c ${def}.x -o ${def}_xdr.c
    COMMAND ${RPCGEN} -M -m ${def}.x -o ${def}_svc.c
    DEPENDS ${src}
    WORKING_DIRECTORY ${vxi11_out}
    COMMENT "rpcgen ${def}.x"
    VERBATIM)
  list(APPEND vxi11_generated ${vxi11_out}/${def}.h)
endforeach()
# Generated C is not ours to warn about.
set_source_files_properties(
  ${vxi11_out}/vxi11_xdr.c ${vxi11_out}/vxi11_svc.c ${vxi11_out}/vxi11_intr_xdr.c ${vxi11_out}/vxi11_intr_svc.c
  PROPERTIES COMPILE_OPTIONS "-w")

# The XDR routines and headers both ends need.
add_library(visa_vxi11 STATIC ${vxi11_out}/vxi11_xdr.c ${vxi11_out}/vxi11_intr_xdr.c ${vxi11_generated}
  ${CMAKE_CURRENT_SOURCE_DIR}/src/lan/Net.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/lan/RpcServe.cpp)
target_include_directories(visa_vxi11 PUBLIC ${vxi11_out} ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(visa_vxi11 PUBLIC PkgConfig::TIRPC)
set_target_properties(visa_vxi11 PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)

# The dispatch of the core and abort channels, for the server.
add_library(visa_vxi11_server OBJECT ${vxi11_out}/vxi11_svc.c)
target_link_libraries(visa_vxi11_server PUBLIC visa_vxi11)
set_target_properties(visa_vxi11_server PROPERTIES C_VISIBILITY_PRESET hidden)

# The library's LAN transports, and the interrupt channel's dispatch; a
# library of their own, so tests can drive a link directly.
add_library(visa_lan STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/src/lan/InterruptChannel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/lan/LanSession.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/lan/SocketLink.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/lan/Vxi11Link.cpp
  ${vxi11_out}/vxi11_intr_svc.c)
target_link_libraries(visa_lan PUBLIC visa_vxi11 visa_names Threads::Threads)
set_target_properties(visa_lan PROPERTIES
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(visa PRIVATE visa_lan)
