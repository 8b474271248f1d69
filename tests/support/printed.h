// What a piece of code prints on standard output.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

namespace marrow_test {

// Assert on what f returns or changes after the capture, not inside f: a failure inside
// is written into the capture. So that such a failure still shows its reason, what was
// captured is printed again when f failed an assertion.
inline std::string Printed(const std::function<void()>& f) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  auto failures = [test] {
    int n = 0;
    if (test)
      for (int i = 0; i < test->result()->total_part_count(); ++i)
        n += test->result()->GetTestPartResult(i).failed();
    return n;
  };
  const int before = failures();
  testing::internal::CaptureStdout();
  f();
  std::string text = testing::internal::GetCapturedStdout();
  if (failures() > before) std::cout << text << std::flush;
  return text;
}

}  // namespace marrow_test
