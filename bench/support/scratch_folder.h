// A folder of a benchmark's own under the temporary folder, with a unique
// name, removed with everything in it when the benchmark ends; entered
// for its lifetime when asked, so what the code under test writes goes
// with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class bench_scratch_folder {
public:
    enum class enter { no, yes };

    explicit bench_scratch_folder(const char* name, enter how = enter::no)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder for " + std::string(name));
        path_ = pattern;
        if (how == enter::yes) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~bench_scratch_folder()
    {
        std::error_code ignored;
        if (!previous_.empty())
            std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    bench_scratch_folder(const bench_scratch_folder&) = delete;
    bench_scratch_folder& operator=(const bench_scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_, previous_;
};
