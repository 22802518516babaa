/*
 * Wraps a few OpenCV functions as single-threaded workloads. `call` allocates the inputs once, in
 * the element type that the function needs, and returns a step that runs the function on them
 * again and again. Without OpenCV it returns an empty workload, which main.cpp reports as not
 * built.
 */
#include "opencv.hpp"

#ifdef NH_BENCH_HAS_OPENCV

#include <opencv2/imgproc.hpp>

namespace opencv {
namespace {

template <class T>
cv::Mat matrix(int rows, int columns) {
  // The matrix only borrows the noise, which is freed at the end of this expression, hence the
  // clone.
  return cv::Mat(rows, columns, cv::DataType<T>::type, noise<T>(static_cast<std::size_t>(rows) * columns).get())
      .clone();
}

}  // namespace

Workload call(Function function, Shape shape) {
  cv::setNumThreads(1);
  const auto make = function == Function::Filter2DDouble ? matrix<double> : matrix<float>;
  const auto step = [=, image = make(shape.side, shape.side), window = make(shape.windowRows, shape.windowColumns),
                     output = cv::Mat()]() mutable {
    const cv::Point centre(-1, -1);
    switch (function) {
      case Function::Filter2D:
      case Function::Filter2DDouble: return cv::filter2D(image, output, -1, window, centre, 0, cv::BORDER_REPLICATE);
      case Function::SepFilter2D:
        // The first two rows of the window serve as the two one-dimensional kernels, so it needs
        // at least two rows.
        return cv::sepFilter2D(image, output, -1, window.row(0), window.row(1), centre, 0, cv::BORDER_REPLICATE);
      case Function::MatchCcorrNormed: return cv::matchTemplate(image, window, output, cv::TM_CCORR_NORMED);
      case Function::MatchSqDiff: return cv::matchTemplate(image, window, output, cv::TM_SQDIFF);
      case Function::MedianBlur: return cv::medianBlur(image, output, shape.windowRows);
    }
  };
  const bool isValid = function == Function::MatchCcorrNormed || function == Function::MatchSqDiff;
  // Template matching yields a value only where the window fits: side 512 and window 8 give 505 ×
  // 505 outputs. The rows stand for both directions, so these windows must be square.
  const double side = isValid ? shape.side - shape.windowRows + 1 : shape.side;
  return {step, side * side};
}

}  // namespace opencv

#else

Workload opencv::call(Function /*function*/, Shape /*shape*/) { return {}; }

#endif
