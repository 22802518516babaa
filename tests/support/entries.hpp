// Every way into the library behind one interface, for the tests of what all of them promise alike. Unlike the drivers,
// an entry makes its arrays beforehand, so that all that a stage allocates is the library's or the host's.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <korvin/korvin.hpp>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/guarded_array.hpp"
#include "support/ranges.hpp"

enum class Stage { Construct, CreateWorkVectors, SetUp, Step, Tune, Resize, Destroy };

inline constexpr std::array kLifeCycle{Stage::Construct, Stage::CreateWorkVectors,
                                       Stage::SetUp,     Stage::Step,
                                       Stage::SetUp,     Stage::Tune,
                                       Stage::Resize,    Stage::Step,
                                       Stage::Destroy};

/// All that a host has got from its filter.
struct Outcome {
  std::vector<std::vector<std::byte>> outputs;  ///< Each output array after each step.
  Ranges ranges;

  bool operator==(const Outcome& other) const { return outputs == other.outputs && ranges == other.ranges; }
};

/// One filter and its host. Every array lies against a guard page, and every fixed-point type logs its range.
class Entry {
 public:
  virtual ~Entry() = default;

  virtual void run(Stage stage) = 0;

  /// Takes note of what `stage` has written.
  void record(Stage stage);

  /// Runs and records the stages of kLifeCycle from `first` to before `end`.
  const Outcome& live(std::size_t first = 0, std::size_t end = kLifeCycle.size());

  KorvStruct block;

 protected:
  std::vector<const GuardedArray<std::byte>*> outputs_;

 private:
  Outcome outcome_;
};

struct EntryKind {
  std::string name;
  std::function<std::unique_ptr<Entry>(Guard)> make;  ///< Always with the same data.
};

inline std::ostream& operator<<(std::ostream& out, const EntryKind& kind) { return out << kind.name; }

std::vector<EntryKind> entryKinds();

/// A test for each kind. The host prefers IPP, which the plain single-precision sums alone then use.
class EntryTest : public testing::TestWithParam<EntryKind> {
 protected:
  EntryTest();
  ~EntryTest() override;

  int warnings = 0;
};
