#pragma once
// A fresh folder under the system's temporary directory, removed with the object: the data folder
// of a replay or of one pacing run.
#include <filesystem>
#include <string>

namespace digest::app::tools {

class TempFolder {
 public:
  explicit TempFolder(const std::string& purpose);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // False, with Error() telling why, when the folder could not be made.
  [[nodiscard]] bool Ok() const { return _error.empty(); }
  [[nodiscard]] const std::string& Error() const { return _error; }
  [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
  std::string _error;
};

}  // namespace digest::app::tools
