// Starting a program we build from a test: directly in a native build, and through the
// emulator in a console build, whose tests run on the build machine
// (GLISSADE_TARGET_LAUNCHER, set by cmake/TargetLauncher.cmake).
#pragma once

#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

// True when the programs we build run through an emulator.
inline bool targetProgramsAreEmulated()
{
    const std::initializer_list<const char*> launcher = {GLISSADE_TARGET_LAUNCHER};
    return launcher.size() != 0;
}

// The words that start program: the launcher's, then the program's path.
inline std::vector<std::string> targetProgramCommand(const std::string& program)
{
    const std::initializer_list<const char*> launcher = {GLISSADE_TARGET_LAUNCHER};
    std::vector<std::string> words(launcher.begin(), launcher.end());
    words.push_back(program);
    return words;
}

// The same command for the shell, every word quoted, so that no path is read as shell syntax.
inline std::string targetProgramShellCommand(const std::string& program)
{
    std::string command;
    for (const std::string& word : targetProgramCommand(program)) {
        if (!command.empty())
            command += ' ';
        command += '\'';
        for (const char c : word)
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += '\'';
    }
    return command;
}

// Replaces the calling (child) process with program and its arguments; returns only when that failed.
inline void execTargetProgram(const std::string& program, const std::vector<std::string>& programArguments = {})
{
    std::vector<std::string> words = targetProgramCommand(program);
    words.insert(words.end(), programArguments.begin(), programArguments.end());
    std::vector<char*> arguments;
    for (const std::string& word : words)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
}
