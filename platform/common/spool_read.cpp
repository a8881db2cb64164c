// spool_fread: zread, fatal for a null buffer.
#include "platform/common/spool_read.h"

#include "platform/common/error_report.h"

int spool_fread(void* buffer, int size, int count, zfile* handle)
{
    if (!buffer)
        FatalErrorMessageBox("spool_fread", "ptr is NULL!\n");
    return zread(buffer, size, count, handle);
}
