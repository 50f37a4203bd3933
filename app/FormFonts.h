// The window's two fonts: "Tahoma" for captions and spin boxes, "Arial Narrow"
// for the log pane, both 11 pixels high, with stand-ins of close metrics where
// a family is not installed.
#pragma once

class QWidget;

// Registers the stand-ins once for the whole application.
void InstallFontFallbacks();

// Sizes the form's font and the log pane's font in pixels; the form names
// their families, but a form can give a size only in points.
void SizeFormFonts(QWidget& form, QWidget& log);
