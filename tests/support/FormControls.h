// A form's control found by its object name, for tests that drive forms
// offscreen; a missing control fails the test and gives nullptr.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

namespace vyr::test {

template <typename T>
T* FormControl(const QWidget& form, const char* name) {
  T* control = form.findChild<T*>(name);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

}  // namespace vyr::test
