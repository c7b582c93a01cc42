// gmvtool: makes, inspects and takes apart scene files for the screen saver.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tool_command.h"

namespace {

void print_overview(FILE* out) {
    std::fprintf(out, "usage: gmvtool COMMAND [ARGS...]\n       gmvtool COMMAND --help\n\ncommands:\n");
    for (const ToolCommand& c : tool_commands()) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        print_overview(stderr);
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        print_overview(stdout);
        return 0;
    }
    for (const ToolCommand& c : tool_commands()) {
        if (name != c.name) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        if (tool_wants_help(args)) {
            std::printf("usage: gmvtool %s %s\n\n%s\n", c.name, c.usage, c.details);
            return 0;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "gmvtool: unknown command '%s'\n\n", name.c_str());
    print_overview(stderr);
    return 2;
}
