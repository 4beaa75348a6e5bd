#pragma once

#include <string>
#include <vector>

namespace pellimore::test_support {

// A fresh folder under the temporary directory for one test, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // False when the folder could not be made.
  bool ok() const { return !m_path.empty(); }
  const std::string& path() const { return m_path; }
  std::string File(const std::string& name) const;

  // Writes the bytes, NULs included, to the file `name` and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Makes the folder `name` (and the folders above it) and returns its path.
  std::string MakeFolder(const std::string& name) const;
  // Makes a named pipe `name` and returns its path.
  std::string MakePipe(const std::string& name) const;

  // The names in the folder, to see that nothing was left behind.
  std::vector<std::string> Names() const;

 private:
  std::string m_path;
};

// The bytes of any file, NULs included, written whole or read whole; a file that cannot be
// read reads as empty.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

}  // namespace pellimore::test_support
