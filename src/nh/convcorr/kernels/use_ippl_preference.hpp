#pragma once

namespace NH {

/// Asks the host whether its user wants the single-precision product sums computed through IPP.
bool useIPPLPreference();

}  // namespace NH
