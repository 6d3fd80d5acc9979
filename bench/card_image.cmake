# Storing a card whose samples come from WAV files, against decoding those files once.
if(TARGET vorp_cardfiles AND TARGET vorp_host_services)
  vorp_bench(card_image ${CMAKE_CURRENT_LIST_DIR}/card_image.cpp)
  target_link_libraries(card_image PRIVATE vorp_cardfiles vorp_host_services)
endif()
