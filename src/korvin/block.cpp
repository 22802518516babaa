/*
 * Manages a block's fixed-point types and work vectors. A type is registered first and gets an
 * identifier made from its index; addWorkVector turns that back into a word length to size the
 * storage. Both tables grow only at their end here, so identifiers and indices given out earlier
 * keep their meaning.
 */
#include "korvin/block.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "korvin/arguments.hpp"

namespace korvin {
namespace {

// Above all the built-in identifiers, so the two kinds cannot collide.
constexpr int kFirstFixptType = 16;

template <class Table>
bool hasIndex(const Table& table, std::int64_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

std::size_t sizeOfType(const KorvStruct& block, int hostType) {
  switch (hostType) {
    case kDoubleType: return sizeof(double);
    case kSingleType: return sizeof(float);
    case kInt32Type: return sizeof(std::int32_t);
    case kBooleanType: return sizeof(bool);
    default: break;
  }
  // Widened before the subtraction, which could overflow an int for a very negative hostType.
  // Identifier 18 gives index 2.
  const std::int64_t index = std::int64_t{hostType} - kFirstFixptType;
  if (!hasIndex(block.fixptTypes, index)) {
    rejectArgument("korvin::addWorkVector", "hostType", hostType, "a type that the block knows");
  }
  const auto& [isSigned, wordLength, fractionLength] = block.fixptTypes[index];
  return storageBytes(wordLength);
}

}  // namespace

void setErrorStatus(KorvStruct& block, const char* staticText) {
  block.errorStatus = staticText;
  // The new text is static, so the transient mark must go; the other flags stay.
  block.statusFlags &= static_cast<std::uint8_t>(~kTransientErrorFlag);
}

int addWorkVector(KorvStruct& block, std::string name, int count, int hostType, bool isComplex) {
  if (count < 0) rejectArgument("korvin::addWorkVector", "count", count, "0 or more");
  const std::size_t elementSize = sizeOfType(block, hostType) * (isComplex ? 2 : 1);
  // calloc leaves the pages of a large vector untouched until they are used. An empty vector has an address too.
  decltype(WorkVector::storage) storage(std::calloc(std::max(count, 1), elementSize), std::free);
  // Throws before the block is touched, so a failed call adds no vector.
  if (!storage) throw std::bad_alloc();
  block.workVectors.push_back({std::move(name), count, hostType, isComplex, std::move(storage)});
  return static_cast<int>(block.workVectors.size()) - 1;
}

WorkVector* findWorkVector(KorvStruct& block, int index) {
  // The deque grows at its end without moving its elements, so this pointer outlasts later calls
  // of addWorkVector.
  return hasIndex(block.workVectors, index) ? &block.workVectors[index] : nullptr;
}

}  // namespace korvin

int QEMKorvCommon::qemGetFixPtDataTypeIDFromAttribs(KorvStruct* block, bool isSigned, int wordLength,
                                                    int fractionLength, overrideDType /*mode*/) {
  constexpr const char* kOperation = "QEMKorvCommon::qemGetFixPtDataTypeIDFromAttribs";
  auto& types = korvin::checkedBlock(kOperation, block).fixptTypes;
  korvin::checkWordLength(kOperation, "wordLength", wordLength);
  const std::tuple type{isSigned, wordLength, fractionLength};
  auto found = std::find(types.begin(), types.end(), type);
  // The insertion may reallocate the vector, so found has to be taken anew. The first type gets
  // 16, the second 17, and the first again 16.
  if (found == types.end()) found = types.insert(found, type);
  return korvin::kFirstFixptType + static_cast<int>(found - types.begin());
}
