# One edit command on cards of 100 to 20,000 samples, to its update, against the 100-sample figure; and the
# update bytes of a card built by 2,000 loads against 2,000 single loads.
if(TARGET vorp_store AND TARGET vorp_test_support)
  vorp_bench(store_edit ${CMAKE_CURRENT_LIST_DIR}/store_edit.cpp)
  target_link_libraries(store_edit PRIVATE vorp_store vorp_test_support)
endif()
