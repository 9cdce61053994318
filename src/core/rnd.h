#pragma once
// Digit-driven timing randomness: before the generator draws, a timing step
// re-seeds it and spends message-pump passes whose count comes from digits of pi or
// of the Fibonacci sequence (positions chosen by the generator itself), the
// randomness degree, the favourite-word digit and the user's timing clicks.

#include <QString>

namespace hk {

struct App;

// Digits needed from each file (positions 1..2048 of Pi.dat, 1..1071 of fibo.dat).
constexpr int kPiDigits = 2048;
constexpr int kFiboDigits = 1071;

// Read the first line of Pi.dat / fibo.dat into strPi / strFibo. A file that is
// missing, empty, shorter than the digits needed or unreadable is a failed read:
// the wait dialog is unloaded, bytErr becomes 1 and the text keeps its value.
// The caller reports it ("πを読み込む際にエラーました。" / "フィボナッチ数列を読み込む際にエラーました。").
void prcPiOpen(App& app);
void prcFiboOpen(App& app);

// One timing step: m + 1 rounds of one pump and one prcRndWait.
void prcRndTiming(App& app);
// One digit-driven wait: a count of message-pump passes.
void prcRndWait(App& app);

// One value of the generator as the draws use it: single precision, 0 <= r < 1. A
// double just below 1 would round up to 1.0f and push every "Int(r * n) + 1" past n.
float rndSingle(App& app);

// "A whole number from 1 to n" out of one generator value r (0 <= r < 1). The
// screens work the product out in different precisions, and near the top of the
// range the results differ, so each keeps its own:
//   Single:        Int(n * r) + 1, the product in single precision;
//   SingleAddOne:  Int(n * r + 1), product and sum in single precision, so a value
//                  just below n + 1 can round up to it;
//   Double:        Int(n * r) + 1, the product in double precision.
enum class WholeArith { Single, SingleAddOne, Double };
int wholeFrom1To(int n, float r, WholeArith arith);

} // namespace hk
