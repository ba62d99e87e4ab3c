#pragma once

// What the kit tells screen readers beyond Qt's own: sliders read their value as words, section titles
// are headings, and decoration is passed over.

class QWidget;

namespace pelm {

// Once per process, before the first control is asked about; every kit control calls it.
void installKitAccessibility();

// Set before the widget is first shown.
void hideFromAccessibility(QWidget* widget);

}  // namespace pelm
