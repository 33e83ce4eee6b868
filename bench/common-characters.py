"""Prints the first COUNT characters of GB2312's level 1 (the common characters), joined by commas: the input of
the benchmarks of 生字描红 with COUNT distinct characters.
    python3 bench/common-characters.py COUNT
"""
import sys

count, out, i = int(sys.argv[1]), [], 0
while len(out) < count:
    out.append(bytes([0xB0 + i // 94, 0xA1 + i % 94]).decode("gb2312"))
    i += 1
print(",".join(out), end="")
