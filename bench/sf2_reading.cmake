# Loading the Debian General MIDI banks as a whole process, against fluidsynth loading the same banks; and
# readSf2 against reading the same files' bytes.
if(TARGET vorp_import AND TARGET vorp_host_services)
  vorp_bench(sf2_load ${CMAKE_CURRENT_LIST_DIR}/sf2_load.cpp)
  target_link_libraries(sf2_load PRIVATE vorp_import vorp_host_services)
  vorp_bench(sf2_reading ${CMAKE_CURRENT_LIST_DIR}/sf2_reading.cpp)
  target_link_libraries(sf2_reading PRIVATE vorp_import)
  target_compile_definitions(sf2_reading PRIVATE SF2_LOAD_PROGRAM="$<TARGET_FILE:sf2_load>")
  add_dependencies(sf2_reading sf2_load)
endif()
