// Opening and closing the log by moving standard output's descriptor onto
// the file and back.
#include "platform/common/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "host/data_folder.h"

namespace {

// Standard output as it was before the log took its place; -1 while closed.
int screen_stdout = -1;

}  // namespace

bool log_file_open()
{
    if (screen_stdout >= 0)
        return true;
    std::fflush(stdout);
    const int log = ::open(LOG_FILE_NAME, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (log < 0)
        return false;
    screen_stdout = ::dup(STDOUT_FILENO);
    ::dup2(log, STDOUT_FILENO);
    ::close(log);
    // Each line reaches the file as it is written: a run that is killed
    // leaves what it had logged.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    if (host_folder.entry.outcome == host_folder_outcome::entered_unlocked)
        std::printf("%s\n", host_folder.entry.message.c_str());
    return true;
}

void log_file_close()
{
    if (screen_stdout < 0)
        return;
    std::fflush(stdout);
    ::dup2(screen_stdout, STDOUT_FILENO);
    ::close(screen_stdout);
    screen_stdout = -1;
}
