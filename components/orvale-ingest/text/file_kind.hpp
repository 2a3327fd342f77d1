#pragma once
#include <string_view>

// Voice notes, photos and videos among attachments, told by the extension of their file name.
namespace orvale::ingest {

// opus, flac, caf, ogg, oga, m4a, aac, mp3, amr, awb, 3ga, wav
bool is_audio_file_name(std::string_view name);
// jpeg, heic, heif, webp, tiff, jpg, png, gif, tif, bmp
bool is_image_file_name(std::string_view name);
// webm, mp4, mov, m4v, 3gp
bool is_video_file_name(std::string_view name);

}  // namespace orvale::ingest
