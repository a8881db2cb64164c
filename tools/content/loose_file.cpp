// A resource shipped beside the archives as a loose compressed file.
#include <fstream>
#include <iterator>

#include "core/resource.h"
#include "core/wpr_write.h"
#include "tools/content/art.h"
#include "tools/content/source_text.h"

std::string loose_compressed_image(const std::string& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw source_fault(source, 0, "cannot be read");
    const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw source_fault(source, 0, "cannot be read");
    if (plain.size() > static_cast<size_t>(MAX_RESOURCE_SIZE))
        throw source_fault(source, 0, "larger than a resource may be");
    // The member form: the bits of every byte reversed, one gzip stream at
    // the default level, its header 1F 8B, method 8, no flags, no time, no
    // extra flags and the DOS system byte.
    const std::vector<unsigned char> packed =
        wpr_compress_member(reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
    return std::string(packed.begin(), packed.end());
}
