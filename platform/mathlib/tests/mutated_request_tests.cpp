// Hostile requests: seeded random texts built from the notation's own
// characters reach every text-line answer, which answers or throws MathError
// and never crashes, hangs or reads outside its lines.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <string>
#include <vector>

#include "mathlib/FormulaConverter.h"
#include "mathlib/MathError.h"
#include "mathlib/NumericalAnalysis.h"
#include "mathlib/SystemSolver.h"

namespace {

std::string RandomText(std::mt19937& random, std::size_t longest) {
  static const std::string kPieces[] = {"x", "y", "a",   "b",   "1",    "0",   ".",    "e",  "-",     "+",
                                        "*", "/", "^",   "!",   "(",    ")",   "{",    "}",  ",",     ";",
                                        "=", " ", "log", "sin", "sqrt", "exp", "\xe9", "\t", "1e308", "Empty"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<std::size_t> length(0, longest);
  std::string text;
  for (std::size_t n = length(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

// Feeds seeded random requests to a fresh answering object each; an answer,
// or a refusal (MathError with its reason), must be the same when asked
// again: it reads nothing but its lines. Gives how many were answered and
// refused.
template <class Answer>
std::pair<int, int> Feed(Answer answer, std::size_t lines, int rounds, std::size_t longest) {
  std::mt19937 random(17101);
  int answered = 0, refused = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> request;
    for (std::size_t i = 0; i < lines; ++i) request.push_back(RandomText(random, longest));
    try {
      const std::vector<std::string> first = answer(request);
      ++answered;
      EXPECT_EQ(answer(request), first) << round;
    } catch (const mathlib::MathError& e) {
      ++refused;
      EXPECT_STRNE(e.what(), "") << round;
      EXPECT_THROW(answer(request), mathlib::MathError) << round;
    }
  }
  return {answered, refused};
}

TEST(MutatedRequests, AnswerOrFailCleanly) {
  const std::pair<int, int> counts[] = {
      Feed([](const auto& r) { return mathlib::FormulaConverter().ToLatex(r); }, 3, 2000, 60),
      Feed([](const auto& r) { return mathlib::SystemSolver().Solve(r); }, 4, 300, 12),
      Feed([](const auto& r) { return mathlib::NumericalAnalysis().FitCurve(r); }, 6, 300, 12),
      Feed([](const auto& r) { return mathlib::NumericalAnalysis().Integrate(r); }, 4, 300, 12),
  };
  // Random texts are refused, with a reason, the same each time asked.
  for (const auto& [answered, refused] : counts) EXPECT_GT(refused, answered);
}

}  // namespace
