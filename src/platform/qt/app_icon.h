// The program's icon and desktop identity, shown by the window and the desktop's task switcher.
#pragma once

namespace platform::qt {

// The id under which the desktop entry and the icon are installed.
inline constexpr const char* desktopId = "io.github.tolvane.kansu";

// Once after the application object exists, before any window is shown.
void setApplicationIcon();

} // namespace platform::qt
