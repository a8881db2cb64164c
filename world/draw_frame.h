// The world frame drawing, as the actions use it. Built with the drawing.
#pragma once

// Keeps the first 40 characters of the text and shows it for the time.
void world_show_text(const char* text, float seconds);
