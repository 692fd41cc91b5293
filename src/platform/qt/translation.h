// Qt's own Japanese texts for what its widgets show by themselves, such as context menus.
#pragma once

namespace platform::qt {

// Once at start-up, after the application exists: loads Qt's Japanese translation of its
// widgets and installs it. False when the translation is not installed; the texts stay English.
bool installJapaneseTranslation();

} // namespace platform::qt
