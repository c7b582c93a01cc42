# The saver's iris opening at full screen, against the duration its steps are paced to.
if(TARGET scenes)
  add_executable(saver_bench ${CMAKE_CURRENT_SOURCE_DIR}/saver_bench.cpp)
  target_link_libraries(saver_bench PRIVATE benchmark::benchmark scenes imagelib platform)
endif()
