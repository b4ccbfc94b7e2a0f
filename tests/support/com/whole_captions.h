// A check of a dialog's Qt view: every static text shows its whole caption, though our font runs
// wider than the places were made for.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace test_support {

// Expects each label of the view that has a caption to be wide enough for all of it; gives the
// number of such labels.
inline int expect_whole_label_captions(const QWidget& view) {
  int labels = 0;
  for (QObject* child : view.children()) {
    auto* label = qobject_cast<QLabel*>(child);
    if (!label || label->text().isEmpty()) continue;
    ++labels;
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_GE(label->contentsRect().width(), needed) << label->text().toStdString();
  }
  return labels;
}

}  // namespace test_support
