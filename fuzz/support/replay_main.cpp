// Replays a fuzz target's corpus as a plain test: every file of the
// directories (or every file) named on the command line is fed to the
// target once. A crash or a sanitizer report fails the test; a clean
// fatal error of the program is a pass, as it is for the fuzzer.
//
// A replay also leaves nothing behind: the temporary folder it is given
// (TMPDIR) must be empty at the end, the folder it was started in
// unchanged, and no file that came into the system's temporary folders
// during the replay may carry the process's id (other programs' files
// are there too, and on a busy machine one of them may carry the number
// by chance before the replay starts).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/support/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> entries_of(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code ignored;
    for (fs::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored))
        names.insert(it->path().filename().string());
    return names;
}

// The id as a whole number within the name ("x.1234", not "x.12345").
bool names_process(const std::string& name, const std::string& id)
{
    for (size_t at = name.find(id); at != std::string::npos; at = name.find(id, at + 1)) {
        const bool digit_before = at > 0 && std::isdigit(static_cast<unsigned char>(name[at - 1]));
        const size_t after = at + id.size();
        const bool digit_after = after < name.size() && std::isdigit(static_cast<unsigned char>(name[after]));
        if (!digit_before && !digit_after)
            return true;
    }
    return false;
}

// The files of the system's temporary folders whose names carry the
// process's id.
std::set<std::string> named_for_process()
{
    const std::string id = std::to_string(::getpid());
    std::set<std::string> named;
    for (const char* system_temp : {"/tmp", "/dev/shm"})
        for (const std::string& name : entries_of(system_temp))
            if (names_process(name, id))
                named.insert((fs::path(system_temp) / name).string());
    return named;
}

// Every file the replay left, one line each; empty when it left none.
std::vector<std::string> leftovers(const fs::path& own_temp, const fs::path& start,
                                   const std::set<std::string>& start_before,
                                   const std::set<std::string>& named_before)
{
    std::vector<std::string> left;
    for (const std::string& name : entries_of(own_temp))
        left.push_back((own_temp / name).string());
    for (const std::string& name : entries_of(start))
        if (!start_before.count(name))
            left.push_back((start / name).string());
    // The replay's own folder is looked into above: its random name may
    // carry the process's id too.
    for (const std::string& path : named_for_process())
        if (!named_before.count(path) && fs::path(path) != own_temp)
            left.push_back(path);
    return left;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = fs::absolute(argv[i]);
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (fs::is_regular_file(path)) {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }

    const fs::path start = fs::current_path();
    const std::set<std::string> start_before = entries_of(start);
    const std::set<std::string> named_before = named_for_process();
    std::string own_temp = (fs::temp_directory_path() / "vurda-replay-XXXXXX").string();
    if (!::mkdtemp(own_temp.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("TMPDIR", own_temp.c_str(), 1);

    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::printf("%s (%zu bytes)\n", path.filename().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());

    fuzz_end();
    const std::vector<std::string> left = leftovers(own_temp, start, start_before, named_before);
    std::error_code ignored;
    fs::current_path(start, ignored);
    fs::remove_all(own_temp, ignored);
    for (const std::string& path : left)
        std::fprintf(stderr, "left behind: %s\n", path.c_str());
    return left.empty() ? 0 : 1;
}
