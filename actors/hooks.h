// The characters' start-up: their operations installed into the world's
// hook records (world_game, camera_hooks). The game shell
// calls it once at start-up, before the first level.
#pragma once

void actors_install_hooks();
