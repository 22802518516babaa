/// @file
/// The block: what the host keeps for one instance of a filter, or for several that share it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "korvin/export.hpp"
#include "korvin/range_log.hpp"

namespace korvin {

/// @name Identifiers of the built-in element types
/// Those of fixed-point types come from QEMKorvCommon::qemGetFixPtDataTypeIDFromAttribs.
/// @{
constexpr int kDoubleType = 0;   ///< double
constexpr int kSingleType = 1;   ///< float
constexpr int kInt32Type = 6;    ///< std::int32_t
constexpr int kBooleanType = 8;  ///< bool
/// @}

/// The status flag that is set while the error status is not a static text.
constexpr std::uint8_t kTransientErrorFlag = 16;

/// An array that the host keeps for a block from one time step to the next.
struct WorkVector {
  std::string name;                                ///< As its record is filed.
  int count;                                       ///< A complex element counts once.
  int hostType;                                    ///< The element type's identifier.
  bool isComplex;                                  ///< Whether an element has two parts.
  std::unique_ptr<void, void (*)(void*)> storage;  ///< See data().

  /// The elements: zero at first, aligned for their type, and at one address for as long as the block lives.
  [[nodiscard]] void* data() const { return storage.get(); }
};

}  // namespace korvin

/// A block. It outlives the front ends that are built on it.
struct KorvStruct_tag {
  KorvStruct_tag() = default;
  KorvStruct_tag(const KorvStruct_tag&) = delete;
  KorvStruct_tag& operator=(const KorvStruct_tag&) = delete;

  const char* errorStatus = nullptr;                   ///< The last error that was reported, if any.
  std::uint8_t statusFlags = 0;                        ///< See korvin::kTransientErrorFlag.
  std::deque<korvin::WorkVector> workVectors;          ///< By index.
  std::vector<std::tuple<bool, int, int>> fixptTypes;  ///< Signedness, word and fraction length, by identifier.
  /// Keeps the range logs of the block's fixed-point types.
  const std::shared_ptr<korvin::RangeLedger> rangeLedger = std::make_shared<korvin::RangeLedger>();
  const korvin::SavedRanges& savedRanges = rangeLedger->saved();  ///< What fxpInstrumentLogSaveNamed has saved.
};

/// The name by which programs know a block.
using KorvStruct = KorvStruct_tag;

namespace QEMKorvCommon {

/// Whether a simulator may substitute another type for a fixed-point one. This host never does.
enum class overrideDType { Off = 2 };

/// The identifier under which `block` knows a fixed-point type. Equal attributes give equal identifiers.
/// @throws std::invalid_argument if `block` is null or the word length is not 1 to 64.
KORVIN_API int qemGetFixPtDataTypeIDFromAttribs(KorvStruct* block, bool isSigned, int wordLength, int fractionLength,
                                                overrideDType mode);

}  // namespace QEMKorvCommon

namespace korvin {

/// Reports an error in place of any earlier one. The text is not copied.
KORVIN_API void setErrorStatus(KorvStruct& block, const char* staticText);

/// Creates a work vector and returns its index.
/// @throws std::invalid_argument if `count` is negative or the block does not know `hostType`.
KORVIN_API int addWorkVector(KorvStruct& block, std::string name, int count, int hostType, bool isComplex);

/// The work vector at `index`, or null if there is none.
KORVIN_API WorkVector* findWorkVector(KorvStruct& block, int index);

/// Creates the work vectors that a front end's allocator lists. Call it between construction and the first set-up.
template <class Allocator>
void createWorkVectors(KorvStruct& block, Allocator& allocator) {
  for (const auto& [name, record] : allocator.workRecords()) {
    record->vectorIndex = addWorkVector(block, name, record->count, record->hostType, record->isComplex);
  }
}

}  // namespace korvin
