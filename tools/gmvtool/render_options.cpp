#include "render_options.h"

#include <cstdio>

namespace {

bool parse_int(const std::string& text, int low, int high, int& out)
{
    int value = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c", &value, &rest) != 1 || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

bool render_parse_options(const std::vector<std::string>& args, RenderOptions& out, std::string& error)
{
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--captions") {
            out.captions = true;
        } else if (a == "--size" && has_value) {
            int w = 0, h = 0;
            char rest = 0;
            if (std::sscanf(args[++i].c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = "--size wants WxH, each 16 to 8192, not '" + args[i] + "'";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (a == "--screen-bits" && has_value) {
            const std::string& v = args[++i];
            if (v != "8" && v != "16" && v != "24" && v != "32") {
                error = "--screen-bits wants 8, 16, 24 or 32, not '" + v + "'";
                return false;
            }
            out.screen_bits = std::stoi(v);
        } else if (a == "--speed" && has_value) {
            if (!parse_int(args[++i], 1, 5, out.speed)) {
                error = "--speed wants 1 to 5, not '" + args[i] + "'";
                return false;
            }
        } else if (a == "--every" && has_value) {
            if (!parse_int(args[++i], 1, 100000, out.every)) {
                error = "--every wants a number of ticks from 1, not '" + args[i] + "'";
                return false;
            }
        } else if (a.rfind("--", 0) == 0) {
            error = "unknown or incomplete option '" + a + "'";
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        error = "give one scene file and one output directory (see gmvtool render --help)";
        return false;
    }
    out.scene = positional[0];
    out.dir = positional[1];
    return true;
}
