# Decoding speed of WAV and FLAC files, against memcpy and the flac command on the same bytes.
if(TARGET vorp_import)
  vorp_bench(audio_decoding ${CMAKE_CURRENT_LIST_DIR}/audio_decoding.cpp)
  target_link_libraries(audio_decoding PRIVATE vorp_import)
endif()
