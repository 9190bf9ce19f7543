#pragma once

#include <string>
#include <vector>

#include "Message.h"

// The wording of every message of the core, UTF-8, in German: the one place where a code and its
// arguments become a sentence.
std::string MessageText(const Message& message);

// Each message worded, in order.
std::vector<std::string> MessageTexts(const std::vector<Message>& messages);

// The stable name of a code, as `vyr-eval --json` lists it beside the note ("FileNotFound").
std::string MessageCodeName(MessageCode code);

// Every code that has a wording, in the order of the enumeration.
std::vector<MessageCode> MessageCodes();

// Whether the first argument of a test file's message is its place (TestFilePlace…): a probe's
// number, which a caller that knows the probe's name may replace by the name ("Sonde S2: ").
bool NamesTestFilePlace(MessageCode code);
