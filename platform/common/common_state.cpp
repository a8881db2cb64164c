// The shared platform record and its reset, built in place; a recording
// file left open is closed first.
#include "platform/common/common_state.h"

#include <memory>
#include <type_traits>

platform_common_record platform_common;

// Built in place: the record holds the colour tables, too large for a
// temporary on the stack.
void platform_common_reset()
{
    static_assert(std::is_trivially_destructible_v<platform_common_record>);
    if (platform_common.record_file)
        std::fclose(platform_common.record_file);
    std::construct_at(&platform_common);
}
