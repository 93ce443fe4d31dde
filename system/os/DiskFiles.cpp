#include "system/os/DiskFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "system/os/LayerLog.h"

namespace sys {
namespace {

std::atomic<DiskFaultHook> gFaultHook{nullptr};

// True, with errno set, when a fault is injected for the operation.
bool FaultInjected(DiskOperation operation, const std::string& path) {
  DiskFaultHook hook = gFaultHook.load(std::memory_order_acquire);
  int error = hook ? hook(operation, path) : 0;
  if (error != 0) errno = error;
  return error != 0;
}

bool OpensToRead(const char* mode) { return mode[0] == 'r' && std::strchr(mode, '+') == nullptr; }

// The open(2) flags of a C stdio mode ("r", "w" or "a", each with or
// without "+" and "b").
int OpenFlags(const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const int access = update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
  switch (mode[0]) {
    case 'w': return access | O_CREAT | O_TRUNC;
    case 'a': return access | O_CREAT | O_APPEND;
    default: return access;
  }
}

std::FILE* RefuseIrregular(const std::string& path, int error) {
  WriteLog("Cannot open %s: not a regular file", path.c_str());
  errno = error;
  return nullptr;
}

}  // namespace

// A FIFO opened the ordinary way holds the opener until another program
// opens its other end, and nothing, not even a request to end the program,
// gets past it: so the open does not wait, and whatever is no regular file (a
// FIFO, a device, a socket, a folder) is refused. ENXIO is a FIFO without a
// reader, or a socket.
std::FILE* OpenFile(const std::string& path, const char* mode) {
  DiskOperation operation = OpensToRead(mode) ? DiskOperation::kOpenToRead : DiskOperation::kOpenToWrite;
  if (FaultInjected(operation, path)) return nullptr;
  const int file = open(path.c_str(), OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
  if (file < 0) return errno == ENXIO ? RefuseIrregular(path, ENXIO) : nullptr;
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    return RefuseIrregular(path, S_ISDIR(status.st_mode) ? EISDIR : ENXIO);
  }
  fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
  std::FILE* stream = fdopen(file, mode);
  if (!stream) close(file);
  return stream;
}

bool FlushToDisk(std::FILE* stream, const std::string& path) {
  if (FaultInjected(DiskOperation::kFlush, path) || std::fflush(stream) != 0 || std::ferror(stream)) {
    WriteLog("Cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  if (fsync(fileno(stream)) != 0 && errno != EINVAL) {  // EINVAL: a device that keeps nothing
    WriteLog("Cannot store %s on the disk: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (!FaultInjected(DiskOperation::kRename, from) && std::rename(from.c_str(), to.c_str()) == 0) {
    return true;
  }
  WriteLog("Cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
  return false;
}

bool DeleteFile(const std::string& path) {
  if (!FaultInjected(DiskOperation::kDelete, path) && (unlink(path.c_str()) == 0 || errno == ENOENT)) {
    return true;
  }
  WriteLog("Cannot delete %s: %s", path.c_str(), std::strerror(errno));
  return false;
}

void SetDiskFaultHook(DiskFaultHook hook) { gFaultHook.store(hook, std::memory_order_release); }

}  // namespace sys
