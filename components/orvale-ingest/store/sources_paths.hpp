#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "orvale-ingest/store/encrypted_store.hpp"

namespace orvale::ingest::sources_paths {

// Callers check the key rule first: only a 64-digit key may become part of a path.
inline std::filesystem::path chats(const EncryptedStore& s) { return s.folder() / "chats.bin"; }
inline std::filesystem::path index(const EncryptedStore& s) { return s.folder() / "index.bin"; }
inline std::filesystem::path chat(const EncryptedStore& s, std::string_view id) {
  return s.folder() / ("chat-" + std::string(id) + ".bin");
}
inline std::filesystem::path stored_source(const EncryptedStore& s, std::string_view key) {
  return s.folder() / (std::string(key) + ".bin");
}
inline std::filesystem::path audio(const EncryptedStore& s, std::string_view audio_key) {
  return s.folder() / ("audio-" + std::string(audio_key) + ".bin");
}

}  // namespace orvale::ingest::sources_paths
