# The socket component's receive path against a plain blocking recv loop.
if(TARGET netcomp)
  add_executable(net_bench ${CMAKE_CURRENT_SOURCE_DIR}/net_bench.cpp)
  target_link_libraries(net_bench PRIVATE benchmark::benchmark netcomp)
endif()
