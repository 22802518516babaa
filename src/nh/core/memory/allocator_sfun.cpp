/*
 * Keeps the work vectors and fixed-point types that one block's filter asks for. A declaration
 * files a record and leaves the buffer empty; once the host has entered the vectors' indexes,
 * updatePointers() turns them into addresses for bindWorkVector() to hand out. Types must be
 * registered before they are named, since one failed lookup sets lacksType_ for good.
 */
#include "nh/core/memory/allocator_sfun.hpp"

#include <stdexcept>

#include "nh/core/memory/size_overflow.hpp"

namespace NH {

using QEMFixpt::Fixpt;
using QEMFixpt::QEMDataAttributesHandle;

void AllocatorSFun::registerType(const std::string& typeName, const QEMDataAttributesHandle& type) {
  if (!types_.emplace(typeName, type).second) {
    korvin::setErrorStatus(block_, "AllocatorSFun: attempted to register duplicate type name");
  }
}

void AllocatorSFun::createFixptByName(NamedBuffer<Fixpt>& buffer, Index count, const std::string& typeName) {
  if (const QEMDataAttributesHandle* type = findType(typeName)) {
    // The count is checked and the array made before own() runs, so a count of 2³¹ raises
    // SizeOverflow and leaves the buffer as it was.
    buffer.own(std::unique_ptr<Fixpt>(QEMFixpt::FixptFactory::createFixpt(*type, checkedIntCount(count), 0)));
  }
}

void AllocatorSFun::declareFixptWorkVector(NamedBuffer<Fixpt>& buffer, Index count, const std::string& name,
                                           const std::string& typeName, std::int32_t callerFlag) {
  const QEMDataAttributesHandle* type = findType(typeName);
  if (type == nullptr) return;
  const int hostType = QEMKorvCommon::qemGetFixPtDataTypeIDFromAttribs(
      &block_, type->isSigned(), type->wordLength(), type->fractionLength(), QEMKorvCommon::overrideDType::Off);
  // The filed name may carry a suffix, and bindWorkVector() looks the record up by it, so the
  // buffer takes that name and not the one asked for.
  const auto& [filedName, record] = *addRecord(name, count, hostType, type->isComplex(), callerFlag);
  record->isFixpt = true;
  record->fixptTypeName = typeName;
  buffer.name = filedName;
  buffer.borrow(nullptr);
}

void AllocatorSFun::updatePointers() {
  for (const auto& [name, record] : recordsByName_) {
    korvin::WorkVector* vector = korvin::findWorkVector(block_, record->vectorIndex);
    // A longer vector will do, but type and complexity must match, because bindWorkVector() casts
    // the raw address.
    if (vector == nullptr || vector->count < record->count || vector->hostType != record->hostType ||
        vector->isComplex != record->isComplex) {
      throw std::logic_error("NH::AllocatorSFun: vectorIndex of \"" + name + "\" is " +
                             std::to_string(record->vectorIndex) +
                             "; expected the host to create that work vector before set-up");
    }
    record->data = vector->data();
  }
}

AllocatorSFun::Records::iterator AllocatorSFun::addRecord(std::string name, Index count, int hostType, bool complex,
                                                          std::int32_t callerFlag) {
  // Checked first, so that an oversized request files nothing. With "a" alone on file, a second
  // "a" becomes "a_1".
  const std::int32_t checkedCount = checkedIntCount(count);
  while (findRecord(name) != nullptr) name += "_" + std::to_string(recordsByName_.size());
  // The map holds pointers to the records, which a list leaves in place as it grows.
  WorkRecord& record = records_.emplace_back();
  record.count = checkedCount;
  record.hostType = hostType;
  record.isComplex = complex;
  record.callerFlag = callerFlag;
  return recordsByName_.emplace(std::move(name), &record).first;
}

const WorkRecord* AllocatorSFun::findRecord(const std::string& name) const {
  const auto found = recordsByName_.find(name);
  return found == recordsByName_.end() ? nullptr : found->second;
}

const QEMDataAttributesHandle* AllocatorSFun::findType(const std::string& typeName) {
  const auto found = types_.find(typeName);
  if (found != types_.end()) return &found->second;
  korvin::setErrorStatus(block_, "AllocatorSFun: specified type name was not registered");
  lacksType_ = true;
  return nullptr;
}

}  // namespace NH
