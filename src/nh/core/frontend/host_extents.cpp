/*
 * Copies the host's extents into a vector of the working length: [5, 3] read for three dimensions
 * gives [5, 3, 1].
 */
#include "nh/core/frontend/host_extents.hpp"

#include "nh/core/errors.hpp"

namespace NH {

void HostExtents::read(const char* operation, int nDims) {
  dims.resize(nDims);
  if (count > 0) checkNotNull(operation, name, host);
  for (int d = 0; d < nDims; ++d) {
    if (d < count && host[d] < 0) rejectArgument(operation, entryName(name, d), host[d], "0 or more");
    dims[d] = d < count ? host[d] : 1;
  }
}

}  // namespace NH
