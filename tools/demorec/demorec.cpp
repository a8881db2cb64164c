// demorec SCRIPT OUTPUT [MOVIES]: writes the input recording (.rec) that a
// demo script describes (tools/writers/recording_writer.h gives the
// script's lines). The movies that its cut-scenes name are read in the
// folder MOVIES.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "base/whole_file.h"
#include "kits/movie/smack.h"
#include "tools/writers/recording_writer.h"

namespace {

std::vector<uint8_t> file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot be read");
    return {std::istreambuf_iterator<char>(in), {}};
}

// The frames the game plays of a movie: the movie kit opens it as the game
// does (a movie it refuses plays no frames there) and counts them. The
// game opens a movie by its name in capitals.
int movie_frames_in(const std::string& folder, std::string name)
{
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string path = (std::filesystem::path(folder) / name).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot be read");
    smack_movie* movie = SmackOpen(fd, SMACK_FILE_HANDLE, -1);
    ::close(fd);
    if (!movie)
        throw std::runtime_error("the movie kit does not play it");
    const int frames = int(movie->frames);
    SmackClose(movie);
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: demorec SCRIPT OUTPUT [MOVIES]\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];
    demo_movie_frames movie_frames;
    if (argc == 4)
        movie_frames = [folder = std::string(argv[3])](const std::string& name) {
            return movie_frames_in(folder, name);
        };
    try {
        const std::vector<uint8_t> text = file_bytes(source);
        const std::vector<uint8_t> bytes =
            demo_recording_bytes(demo_script_parse({text.begin(), text.end()}, movie_frames));
        // Replaced whole (base/whole_file.h): a failure leaves OUTPUT as
        // it was and no new file behind.
        const std::string reason =
            replace_whole_file(output, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        if (!reason.empty()) {
            std::fprintf(stderr, "demorec: %s: cannot be written: %s\n", output.c_str(), reason.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demorec: %s: %s\n", source.c_str(), e.what());
        return 1;
    }
    return 0;
}
