# Start-up of the editor against a bare WebKitGTK window (bench/host_start.py runs both).
if(TARGET vorp-card-editor)
  pkg_check_modules(BENCH_WEBVIEW REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
  vorp_bench(minimal_webview ${CMAKE_CURRENT_LIST_DIR}/minimal_webview.cpp)
  target_link_libraries(minimal_webview PRIVATE PkgConfig::BENCH_WEBVIEW)
endif()
