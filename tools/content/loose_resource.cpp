// A resource shipped beside the archives as a loose compressed file: the
// source's bytes as the game keeps them (bits of every byte reversed,
// gzip, the header naming DOS), to be opened under the name with its last
// character '_'.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/wpr_write.h"
#include "tools/content/art.h"
#include "tools/content/source_text.h"

std::string loose_resource_bytes(const std::string& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw source_fault(source, 0, "cannot be read");
    const std::string plain{std::istreambuf_iterator<char>(in), {}};
    const std::vector<unsigned char> packed =
        wpr_compress_member(reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
    return {packed.begin(), packed.end()};
}
