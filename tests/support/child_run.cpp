// Forking a test's child under another user or a file size limit.
#include "tests/support/child_run.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The user and group a root test process hands its folder to.
constexpr uid_t OTHER_USER = 65534;
constexpr gid_t OTHER_GROUP = 65534;

// In the child, still root: the folder becomes the other user's, then the
// child becomes that user. False when it cannot.
bool become_other_user()
{
    if (::geteuid() != 0)
        return true;  // the tests' user is no root already
    namespace fs = std::filesystem;
    std::error_code error;
    if (::lchown(".", OTHER_USER, OTHER_GROUP) != 0)
        return false;
    for (fs::recursive_directory_iterator it(".", error), end; !error && it != end; it.increment(error))
        if (::lchown(it->path().c_str(), OTHER_USER, OTHER_GROUP) != 0)
            return false;
    return !error && ::setgroups(0, nullptr) == 0 && ::setgid(OTHER_GROUP) == 0 && ::setuid(OTHER_USER) == 0;
}

bool limit_file_size(long bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace

child_result run_in_child(const child_conditions& conditions, const std::function<int()>& work)
{
    child_result result;
    int out[2];
    if (::pipe(out) != 0)
        return result;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (conditions.other_user && !become_other_user())
            ::_exit(120);
        if (conditions.file_size_limit >= 0 && !limit_file_size(conditions.file_size_limit))
            ::_exit(121);
        const int status = work();
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(out[1]);
    if (child < 0) {
        ::close(out[0]);
        return result;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}
