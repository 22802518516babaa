/*
 * Builds the identifier and text of message-based exceptions from a message's component and key,
 * and widens what() for callers that want 16-bit text.
 */
#include "korvin/exception.hpp"

#include <string_view>

namespace foundation::core::except {

IException::~IException() = default;

std::u16string IUserException::GetUnicodeMessageTxt() const {
  // Each char is widened by itself, with nothing decoded, so the text has to be ASCII.
  const std::string_view ascii = what();
  return {ascii.begin(), ascii.end()};
}

std::string IMsgIDException::get_error_id(const resource_core::BaseMsgID& message) {
  return message.component + ':' + message.key;
}

std::string IMsgIDException::get_error_text(const resource_core::BaseMsgID& message) {
  std::string text = get_error_id(message);
  if (text == get_error_id(Zelta::legacy_two_part::p64bitsize())) {
    text += ": size overflow: an array has 2^31 elements or more; expected at most 2147483647";
  }
  return text;
}

}  // namespace foundation::core::except
