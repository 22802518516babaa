// The loops that anyone would write, without vectors. They are slow, so they cover only a strip of the image; and only
// windows that lie inside it, which spares them all padding.
#pragma once

#include "workload.hpp"

namespace plain {

Workload correlation(Shape shape, int dimensions);

/// Gathers each window and selects with std::nth_element; counts, for bool.
template <class T>
Workload median(Shape shape);

}  // namespace plain
