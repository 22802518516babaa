/*
 * Asks the host's orlgetpref for "UseIPPL" and reduces the answer to a flag; a failed call or an
 * unusable answer counts as false.
 */
#include "nh/convcorr/kernels/use_ippl_preference.hpp"

#include <memory>

#include "korvin/korvin.hpp"

namespace NH {

bool useIPPLPreference() {
  using HostArray = std::unique_ptr<zxArray, decltype(&zxDestroyArray)>;
  HostArray answer(nullptr, zxDestroyArray);
  const HostArray question(zxCreateString("UseIPPL"), zxDestroyArray);

  zxArray* in = question.get();
  zxArray* out = nullptr;
  const int status = zexCallZelta_800(1, &out, 1, &in, "orlgetpref");
  // Owned before the checks, so that every return frees it.
  answer.reset(out);

  if (status != 0 || out == nullptr || zxIsEmpty(out)) return false;
  if (zxIsLogical(out)) return zxGetLogicals(out)[0] != 0;
  return zxIsNumeric(out) && zxGetScalar(out) != 0;
}

}  // namespace NH
