#pragma once
#include <QWidget>

#include "core/ClassTable.h"

namespace kap {

// A pupil's units and modes as bars (Qt Charts): one bar a mode, as long as
// the questions answered, its green part those right at the first try and
// its red part the rest, the units from top to bottom in record order. The
// chart is as tall as its bars need and scrolls.
QWidget* makePupilChart(const ClassTable& table, const ClassRow& row, double factor, QWidget* parent);

} // namespace kap
