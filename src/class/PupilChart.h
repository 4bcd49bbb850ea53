#pragma once
#include <QWidget>

#include "core/ClassTable.h"

namespace kap {

// A pupil's units and modes as bars (Qt Charts): one bar a mode, as long as
// the questions answered, its green part those right at the first try and
// its red part the rest, the units from top to bottom in record order. The
// chart is as tall as its bars need and scrolls. The modes only the
// history keeps (the nets unit's levels 2 and 3) come after their unit's
// own; below, the weeks of the table's period with learning, a bar per
// unit learned in the week ("12月7日の週　体積"), oldest at the top.
QWidget* makePupilChart(const ClassTable& table, const ClassRow& row, double factor, QWidget* parent);

} // namespace kap
