#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Message.h"

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters (C0, DEL, C1) escaped,
// every malformed UTF-8 sequence replaced by U+FFFD, so that the output is always valid JSON.
std::string JsonString(std::string_view utf8);

// A JSON number that reads back as the same double (shortest form, std::to_chars); a whole
// value gets ".0". Not finite: null.
std::string JsonNumber(double value);

// JsonNumber, or null for an empty value.
std::string JsonNumber(const std::optional<double>& value);

// The notes worded, as a JSON list of strings: ["Weniger als 30 Werte !"].
std::string JsonNoteTexts(const std::vector<Message>& notes);

// The stable names of the notes' codes, a list parallel to JsonNoteTexts: ["FewerThan30Values"].
std::string JsonNoteCodes(const std::vector<Message>& notes);
