// The entry point of every test binary: the tests run inside a folder of
// their own under the system's temporary folder, so that the fixtures they
// write never land where the binary was started and two test processes
// never share a file. The folder goes away when the binary ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace {

std::filesystem::path scratch_folder;
pid_t scratch_owner = 0;

void remove_scratch_folder()
{
    // A death test's forked child shares the folder: only the owner removes it.
    if (scratch_folder.empty() || ::getpid() != scratch_owner)
        return;
    std::error_code ignored;
    // Leave the folder before removing it; the start folder may be gone too.
    std::filesystem::current_path(std::filesystem::temp_directory_path(ignored), ignored);
    std::filesystem::remove_all(scratch_folder, ignored);
    scratch_folder.clear();
}

bool enter_scratch_folder()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vurda-test.XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr)
        return false;
    scratch_folder = pattern;
    scratch_owner = ::getpid();
    std::filesystem::current_path(scratch_folder, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv)
{
    // A death test child started anew runs in its parent's folder.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).starts_with("--gtest_internal_run_death_test")) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    // Before the flags are read: a death test child comes back to this folder.
    if (!enter_scratch_folder()) {
        std::fprintf(stderr, "test: cannot make a temporary folder for the fixtures\n");
        remove_scratch_folder();
        return 1;
    }
    // Also when a test ends the process through exit().
    std::atexit(remove_scratch_folder);
    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    remove_scratch_folder();
    return status;
}
