# One edit command on a card of 1000 samples, to its update ready to send, against the goal of 2 ms.
if(TARGET vorp_store AND TARGET vorp_test_support)
  vorp_bench(store_edit ${CMAKE_CURRENT_LIST_DIR}/store_edit.cpp)
  target_link_libraries(store_edit PRIVATE vorp_store vorp_test_support)
endif()
