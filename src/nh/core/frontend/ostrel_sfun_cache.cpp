/*
 * Creates the allocator for a block, after checking the pointer that it has to dereference.
 */
#include "nh/core/frontend/ostrel_sfun_cache.hpp"

#include "nh/core/errors.hpp"

namespace NH {

OstrelSFunCache::OstrelSFunCache(KorvStruct* block) {
  checkNotNull("NH::OstrelSFunCache", "block", block);
  allocator_ = std::make_unique<AllocatorSFun>(*block);
}

OstrelSFunCache::~OstrelSFunCache() = default;

}  // namespace NH
