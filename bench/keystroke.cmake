# The keystroke benchmark's floor (bench/keystroke.py): the editor's host showing a trivial page in place of the
# editor's, so that both keystrokes go through the same window, web view and engine.
if(TARGET vorp_host_app)
  set(floor_table ${CMAKE_CURRENT_BINARY_DIR}/keystroke_floor_assets.cpp)
  vorp_asset_table(${floor_table} pageAssets ${CMAKE_CURRENT_LIST_DIR}/keystroke_floor
                   ${CMAKE_CURRENT_LIST_DIR}/keystroke_floor/index.html)
  vorp_bench(vorp-keystroke-floor ${floor_table})
  target_link_libraries(vorp-keystroke-floor PRIVATE vorp_host_app)
endif()
