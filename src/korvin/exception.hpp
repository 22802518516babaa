/// @file
/// The host's exceptions, which are known by the identifier of their message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "korvin/export.hpp"

namespace resource_core {

/// Names a message in the host's catalogue, and carries its arguments.
struct KORVIN_API BaseMsgID {
  std::vector<std::variant<std::int64_t, std::string, std::u16string>>
      arguments;          ///< What the text's gaps are filled with.
  std::string component;  ///< The catalogue's section.
  std::string key;        ///< The entry in that section.
};

}  // namespace resource_core

namespace Zelta::legacy_two_part {

/// The message of the size-overflow error: an array has 2^31 elements or more.
struct KORVIN_API p64bitsize : resource_core::BaseMsgID {
  p64bitsize() : BaseMsgID{{}, "Zelta:legacy_two_part", "p64bitsize"} {}
};

}  // namespace Zelta::legacy_two_part

namespace foundation::core::except {

/// An exception that can be kept and thrown again without knowing its type.
class KORVIN_API IException {
 public:
  virtual ~IException();

  /// A copy, which the caller owns.
  [[nodiscard]] virtual IException* clone() const = 0;
  /// Throws a copy.
  [[noreturn]] virtual void rethrow() const = 0;
  /// The message's text.
  [[nodiscard]] virtual const char* what() const noexcept = 0;
};

/// An exception that is meant for the user's eyes.
class KORVIN_API IUserException : public IException {
 public:
  /// The error identifier, "component:key".
  [[nodiscard]] virtual std::string GetID() const = 0;
  /// The text of what(), in 16-bit characters.
  [[nodiscard]] std::u16string GetUnicodeMessageTxt() const;
};

/// An exception whose identifier and text come from a message.
class KORVIN_API IMsgIDException : public IUserException {
 public:
  /// The message that the exception was made from.
  [[nodiscard]] virtual const resource_core::BaseMsgID& GetBaseMsgIDObj() const = 0;

 protected:
  /// "component:key"
  static std::string get_error_id(const resource_core::BaseMsgID& message);
  /// The identifier, followed by the catalogue's explanation if it has one.
  static std::string get_error_text(const resource_core::BaseMsgID& message);
};

/// The exception for `Message`, which can also be caught as `Base`.
template <class Message, class Base = std::exception, class Extra = void>
class KORVIN_API Exception : public IMsgIDException, public Base {
 public:
  /// Keeps a copy of `message`.
  explicit Exception(const Message& message) : message_(message), text_(get_error_text(message)) {}

  [[nodiscard]] Exception* clone() const override { return new Exception(*this); }
  [[noreturn]] void rethrow() const override { throw Exception(*this); }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }
  [[nodiscard]] std::string GetID() const override { return get_error_id(message_); }
  [[nodiscard]] const resource_core::BaseMsgID& GetBaseMsgIDObj() const override { return message_; }

 private:
  Message message_;
  std::string text_;
};

}  // namespace foundation::core::except
