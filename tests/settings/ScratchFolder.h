#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace pellimore::testing {

// A fresh folder under the temporary directory, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pellimore-readers-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Writes `bytes` to the file `name` and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = File(name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  std::string MakeFolder(const std::string& name) const {
    const std::string folder = File(name);
    std::filesystem::create_directory(folder);
    return folder;
  }

  std::string MakePipe(const std::string& name) const {
    const std::string pipe = File(name);
    ::mkfifo(pipe.c_str(), 0600);
    return pipe;
  }

 private:
  std::filesystem::path path_;
};

// What a reader is pointed at in the tables of awkward input.
enum class Target { kFile, kMissing, kFolder, kPipe };

// Puts the named kind of entry in `folder` (a file holding `bytes` for kFile) and returns
// its path.
inline std::string MakeTarget(const ScratchFolder& folder, Target target,
                              const std::string& bytes) {
  switch (target) {
    case Target::kFile:
      return folder.Write("input.txt", bytes);
    case Target::kMissing:
      return folder.File("missing.txt");
    case Target::kFolder:
      return folder.MakeFolder("folder.txt");
    case Target::kPipe:
      return folder.MakePipe("pipe.txt");
  }
  return {};
}

}  // namespace pellimore::testing
