/*
 * Sorts attachment names into audio, image and video with one shared extension test, each kind a
 * fixed list of lower-case extensions.
 */
#include "orvale-ingest/text/file_kind.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// The text after the last ".", trimmed and with its ASCII letters lowered, compared exactly.
bool has_extension(std::string_view name, std::initializer_list<std::string_view> extensions) {
  // Only the text after the last dot counts: "clip.tar.mp4" gives mp4, and a name with no dot or
  // ending in a dot matches nothing.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // Trailing white space and letter case do not count: "Voice.M4A " gives m4a.
  const std::string_view trimmed = unicode::trim(name.substr(dot + 1));
  if (trimmed.empty()) return false;
  const std::string extension = lower_ascii(trimmed);
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

}  // namespace

bool is_audio_file_name(std::string_view name) {
  return has_extension(name, {"opus", "flac", "caf", "ogg", "oga", "m4a", "aac", "mp3", "amr", "awb", "3ga", "wav"});
}

bool is_image_file_name(std::string_view name) {
  return has_extension(name, {"jpeg", "heic", "heif", "webp", "tiff", "jpg", "png", "gif", "tif", "bmp"});
}

bool is_video_file_name(std::string_view name) {
  return has_extension(name, {"webm", "mp4", "mov", "m4v", "3gp"});
}

}  // namespace orvale::ingest
