# The scene engine benchmarks build their scenes with the scene test helpers.
if(TARGET scenes_test_files)
  add_executable(engine_bench ${CMAKE_CURRENT_SOURCE_DIR}/engine_bench.cpp)
  target_link_libraries(engine_bench PRIVATE benchmark::benchmark scenes scenes_test_files imagelib platform)
endif()
