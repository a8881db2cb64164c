// Movie files as plain files along the search path, the descriptor its own
// handle: the platform layers that read movies that way call these from
// their movie_file_open and movie_file_close.
#pragma once

#include "platform/common/movie_file.h"

movie_file plain_movie_file_open(const char* name);
void plain_movie_file_close(const movie_file& file);
