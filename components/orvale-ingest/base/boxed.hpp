#pragma once
// Values held behind one pointer. A record with several rarely set parts (a message's span, voice
// or sounds) pays eight bytes for each while it is absent, instead of the part's full size, which
// matters when a conversation holds millions of records.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvale::ingest {

template <class T> class Boxed;

namespace detail {
template <class T> struct IsBoxedOrOptional : std::false_type {};
template <class T> struct IsBoxedOrOptional<Boxed<T>> : std::true_type {};
template <class T> struct IsBoxedOrOptional<std::optional<T>> : std::true_type {};
// A value that a box is built from or compared with, as std::optional takes it.
template <class T, class U>
concept PlainValueFor = !IsBoxedOrOptional<std::remove_cvref_t<U>>::value &&
                        !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
                        !std::is_same_v<std::remove_cvref_t<U>, std::in_place_t>;
}  // namespace detail

// An optional value on the heap, with value semantics and the interface of std::optional: copies
// copy the value, a move takes it (and leaves the source empty), == compares values.
template <class T> class Boxed {
 public:
  using value_type = T;

  Boxed() noexcept = default;
  Boxed(std::nullopt_t) noexcept {}
  template <class U = T>
    requires detail::PlainValueFor<T, U> && std::is_constructible_v<T, U&&>
  Boxed(U&& value) : value_(new T(std::forward<U>(value))) {}
  // Taken as templates so that `= {}` stays the empty box, as with std::optional.
  template <class O>
    requires std::is_same_v<std::remove_cvref_t<O>, std::optional<T>>
  Boxed(O&& other) : value_(other ? new T(*std::forward<O>(other)) : nullptr) {}
  Boxed(const Boxed& other) : value_(other.value_ ? new T(*other.value_) : nullptr) {}
  Boxed(Boxed&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  ~Boxed() { delete value_; }

  Boxed& operator=(const Boxed& other) {
    if (other.value_ == nullptr) {
      reset();
    } else if (this != &other) {
      *this = *other.value_;
    }
    return *this;
  }
  Boxed& operator=(Boxed&& other) noexcept {
    if (this != &other) {
      delete value_;
      value_ = std::exchange(other.value_, nullptr);
    }
    return *this;
  }
  Boxed& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  template <class U = T>
    requires detail::PlainValueFor<T, U> && std::is_constructible_v<T, U&&> && std::is_assignable_v<T&, U&&>
  Boxed& operator=(U&& value) {
    if (value_ != nullptr) {
      *value_ = std::forward<U>(value);
    } else {
      value_ = new T(std::forward<U>(value));
    }
    return *this;
  }
  template <class O>
    requires std::is_same_v<std::remove_cvref_t<O>, std::optional<T>>
  Boxed& operator=(O&& other) {
    if (other) return *this = *std::forward<O>(other);
    reset();
    return *this;
  }

  template <class... Args> T& emplace(Args&&... args) {
    // Built before the old value goes, so that arguments referring to it stay valid.
    T* made = new T(std::forward<Args>(args)...);
    delete value_;
    value_ = made;
    return *value_;
  }
  void reset() noexcept { delete std::exchange(value_, nullptr); }

  bool has_value() const noexcept { return value_ != nullptr; }
  explicit operator bool() const noexcept { return value_ != nullptr; }

  T& operator*() & noexcept { return *value_; }
  const T& operator*() const& noexcept { return *value_; }
  T&& operator*() && noexcept { return std::move(*value_); }
  T* operator->() noexcept { return value_; }
  const T* operator->() const noexcept { return value_; }

  T& value() & { return checked(); }
  const T& value() const& { return checked(); }
  T&& value() && { return std::move(checked()); }
  template <class U> T value_or(U&& fallback) const& {
    return value_ != nullptr ? *value_ : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U> T value_or(U&& fallback) && {
    return value_ != nullptr ? std::move(*value_) : static_cast<T>(std::forward<U>(fallback));
  }

  friend bool operator==(const Boxed& a, const Boxed& b) {
    if (a.value_ == nullptr || b.value_ == nullptr) return a.value_ == b.value_;
    return *a.value_ == *b.value_;
  }
  friend bool operator==(const Boxed& a, std::nullopt_t) noexcept { return a.value_ == nullptr; }
  template <class U> friend bool operator==(const Boxed& a, const std::optional<U>& b) {
    if (a.value_ == nullptr || !b) return a.value_ == nullptr && !b;
    return *a.value_ == *b;
  }
  template <class U>
    requires detail::PlainValueFor<T, U>
  friend bool operator==(const Boxed& a, const U& b) {
    return a.value_ != nullptr && *a.value_ == b;
  }

 private:
  T& checked() const {
    if (value_ == nullptr) throw std::bad_optional_access();
    return *value_;
  }

  T* value_ = nullptr;
};

// A list on the heap, nothing while it is empty, with the parts of std::vector's interface that
// records use; a function that takes the vector itself gets it by conversion.
template <class T> class BoxedList {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;

  BoxedList() noexcept = default;
  BoxedList(std::initializer_list<T> items) : BoxedList(std::vector<T>(items)) {}
  BoxedList(std::vector<T> items) {
    if (!items.empty()) items_ = std::make_unique<std::vector<T>>(std::move(items));
  }
  BoxedList(const BoxedList& other) : BoxedList(other.empty() ? std::vector<T>() : *other.items_) {}
  BoxedList(BoxedList&&) noexcept = default;
  BoxedList& operator=(const BoxedList& other) {
    if (this != &other) *this = BoxedList(other);
    return *this;
  }
  BoxedList& operator=(BoxedList&&) noexcept = default;
  BoxedList& operator=(std::initializer_list<T> items) { return *this = BoxedList(items); }
  BoxedList& operator=(std::vector<T> items) { return *this = BoxedList(std::move(items)); }

  bool empty() const noexcept { return items_ == nullptr || items_->empty(); }
  size_type size() const noexcept { return items_ == nullptr ? 0 : items_->size(); }
  T* data() noexcept { return items_ == nullptr ? nullptr : items_->data(); }
  const T* data() const noexcept { return items_ == nullptr ? nullptr : items_->data(); }
  iterator begin() noexcept { return data(); }
  iterator end() noexcept { return data() + size(); }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }
  T& operator[](size_type i) noexcept { return (*items_)[i]; }
  const T& operator[](size_type i) const noexcept { return (*items_)[i]; }
  T& front() noexcept { return items_->front(); }
  const T& front() const noexcept { return items_->front(); }
  T& back() noexcept { return items_->back(); }
  const T& back() const noexcept { return items_->back(); }

  void push_back(const T& item) { list().push_back(item); }
  void push_back(T&& item) { list().push_back(std::move(item)); }
  template <class... Args> T& emplace_back(Args&&... args) { return list().emplace_back(std::forward<Args>(args)...); }
  void clear() noexcept { items_.reset(); }

  // The list as a vector, made on first use.
  operator std::vector<T>&() { return list(); }
  operator const std::vector<T>&() const { return items_ == nullptr ? empty_list() : *items_; }

  friend bool operator==(const BoxedList& a, const BoxedList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const BoxedList& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::vector<T>& list() {
    if (items_ == nullptr) items_ = std::make_unique<std::vector<T>>();
    return *items_;
  }
  static const std::vector<T>& empty_list() {
    static const std::vector<T> none;
    return none;
  }

  std::unique_ptr<std::vector<T>> items_;
};

}  // namespace orvale::ingest
