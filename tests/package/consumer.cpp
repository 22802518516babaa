// Uses the installed headers and libraries as any program would, and fails if they give a wrong answer.

#include <cstdint>
#include <cstdlib>
#include <korvin/korvin.hpp>
#include <memory>

namespace {

bool squaresInFixedPoint() {
  KorvStruct block;
  const auto type = korvin::fixptType(block, {"sample", true, 16, 8, false, 32, 16});
  std::int16_t stored = 384;  // 1.5
  const std::unique_ptr<QEMFixpt::Fixpt> x(QEMFixpt::FixptFactory::createFixpt(type, &stored, 1));
  *x = *x * *x;
  return stored == 576;  // 2.25
}

}  // namespace

int main() { return squaresInFixedPoint() ? EXIT_SUCCESS : EXIT_FAILURE; }
