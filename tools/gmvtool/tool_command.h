// gmvtool's subcommands. Each lives in its own file and registers itself with a static
// `ToolCommandRegistration`, so adding a command needs no edit elsewhere.
#pragma once

#include <string>
#include <vector>

struct ToolCommand {
    const char* name;
    const char* usage;   // argument synopsis after the name
    const char* summary; // one line for the command list
    const char* details; // the command's own --help text
    int (*run)(const std::vector<std::string>& args); // arguments after the name; exit status
};

struct ToolCommandRegistration {
    explicit ToolCommandRegistration(const ToolCommand& command);
};

const std::vector<ToolCommand>& tool_commands();

// Prints "gmvtool <command>: <message>" to stderr and returns the failure exit status 1.
int tool_fail(const char* command, const std::string& message);

// A progress line on stderr, rewritten in place; `done` == `total` ends the line.
void tool_progress(const char* what, int done, int total);

// True when `args` asks for the command's help.
bool tool_wants_help(const std::vector<std::string>& args);
