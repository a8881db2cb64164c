// The tools run as the build runs them, and the shared file helpers and
// temporary folders for the tools' tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/test_files.h"

// Exit status of a shell command (-1 when it did not exit); what it wrote
// to its standard output in *out.
inline int command_output(const std::string& command, std::string* out)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    const int status = ::pclose(pipe);
    *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
