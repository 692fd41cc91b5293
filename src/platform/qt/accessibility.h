// What a screen reader learns of a picture box and of a named combo box.
#pragma once

namespace platform::qt {

// Once, before any window is shown: picture boxes then answer Qt's accessibility queries with
// the texts recorded on their surfaces as their value, and a combo box with a name of its own
// is known by that name.
void installPictureBoxAccessibility();

} // namespace platform::qt
