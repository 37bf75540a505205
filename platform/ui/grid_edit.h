#pragma once

class QAbstractItemView;

namespace ui {

// Closes an open cell editor of `grid` and writes its text back to the
// model, so that re-reading, saving or closing loses no typing.
void commitPendingEdit(QAbstractItemView* grid);

}  // namespace ui
