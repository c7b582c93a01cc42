# The GDI benchmarks: blits against memcpy, palette-index DIBs onto true colour and back, elliptic clipping.
if(TARGET plat_gdi)
  add_executable(gdi_bench ${CMAKE_CURRENT_SOURCE_DIR}/gdi_bench.cpp)
  target_link_libraries(gdi_bench PRIVATE benchmark::benchmark plat_gdi platform_internal)
endif()
