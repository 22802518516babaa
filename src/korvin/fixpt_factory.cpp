/*
 * Chooses the class of a new value by `logRange`; the owning overload starts from a handle without
 * storage and then allocates.
 */
#include "korvin/fixpt_factory.hpp"

#include <memory>

#include "korvin/fixpt_min_max_log.hpp"

namespace QEMFixpt {

Fixpt* FixptFactory::createFixpt(const QEMDataAttributesHandle& type, void* storage, std::ptrdiff_t count) {
  if (type.spec().logRange) return new FixptMinMaxLog(type, storage, count);
  return new Fixpt(type, storage, count);
}

Fixpt* FixptFactory::createFixpt(const QEMDataAttributesHandle& type, std::ptrdiff_t count, long initialValue) {
  // The unique_ptr frees the handle if allocate() throws.
  std::unique_ptr<Fixpt> value(createFixpt(type, nullptr, count));
  value->allocate(initialValue);
  return value.release();
}

}  // namespace QEMFixpt
