#!/usr/bin/env python3
"""Resident memory of two programs by mapping (file, heap, anonymous), largest difference first.

    KASORA_UKUR_SMAPS=/tmp/peta bench/startup/ukur.sh build/release 1
    bench/startup/peta_memori.py /tmp/peta.Kasora /tmp/peta.kasora-bench-jendela-minimal
"""
import collections
import sys


def baca(path):
    rss = collections.Counter()
    nama = None
    for baris in open(path):
        f = baris.split()
        if len(f) >= 5 and "-" in f[0] and ":" in f[3]:
            nama = f[5] if len(f) > 5 else "[anon]"
        elif f and f[0] == "Rss:":
            rss[nama] += int(f[1])
    return rss


a, b = baca(sys.argv[1]), baca(sys.argv[2])
print(f"total resident: {sum(a.values())} kB against {sum(b.values())} kB")
print(f"{'diff kB':>8} {'first':>8} {'second':>8}  mapping")
for k in sorted(set(a) | set(b), key=lambda k: -(a[k] - b[k]))[:40]:
    print(f"{a[k] - b[k]:8d} {a[k]:8d} {b[k]:8d}  {k}")
