#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orvale::ingest {

// Overwrites memory with a write the compiler may not leave out as a dead store.
void cleanse(void* data, std::size_t size) noexcept;

// Key bytes overwritten when they go, so memory handed back to the allocator or left on the stack
// holds no key. A copy is a second key, wiped in its turn.
template <std::size_t N> class SecretBytes {
 public:
  SecretBytes() = default;
  SecretBytes(const SecretBytes&) = default;
  SecretBytes& operator=(const SecretBytes&) = default;
  ~SecretBytes() { cleanse(bytes_.data(), bytes_.size()); }

  static constexpr std::size_t size() noexcept { return N; }
  std::uint8_t* data() noexcept { return bytes_.data(); }
  const std::uint8_t* data() const noexcept { return bytes_.data(); }
  std::uint8_t* begin() noexcept { return bytes_.data(); }
  std::uint8_t* end() noexcept { return bytes_.data() + N; }
  const std::uint8_t* begin() const noexcept { return bytes_.data(); }
  const std::uint8_t* end() const noexcept { return bytes_.data() + N; }
  std::uint8_t& operator[](std::size_t i) noexcept { return bytes_[i]; }
  std::uint8_t operator[](std::size_t i) const noexcept { return bytes_[i]; }

  bool operator==(const SecretBytes&) const = default;

 private:
  std::array<std::uint8_t, N> bytes_{};
};

// A secret's text (a key in hexadecimal, a sign-in token), overwritten when it goes or is replaced.
class SecretText {
 public:
  SecretText() = default;
  // Takes the text's buffer over, so no second copy is left behind.
  SecretText(std::string text) noexcept : text_(std::move(text)) {}
  SecretText(const char* text) : text_(text) {}
  SecretText(const SecretText& other) : text_(other.text_) {}
  // A short text lives inside the string itself, so the moved-from one is wiped as well.
  SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { other.wipe(); }
  // Wiped first: swapping short texts copies bytes, and would leave the old text's tail behind.
  SecretText& operator=(SecretText other) noexcept {
    wipe();
    text_.swap(other.text_);
    return *this;
  }
  ~SecretText() { wipe(); }

  const std::string& str() const noexcept { return text_; }
  std::string_view view() const noexcept { return text_; }

  bool operator==(const SecretText&) const = default;

 private:
  void wipe() noexcept {
    cleanse(text_.data(), text_.capacity());
    text_.clear();
  }

  std::string text_;
};

}  // namespace orvale::ingest
