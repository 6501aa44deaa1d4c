// The POSIX side of file_handle.h.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/errors.h"
#include "platform/file_handle.h"

namespace zelko {

bool ExistsNative(const std::string& path) {
  // stat fills st through any links; only its success matters here, so st is not looked at.
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(folder), ec);
  // The error code is tested, not the return value: create_directories returns false without an
  // error when the folder is already there, which counts as success here.
  if (!ec) return true;
  // errno, as every other failure of a file operation tells its reason.
  const std::error_condition reason = ec.default_error_condition();
  // Only a generic condition carries an errno value; a reason from another category has no such
  // number and becomes EACCES.
  errno = reason.category() == std::generic_category() ? reason.value() : EACCES;
  return false;
}

std::vector<std::string> ListFolderNative(const std::string& folder) {
  std::vector<std::string> names;
  // The "." also keeps the joined path below relative: with an empty folder, "/" + name would look
  // in the root.
  const std::string where = folder.empty() ? "." : folder;
  DIR* dir = opendir(where.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    struct stat st;
    const std::string path = where + "/" + entry->d_name;
    // lstat does not follow links, so links are left out along with folders, "." and "..", FIFOs
    // and devices.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

std::FILE* OpenNative(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::FILE* CreateNewNative(const std::string& path) {
  // Permissions 0666 less the umask: the usual ones of a new file.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    // close and unlink may overwrite errno, so fdopen's reason is kept across them. The unlink can
    // only hit the file made above, as O_EXCL refuses an existing one.
    const int err = errno;
    close(fd);
    unlink(path.c_str());
    errno = err;
  }
  return f;
}

std::uint32_t ProcessNumber() {
  return static_cast<std::uint32_t>(getpid());
}

std::string LinkTarget(const std::string& path) {
  struct stat st;
  // Only a link in the last component is resolved; other paths come back as written. A dangling
  // link makes realpath fail, and `path` is returned then too.
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  // Given nullptr, realpath allocates the result with malloc, so it must go back through free.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

void CopyPermissions(const std::string& from, const std::string& to) {
  struct stat st;
  // The mask drops the file type bits: 0100640 becomes 0640.
  if (stat(from.c_str(), &st) == 0) chmod(to.c_str(), st.st_mode & 07777);
}

// Without O_NONBLOCK the open of a FIFO would wait for a writer; the file type is known before
// anything is read.
std::FILE* OpenRegularForReading(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // The second fstat keeps st from being read when the first one failed.
    int err = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    close(fd);
    errno = err;
    return nullptr;
  }
  // The flag was needed for the open alone; the other status flags are read first so that they
  // stay set.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) close(fd);
  return f;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveNative(const std::string& path) {
  return std::remove(path.c_str()) == 0;
}

std::int64_t OpenFileSize(std::FILE* file) {
  // Asking the descriptor gives the size of the open file even if its path has since been renamed
  // or replaced.
  struct stat st;
  return fstat(fileno(file), &st) == 0 ? st.st_size : -1;
}

bool SeekFile(std::FILE* file, std::int64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}
std::int64_t TellFile(std::FILE* file) {
  return static_cast<std::int64_t>(ftello(file));
}

}  // namespace zelko
