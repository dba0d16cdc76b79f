#!/usr/bin/env python3
"""Writes N typed texts (default a million), one a line, reproducibly from a fixed seed.

The mix: 80% central p with 1 to 12 digits, 10% tails from 1e-4 to 1e-20 and their mirror
images, 2% far tails down to the subnormal range, 8% texts the command refuses.
"""
import random
import sys

count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
rng = random.Random(20261215)
refused = ["0", "1", "1.5", "-0.3", "abc", "", "0,5", "1e-5000", " 2 "]
out = []
for _ in range(count):
    r = rng.random()
    if r < 0.80:
        out.append(f"{rng.uniform(0.001, 0.999):.{rng.randint(1, 12)}f}")
    elif r < 0.90:
        p = f"{rng.uniform(1, 9.99):.3f}e-{rng.randint(4, 20)}"
        out.append(p if rng.random() < 0.5 else f"{1 - float(p):.17f}")
    elif r < 0.92:
        out.append(f"{rng.uniform(1, 9.99):.4f}E-{rng.randint(21, 4940)}")
    else:
        out.append(rng.choice(refused))
sys.stdout.write("\n".join(out) + "\n")
