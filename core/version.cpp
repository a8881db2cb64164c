// The version banner's text.
#include "core/version.h"

const char vurda_banner[] = "VURDA 3D ACTION PLATFORM GAME  V1.13";
