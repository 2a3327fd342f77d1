#pragma once
// Word boundaries as the redaction rules test them, within the stretch being scanned.
#include <cstddef>
#include <string_view>

namespace orvale::ingest {

// A letter or digit of any script (Alphabetic or General_Category N) or "_". Marks that are not
// Alphabetic do not count, unlike the word counter's test.
bool is_redaction_word_char(char32_t cp) noexcept;

// Whether `pos` is the start of `stretch` or follows a character that is no word character.
bool boundary_before(std::string_view stretch, std::size_t pos) noexcept;

// Whether `pos` is the end of `stretch` or holds a character that is no word character.
bool boundary_after(std::string_view stretch, std::size_t pos) noexcept;

}  // namespace orvale::ingest
