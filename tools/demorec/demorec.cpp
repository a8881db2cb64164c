// demorec SCRIPT OUTPUT: writes the input recording (.rec) that a demo
// script describes (tools/writers/recording_writer.h gives the script's
// lines).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/writers/recording_writer.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: demorec SCRIPT OUTPUT\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot be read");
        const std::vector<uint8_t> bytes =
            demo_recording_bytes(demo_script_parse({std::istreambuf_iterator<char>(in), {}}));
        const std::string temporary = output + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out.flush())
                throw std::runtime_error(temporary + ": cannot be written");
        }
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demorec: %s: %s\n", source.c_str(), e.what());
        return 1;
    }
    return 0;
}
