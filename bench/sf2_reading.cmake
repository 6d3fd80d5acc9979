# Reading the Debian General MIDI banks into waveforms, against reading the same files' bytes.
if(TARGET vorp_import)
  vorp_bench(sf2_reading ${CMAKE_CURRENT_LIST_DIR}/sf2_reading.cpp)
  target_link_libraries(sf2_reading PRIVATE vorp_import)
endif()
