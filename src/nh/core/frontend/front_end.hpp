/// @file
/// What the three host filters share.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "nh/core/frontend/handed_values.hpp"
#include "nh/core/frontend/host_extents.hpp"
#include "nh/core/frontend/ostrel_sfun_cache.hpp"
#include "nh/core/operation/any_nh.hpp"

namespace NH {

struct OperationContext;

/// The life cycle of a host filter: construct it, let the host create its work vectors, set it up with the data
/// pointers, call computeOutputs() once per time step, destroy it.
///
/// Floating-point and logical arrays are borrowed. Fixed-point values, a fixed-point pad value among them, belong to
/// the filter from the moment that they are passed to its set-up or to tune(), even if that fails.
///
/// Errors are raised before any output is written, and leave the filter usable once their cause is put right.
class NH_API FrontEnd : public OstrelSFunCache {
 public:
  ~FrontEnd() override;

  /// Runs one time step.
  /// @throws std::logic_error before set-up.
  /// @throws std::invalid_argument if an array that the step needs is null.
  void computeOutputs() final;

  /// Runs one stage of the life cycle. setupModeT::Resize makes changed extents take effect.
  /// @throws std::logic_error before the set-up with data pointers, for the stages that need them.
  void setup(setupModeT mode);

  /// Reads the host's extent arrays again.
  virtual void fillAllDims();

  /// Whether the pad value is in use.
  bool useConstantPad() const { return readsPadValue(options_.padType, options_.outputMode); }

  /// The pad type that the filter was built with.
  PadTypeEnum getPadType() const { return options_.padType; }

 protected:
  /// What every filter is built with.
  struct Options {
    const char* name;           ///< The filter's class, for error messages.
    PadTypeEnum padType;        ///< What windows read outside the data.
    OutputModeEnum outputMode;  ///< Which positions make up the output.
    bool reSetupEachStep;       ///< Whether every step reads the extents again.
    bool padIsFixpt;            ///< Whether the pad value is a fixed-point value, and so the filter's to free.
  };

  /// The fixed-point data types of a constructor, by the names under which the working values ask for them.
  using Types = std::initializer_list<std::pair<const char*, const QEMFixpt::QEMDataAttributesHandle*>>;

  /// Registers `types` with the block's allocator.
  FrontEnd(KorvStruct* block, const Options& options, Types types);

  /// The object that does the work.
  virtual AnyNH& operation() const = 0;

  /// Whether `mode` starts by reading the host's extents.
  virtual bool readsExtents(setupModeT mode) const { return mode == setupModeT::Bind || mode == setupModeT::Resize; }

  /// Sends the pad value to the operation, if it is in use.
  virtual void sendPadValue();

  /// Starts the construction of the operation: takes the extent arrays and settles the dimension count, which is the
  /// largest of theirs and `nDimsOther`, and at least 2.
  OperationContext describe(HostExtents window, HostExtents input, int nDimsOther = 0);

  /// Becomes the owner of the fixed-point values of a set-up call. Comes first, so that nothing leaks if that fails.
  void takeOver(ArrayHandles arrays, const void* padValue);

  /// Ends a set-up with data pointers: frees the fixed-point values that are no longer among `arrays`, fetches the work
  /// vectors and prepares the operation.
  void start(ArrayHandles arrays, const void* padValue, bool valueIsComplex);

  /// The last stage, for the destructors. If the range logs find no memory, the host's error status says so.
  void finish() noexcept;

  /// Gives `buffer` new data, unless that is null. A fixed-point buffer keeps its value, which is bound to the new data
  /// unless it owns its storage.
  template <class T>
  void replaceData(NamedBuffer<T>& buffer, void* data, [[maybe_unused]] const char* call) {
    if constexpr (isFixpt<T>) {
      requireSetUp(call);
      if (data != nullptr && buffer.data() != nullptr) buffer.data()->doRebindValuePointer(data);
    } else if (data != nullptr) {
      buffer.borrow(static_cast<T*>(data));
    }
  }

  /// The pad value's share of tune(). Comes first, so that a fixed-point one does not leak if the call is refused.
  void replacePadValue(const void* padValue);

  /// Raises std::invalid_argument if both arrays are one fixed-point value, which cannot stand at two elements at once.
  void requireDistinct(ArrayHandle window, ArrayHandle input) const;

  /// The filter's options.
  const Options& options() const { return options_; }

  /// The working dimension count.
  int nDims() const { return nDims_; }

  HostExtents windowExtents_;  ///< The kernel's, the template's or the neighbourhood's.
  HostExtents inputExtents_;   ///< The data's.

 private:
  void requireSetUp(const char* call) const;
  void reshape(setupModeT mode);
  void saveRangeLogs() const;
  QEMFixpt::Fixpt* asFixpt(const void* padValue) const;

  Options options_;
  int nDims_ = 0;
  const void* padValue_ = nullptr;
  bool valueIsComplex_ = false;
  bool isSetUp_ = false;
  bool isStale_ = true;  // The operation has not taken the extents that were last read.
  HandedValues handed_;
  struct LoggedType {
    QEMFixpt::QEMDataAttributesHandle type;
    bool logSelf;  // Or only its products.
  };
  std::vector<LoggedType> loggedTypes_;  // Those of the constructor.
};

}  // namespace NH
