/*
 * Gives a test one temporary folder and builds files, folders and pipes in it. An empty m_path
 * records that the folder could not be made; the other methods join names onto it unchecked, so
 * ok() has to hold before they are used.
 */
#include "tests/support/ScratchFolder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace pellimore::test_support {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellimore-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) != nullptr) {
    m_path = pattern;
  }
}

ScratchFolder::~ScratchFolder() {
  if (ok()) {
    std::error_code ignored;
    // The overload with an error code reports file system errors without throwing, as a destructor
    // needs.
    std::filesystem::remove_all(m_path, ignored);
  }
}

std::string ScratchFolder::File(const std::string& name) const {
  return m_path + "/" + name;
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string file = File(name);
  WriteBytes(file, bytes);
  return file;
}

std::string ScratchFolder::MakeFolder(const std::string& name) const {
  const std::string folder = File(name);
  std::filesystem::create_directories(folder);
  return folder;
}

std::string ScratchFolder::MakePipe(const std::string& name) const {
  const std::string pipe = File(name);
  ::mkfifo(pipe.c_str(), 0600);
  return pipe;
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  std::error_code ignored;
  // Only the top level is listed, and in no fixed order, so several names have to be compared
  // without relying on it.
  for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes can be read back as
  // soon as the function returns.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pellimore::test_support
