// glissade-levels: compiles, decompiles, checks, solves and generates level packs.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "options.h"

namespace {

// The overview: every command of the table with its usage line and summary.
std::string overview()
{
    // Usages are padded to this width after a two-space indent, so summaries start at column 34.
    constexpr int UsageColumn = 32;
    std::string text = "Usage: glissade-levels COMMAND [ARGUMENTS]\n\nCommands:\n";
    auto row = [&text](const std::string& usage, const std::string& summary) {
        std::string line = "  " + usage;
        // A usage of 10 characters gets 22 spaces; one of 32 or more gets a single space, which
        // also keeps the unsigned subtraction from wrapping.
        line += std::string(usage.size() < UsageColumn ? UsageColumn - usage.size() : 1, ' ');
        for (const char c : summary)
            line += c == '\n' ? "\n" + std::string(UsageColumn + 2, ' ') : std::string(1, c);
        text += line + "\n";
    };
    for (const Command& command : Commands)
        row(command.usage, command.summary);
    // Added by hand because main answers help itself, before it looks in Commands.
    row("help [COMMAND]", "show this text or a command's options");
    return text +
           "\n"
           "A PACK whose name ends in .lpk is a level pack file; any other name is a text pack.\n"
           "Columns and rows count from 0 to 14, as on the board; levels count from 1.\n"
           "Exit status: 0 when all went well, 1 when a pack has faults or a command failed,\n"
           "2 for a wrong command line.\n";
}

// The result points into Commands; nullptr means no such name, which main reports and printHelp
// answers with the overview.
const Command* findCommand(const std::string& name)
{
    for (const Command& command : Commands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// A command's help, or the overview for no command or one that does not exist.
void printHelp(const std::string& name, std::FILE* out)
{
    const Command* command = findCommand(name);
    // The overview's temporary string lives until fputs returns, so its c_str() may be passed on
    // directly.
    std::fputs(command != nullptr ? command->help : overview().c_str(), out);
}

// Looks at every argument, even one in the place of an option's value: "--seed --help" shows the
// help.
bool wantsHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h")
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // A missing command is a mistake, so the text goes to standard error with status 2; help that
    // was asked for goes to standard output with status 0.
    if (args.empty()) {
        printHelp("", stderr);
        return ExitUsage;
    }
    const std::string name = args.front();
    args.erase(args.begin());
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(args.empty() ? "" : args.front(), stdout);
        return ExitOk;
    }
    const Command* command = findCommand(name);
    if (command == nullptr)
        return usageError("", "unknown command '" + name + "'");
    // Checked before run, so help is shown even beside arguments that the command would refuse.
    if (wantsHelp(args)) {
        printHelp(name, stdout);
        return ExitOk;
    }
    return command->run(args);
}
