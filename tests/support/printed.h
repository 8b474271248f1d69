// What a piece of code prints on standard output.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace marrow_test {

inline std::string Printed(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

}  // namespace marrow_test
