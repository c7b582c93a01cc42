# Kernel and registry: movable memory round trips and registry reads from an unchanged file.
add_executable(kernel_bench ${CMAKE_CURRENT_SOURCE_DIR}/kernel_bench.cpp)
target_link_libraries(kernel_bench PRIVATE benchmark::benchmark plat_kernel plat_registry)
