/*
 * POSIX file helpers under the store. SyncedFileWriter creates a 0600 file, appends to it, and on
 * commit fsyncs it before closing it; a writer destroyed while its descriptor is still open
 * unlinks the file. sync_folder fsyncs a directory, and SequentialFile reads a regular file into
 * buffers the caller supplies. Interrupted write, read and fsync calls are retried.
 */
#include "orvale-ingest/store/durable_file.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale::ingest {
namespace {

std::error_code last_error() noexcept { return {errno, std::system_category()}; }

std::error_code fsync_retrying(int fd) noexcept {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return last_error();
  }
  return {};
}

}  // namespace

// A descriptor still open means commit never got past its fsync, so the partial file is deleted.
SyncedFileWriter::~SyncedFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
}

std::error_code SyncedFileWriter::create(const std::filesystem::path& path) noexcept {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_ < 0) return last_error();
  // Copying the path can throw while create is noexcept, so the file is closed and unlinked by
  // hand and the failure is reported as out of memory.
  try {
    path_ = path;
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(path.c_str());
    return std::make_error_code(std::errc::not_enough_memory);
  }
  return {};
}

std::error_code SyncedFileWriter::append(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    // A short write continues with the bytes not yet written.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code SyncedFileWriter::commit() noexcept {
  std::error_code ec = fsync_retrying(fd_);
  const int fd = fd_;
  // fd_ is left set on purpose, so that the destructor closes the file and unlinks it.
  if (ec) return ec;  // the destructor closes and removes the file
  // fd_ is cleared before close, so the destructor never closes the descriptor a second time, even
  // when close fails.
  fd_ = -1;
  if (::close(fd) != 0) {
    ec = last_error();
    ::unlink(path_.c_str());
  }
  return ec;
}

std::error_code sync_folder(const std::filesystem::path& folder) noexcept {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // ENOENT gives success: a missing folder has nothing to flush.
  if (fd < 0) return errno == ENOENT ? std::error_code{} : last_error();
  std::error_code ec = fsync_retrying(fd);
  ::close(fd);
  // Folders on file systems that reject fsync with EINVAL or ENOTSUP count as flushed.
  if (ec == std::errc::invalid_argument || ec == std::errc::not_supported) return {};
  return ec;
}

SequentialFile::~SequentialFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::error_code SequentialFile::open(const std::filesystem::path& path) noexcept {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return last_error();
  struct stat info {};
  // On these failures fd_ stays open, and the destructor closes it.
  if (::fstat(fd_, &info) != 0) return last_error();
  if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  size_ = static_cast<std::uint64_t>(info.st_size);
  return {};
}

std::error_code SequentialFile::fill(std::span<char> buffer, std::size_t& filled) noexcept {
  filled = 0;
  while (filled < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    // A read of 0 is the end of the file, so a `filled` smaller than the buffer means the file
    // ended.
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace orvale::ingest
