#pragma once

class QWidget;

namespace ui {

// `box` (a text box, or a list box one may type into) takes the focus with
// its text selected, so that what the person types next replaces it: a box
// moved into to give a new value (an amount, a password tried again, a new
// search) would otherwise keep its old text before the typing. Focus given
// by code selects nothing by itself, as Tab does.
void focusToTypeOver(QWidget* box);

}  // namespace ui
