// The resource read of the BMP reader and the movies.
#include "core/exit.h"
#include "platform/common/error_report.h"
#include "shell/hud_values.h"

int spool_fread(void* buffer, int size, int count, zfile* handle)
{
    if (!buffer)
        FatalErrorMessageBox("spool_fread", "ptr is NULL!\n");
    return zread(buffer, size, count, handle);
}
