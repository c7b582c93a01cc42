// From painted demo pictures to the files an author would hand to `gmvtool pack`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "demo_views.h"

struct DemoPictures {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> rgb; // per picture, rows top first, red green blue
    std::vector<uint8_t> first_zones;      // zones of the first picture
};

// Paints every picture of every scene, on several threads.
std::vector<DemoPictures> demo_paint_all(const std::vector<DemoScene>& scenes, int width, int height);

// Masks A, B, C, one byte per pixel, 1 where the mask is black: A the foliage pixels that change, B the
// ground pixels that change, C what stands in front.
std::array<std::vector<uint8_t>, 3> demo_masks(const DemoPictures& pictures);

bool demo_write_jpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
bool demo_write_mask(const std::string& path, const std::vector<uint8_t>& black, int width, int height);
// A box-filtered small copy of one picture as a 24-bit bitmap.
bool demo_write_preview(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                        int preview_width);
