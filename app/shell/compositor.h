// Whether a compositing manager runs on the display: translucent veils need one, without it a
// veil would be an opaque sheet over the window beneath.
#pragma once

bool compositorRuns();
