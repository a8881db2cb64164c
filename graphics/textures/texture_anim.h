// Texture animation: a texture slot whose current image cycles through a
// list of other textures, read from the level's .tan file.
#pragma once

#include <vector>

struct texture_anim {
    float phase;  // in frames
    int current;  // current texture index
    int frame_count;
    float frames_per_second;  // 1 / ASPEED
    std::vector<int> frames;  // texture indices
};

int tan_load(const char* level_name);
void tan_animate(float dt);
// The current frame's texture index when the index is animated, else the index.
int texture_anim_current(int index);
void texture_anim_free();
