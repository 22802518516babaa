/// @file
/// Memory and fixed-point data types for a filter that runs in a host block.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "korvin/korvin.hpp"
#include "nh/core/export.hpp"
#include "nh/core/memory/named_buffer.hpp"
#include "nh/core/memory/work_record.hpp"

namespace NH {

/// One block's registry of work vectors and fixed-point data types.
///
/// A filter declares its work vectors while it is built. The host then walks workRecords(), creates a vector for each
/// and enters its index; set-up fetches the addresses and binds the buffers to them.
class NH_API AllocatorSFun {
 public:
  /// `block` must outlive the allocator.
  explicit AllocatorSFun(KorvStruct& block) : block_(block) {}
  AllocatorSFun(const AllocatorSFun&) = delete;
  AllocatorSFun& operator=(const AllocatorSFun&) = delete;

  /// The host block that this allocator serves.
  KorvStruct& block() const { return block_; }

  /// The work vectors that the host must create, by name.
  const std::map<std::string, WorkRecord*>& workRecords() const { return recordsByName_; }

  /// Files a fixed-point data type. If the name is taken the first type stays, and the host's error status says so.
  void registerType(const std::string& typeName, const QEMFixpt::QEMDataAttributesHandle& type);

  /// Whether a type was asked for that was never registered. Some value is then missing, and the filter cannot run.
  bool lacksType() const { return lacksType_; }

  /// Gives `buffer` `count` zeros from the heap; fixed-point ones have the type registered as `typeName`.
  template <class T>
  void allocate(NamedBuffer<T>& buffer, Index count, [[maybe_unused]] const char* typeName) {
    if constexpr (isFixpt<T>) {
      createFixptByName(buffer, count, typeName);
    } else {
      buffer.allocateArray(count);
    }
  }

  /// Gives `buffer` `count` fixed-point zeros. An unknown type leaves it as it is and sets the host's error status.
  void createFixptByName(NamedBuffer<QEMFixpt::Fixpt>& buffer, Index count, const std::string& typeName);

  /// Asks the host for a work vector and leaves `buffer` empty, named after it. A name that is taken gets a suffix.
  template <class T>
  void declareWorkVector(NamedBuffer<T>& buffer, Index count, const std::string& name, std::int32_t callerFlag) {
    buffer.name = addRecord(name, count, hostTypeOf<RealOf<T>>(), isComplex<T>, callerFlag)->first;
    buffer.borrow(nullptr);
  }

  /// As declareWorkVector(), in a registered type. An unknown type declares nothing and sets the host's error status.
  void declareFixptWorkVector(NamedBuffer<QEMFixpt::Fixpt>& buffer, Index count, const std::string& name,
                              const std::string& typeName, std::int32_t callerFlag);

  /// Fetches the address of every work vector.
  /// @throws std::logic_error if the host has not created one of them as its record asks.
  void updatePointers();

  /// Points `buffer` at the work vector of its name; empties it if there is none.
  template <class T>
  void bindWorkVector(NamedBuffer<T>& buffer) const {
    const WorkRecord* record = findRecord(buffer.name);
    if (record == nullptr || record->data == nullptr) {
      buffer.borrow(nullptr);
    } else if constexpr (isFixpt<T>) {
      const auto& type = types_.at(record->fixptTypeName);
      buffer.own(std::unique_ptr<T>(QEMFixpt::FixptFactory::createFixpt(type, record->data, record->count)));
    } else {
      buffer.borrow(static_cast<T*>(record->data));
    }
  }

  /// Where the fixed-point range logs go at the end of the run; null until the host hands its map over.
  korvin::FixptLogMap* logMap = nullptr;

 private:
  using Records = std::map<std::string, WorkRecord*>;

  template <class T>
  static constexpr int hostTypeOf() {
    if (std::is_same_v<T, double>) return korvin::kDoubleType;
    if (std::is_same_v<T, float>) return korvin::kSingleType;
    return std::is_same_v<T, bool> ? korvin::kBooleanType : korvin::kInt32Type;
  }

  Records::iterator addRecord(std::string name, Index count, int hostType, bool complex, std::int32_t callerFlag);
  const WorkRecord* findRecord(const std::string& name) const;
  const QEMFixpt::QEMDataAttributesHandle* findType(const std::string& typeName);

  KorvStruct& block_;
  std::list<WorkRecord> records_;
  Records recordsByName_;
  std::map<std::string, QEMFixpt::QEMDataAttributesHandle> types_;
  bool lacksType_ = false;
};

}  // namespace NH
