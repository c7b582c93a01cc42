# The palette manager's drawing: img_blt beside the plain StretchDIBits of the same picture.
if(TARGET imagelib)
  add_executable(palette_bench ${CMAKE_CURRENT_SOURCE_DIR}/palette_bench.cpp)
  target_link_libraries(palette_bench PRIVATE benchmark::benchmark imagelib platform)
endif()
