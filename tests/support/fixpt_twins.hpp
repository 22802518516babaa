// A fixed-point value of the library beside the same value in the exact model.
#pragma once

#include <korvin/korvin.hpp>
#include <memory>
#include <vector>

#include "support/fixpt_reference.hpp"

/// Over storage of exactly one element.
struct Twins {
  /// `word()` gives the bits of each part's storage.
  template <class Word>
  Twins(KorvStruct& block, const korvin::FixptSpec& spec, Word word)
      : storage(reference::elementBytes(spec)),
        handle(QEMFixpt::FixptFactory::createFixpt(korvin::fixptType(block, spec), storage.data(), 1)),
        actual(*handle),
        expected(spec) {
    for (std::size_t offset = 0; offset < storage.size(); offset += reference::partBytes(spec)) {
      const std::uint64_t bits = word();
      std::memcpy(&storage[offset], &bits, reference::partBytes(spec));
    }
    expected = reference::Fixed::load(spec, storage.data());
  }

  /// Compares whole storage, so that the bits beyond the word count too.
  bool agree() const {
    std::vector<std::uint8_t> bytes(storage.size());
    expected.store(bytes.data());
    return storage == bytes;
  }

  std::vector<std::uint8_t> storage;
  std::unique_ptr<QEMFixpt::Fixpt> handle;
  QEMFixpt::Fixpt& actual;
  reference::Fixed expected;
};

inline reference::Fixed valueOf(const QEMFixpt::Fixpt& value) {
  const auto part = [&](fxpScalarOversized stored) {
    const reference::Integer integer = stored < 0 ? reference::Integer(static_cast<std::int64_t>(stored))
                                                  : reference::Integer(static_cast<std::uint64_t>(stored));
    return reference::Rational(integer) * reference::powerOfTwo(-value.type().fractionLength());
  };
  return reference::Fixed(value.type().spec(), part(value.doGetUpdatedIntArray()),
                          part(value.doGetUpdatedImagIntArray()));
}
