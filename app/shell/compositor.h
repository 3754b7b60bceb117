// Whether a compositing manager runs on the display: translucent veils need one, without it a
// veil would be an opaque sheet over the window beneath.
#pragma once

bool compositorRuns();
// Whether a translucent window shows the window beneath through it: on X11 only while a
// compositing manager runs, else its transparent pixels show black; other platforms compose.
bool translucencyShows();
