// The widgets that a form made, in the form's own order.
#pragma once

#include <vector>

class QWidget;

// Walks the form depth first, parents before their children, siblings in the
// order the form lists them, and collects every named widget. It descends only
// into plain containers (a bare QWidget or QFrame, such as a panel); the
// helpers that composite widgets make for themselves (a spin box's line edit,
// a text box's viewport and scroll bars) are left out, and so are names that
// start with "qt_". The form must not reorder siblings (no <zorder> entries).
std::vector<QWidget*> FormWidgets(QWidget& form);
