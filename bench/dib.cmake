# The dib benchmarks measure the dithers, resizing and quantising against libjpeg decoding the same picture.
find_package(JPEG REQUIRED)
add_executable(dib_bench ${CMAKE_CURRENT_SOURCE_DIR}/dib_bench.cpp)
target_link_libraries(dib_bench PRIVATE benchmark::benchmark imagelib platform JPEG::JPEG)
