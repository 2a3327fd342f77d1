#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// The byte of the hexadecimal pair at `position` (two digits 0-9, a-f or A-F), or nothing: when no
// pair remains, `failed` is left alone; when the pair is cut short or holds anything else, `failed`
// is set. No sign is accepted: a stored key is plain hexadecimal, and "+a" would otherwise decode.
std::optional<std::uint8_t> hex_pair_byte(std::string_view text, std::size_t position, bool& failed);

// Every pair of `text` from the start, or nothing when any pair fails (an odd length fails).
std::optional<std::vector<std::uint8_t>> hex_to_bytes(std::string_view text);

// Two lower-case digits per byte, in order.
std::string lower_hex(std::span<const std::uint8_t> bytes);

// Exactly 64 characters of 0-9 and a-f: the form of every store key, audio key and saved-chat id.
bool is_store_key_text(std::string_view text) noexcept;

}  // namespace orvale::ingest
