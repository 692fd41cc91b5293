// The classic look of the controls: Qt's built-in Windows style with hard bevels.
#pragma once

namespace platform::qt {

// Once at start-up, after the application exists and before any window: the Windows style
// with the classic bevel colours (white light, grey shadow, black outer shadow).
void useClassicStyle();

} // namespace platform::qt
