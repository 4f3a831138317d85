# cvs_needs_run_time_libraries(target): the program loads the card's driver
# and VISA at run time by name, without linking them, so both must be built
# before it runs (the simulated VISA library only where this build has it).
function(cvs_needs_run_time_libraries target)
  add_dependencies(${target} cvr7316_driver)
  if(TARGET visa)
    add_dependencies(${target} visa)
  endif()
endfunction()
