// OpenCV, on one thread.
#pragma once

#include "workload.hpp"

namespace opencv {

enum class Function { Filter2D, Filter2DDouble, SepFilter2D, MatchCcorrNormed, MatchSqDiff, MedianBlur };

/// Has no step if the benchmark was built without OpenCV.
Workload call(Function function, Shape shape);

}  // namespace opencv
