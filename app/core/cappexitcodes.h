// Exit codes of the program's event loop that its start-up acts on.
#pragma once

// Asks for a new copy of the program once this one has shut down.
inline constexpr int kRestartExitCode = 799;
