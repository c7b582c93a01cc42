#include "tool_command.h"

#include <cstdio>
#include <unistd.h>

namespace {

std::vector<ToolCommand>& registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}

} // namespace

ToolCommandRegistration::ToolCommandRegistration(const ToolCommand& command) {
    registry().push_back(command);
}

const std::vector<ToolCommand>& tool_commands() {
    return registry();
}

int tool_fail(const char* command, const std::string& message) {
    std::fprintf(stderr, "gmvtool %s: %s\n", command, message.c_str());
    return 1;
}

void tool_progress(const char* what, int done, int total) {
    // Rewriting a line in place only makes sense on a terminal; logs get the last state alone.
    if (!isatty(2) && done < total) return;
    std::fprintf(stderr, isatty(2) ? "\r%s: %d of %d" : "%s: %d of %d", what, done, total);
    if (done >= total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

bool tool_wants_help(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}
