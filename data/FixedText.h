#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Single-byte (Windows-1252) text of a fixed capacity: a longer text that is assigned keeps
// only its first N characters.
template <std::size_t N>
class FixedText {
  public:
    static constexpr std::size_t capacity = N;

    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }  // NOLINT(google-explicit-constructor)
    FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    void assign(std::string_view text) { text_.assign(text.substr(0, N)); }
    const std::string& str() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.text_ == b; }

  private:
    std::string text_;
};
