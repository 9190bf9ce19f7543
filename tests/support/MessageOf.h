#pragma once

#include <string>

#include "Message.h"
#include "MessageText.h"

// The worded message of a failed outcome; empty when it succeeded.
template <class T>
std::string ErrorText(const Outcome<T>& outcome) {
    return outcome ? std::string() : MessageText(outcome.error());
}
