// The words of a text between its blanks (space, tab, line feed, vertical tab, form feed, carriage
// return: what a stream's >> skips in the classic locale), found without a stream.
#pragma once

#include <string_view>
#include <vector>

namespace formats {

inline std::vector<std::string_view> blankSeparatedWords(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  std::vector<std::string_view> words;
  std::size_t at = text.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    const std::size_t end = text.find_first_of(kBlanks, at);
    words.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? end : text.find_first_not_of(kBlanks, end);
  }
  return words;
}

}  // namespace formats
