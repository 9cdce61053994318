#!/usr/bin/env python3
"""Writes Pi.dat and fibo.dat: one line of decimal digits each, no separators.

Pi.dat holds the digits of pi from its leading 3 on (no decimal point), fibo.dat the
Fibonacci numbers 1, 1, 2, 3, 5, ... written one after another, whole numbers only.
"""

import os
import sys

PI_DIGITS = 2500      # the program reads positions 1..2048
FIBO_DIGITS = 1100    # the program reads positions 1..1071


def arctan_inv(x, unity):
    """arctan(1/x) scaled by unity, by its alternating series."""
    total = term = unity // x
    x2 = x * x
    n = 1
    sign = -1
    while term:
        term //= x2
        total += sign * (term // (2 * n + 1))
        sign = -sign
        n += 1
    return total


def pi_digits(count):
    guard = 10
    unity = 10 ** (count - 1 + guard)
    # Machin: pi = 16 arctan(1/5) - 4 arctan(1/239)
    pi = 16 * arctan_inv(5, unity) - 4 * arctan_inv(239, unity)
    return str(pi // 10 ** guard)[:count]


def fibo_digits(minimum):
    out = []
    length = 0
    a, b = 1, 1
    while length < minimum:
        s = str(a)
        out.append(s)
        length += len(s)
        a, b = b, a + b
    return "".join(out)


def main(folder):
    with open(os.path.join(folder, "Pi.dat"), "w", newline="") as f:
        f.write(pi_digits(PI_DIGITS))
    with open(os.path.join(folder, "fibo.dat"), "w", newline="") as f:
        f.write(fibo_digits(FIBO_DIGITS))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
