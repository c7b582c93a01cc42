// The arguments of gmvtool render.
#pragma once

#include <string>
#include <vector>

struct RenderOptions {
    std::string scene;
    std::string dir;
    int width = 1024;
    int height = 768;
    int screen_bits = 24;
    int speed = 3;
    bool captions = false;
    int every = 1;  // ticks of 100 ms between frames
};

// Fills `out` from the arguments after "render"; false with `error` set when they are wrong.
bool render_parse_options(const std::vector<std::string>& args, RenderOptions& out, std::string& error);
