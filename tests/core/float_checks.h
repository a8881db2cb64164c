// Constants of the floating-point checks of the maths tests.
#pragma once

#include <numbers>

inline constexpr float pi = std::numbers::pi_v<float>;
inline constexpr float eps = 1e-5f;
