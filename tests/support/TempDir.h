#pragma once
// A fresh folder of a test's own under the system's temporary folder, removed when it goes out of
// scope. Its name is unique (mkdtemp), so cases that run in parallel never share one. A failed
// test keeps it, and so does LOOTRUN_TEST_KEEP, to look at what the run left there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

class TempDir {
 public:
  /// `label` names what the folder is for; it appears in the folder's name.
  explicit TempDir(const std::string& label = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("lootrun-" + label + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
      ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
      return;
    }
    path_ = pattern;
  }
  ~TempDir() {
    if (path_.empty()) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if ((info && info->result()->Failed()) || std::getenv("LOOTRUN_TEST_KEEP")) {
      std::cout << "kept " << path_.string() << "\n";
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};
