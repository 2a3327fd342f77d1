#pragma once
#include <cmath>
#include <limits>
#include <optional>

namespace orvale::ingest::json {

// A 32-bit float that is never NaN or infinite. Records that carry floats hold these, so whatever
// they write reads back: a non-finite value would be written as null and refused by the reader.
class Finite32 {
 public:
  constexpr Finite32() noexcept = default;
  // For literals; a non-finite constant does not compile.
  consteval Finite32(float v) : v_(v) {  // NOLINT: implicit so records can be written with literals
    if (!(v == v) || v > std::numeric_limits<float>::max() || v < -std::numeric_limits<float>::max())
      throw "non-finite Finite32";
  }
  // The producers' entry: nothing for NaN and infinities.
  static std::optional<Finite32> make(float v) noexcept {
    if (!std::isfinite(v)) return std::nullopt;
    Finite32 f;
    f.v_ = v;
    return f;
  }
  constexpr float value() const noexcept { return v_; }
  friend constexpr bool operator==(Finite32 a, Finite32 b) noexcept { return a.v_ == b.v_; }

 private:
  float v_ = 0.0f;
};

}  // namespace orvale::ingest::json
