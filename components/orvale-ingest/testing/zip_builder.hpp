#pragma once
// Writes small zip archives for tests: members with chosen names (any bytes, backslashes and
// escaping paths included), stored or deflated, encrypted with a password, or marked as links.
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvale::ingest::test {

struct ZipMemberSpec {
  ZipMemberSpec(std::string name_, std::string data_, std::optional<std::string> password_ = std::nullopt,
                bool symlink_ = false, bool deflate_ = true)
      : name(std::move(name_)), data(std::move(data_)), password(std::move(password_)), symlink(symlink_),
        deflate(deflate_) {}

  std::string name;
  std::string data;
  std::optional<std::string> password;  // AES-256 when set
  bool symlink = false;                 // Unix mode bits of a symbolic link; `data` is the target
  bool deflate = true;
};

inline void write_zip(const std::filesystem::path& path, const std::vector<ZipMemberSpec>& members) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open failed");
  for (const auto& m : members) {
    zip_int64_t index;
    if (m.name.ends_with('/')) {
      index = zip_dir_add(archive, m.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = zip_source_buffer(archive, m.data.data(), m.data.size(), 0);
      if (source == nullptr) throw std::runtime_error("zip_source_buffer failed");
      index = zip_file_add(archive, m.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) throw std::runtime_error(std::string("zip add failed: ") + zip_strerror(archive));
    const auto i = static_cast<zip_uint64_t>(index);
    if (!m.deflate && zip_set_file_compression(archive, i, ZIP_CM_STORE, 0) != 0) throw std::runtime_error("store");
    if (m.password && zip_file_set_encryption(archive, i, ZIP_EM_AES_256, m.password->c_str()) != 0) {
      throw std::runtime_error("encryption");
    }
    if (m.symlink &&
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) != 0) {
      throw std::runtime_error("attributes");
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(archive));
}

}  // namespace orvale::ingest::test
