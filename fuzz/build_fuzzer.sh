#!/usr/bin/env bash
# Builds the box store fuzzer with clang-14 (libFuzzer + ASan + UBSan) into <out dir>.
# Usage: fuzz/build_fuzzer.sh <out dir>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
mkdir -p "$out/obj"
cxx="${KASORA_FUZZ_CXX:-clang++-14}"
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
flags=(-std=c++20 -gline-tables-only -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I"$root/src")
sources=("$root"/src/boxstore/*.cpp "$root"/fuzz/kopa_reader_fuzzer.cpp)
binary="$out/kopa_reader_fuzzer"

stale=0
[[ -x "$binary" ]] || stale=1
for s in "${sources[@]}" "$root"/src/boxstore/*.h; do
  [[ "$s" -nt "$binary" ]] && stale=1
done
[[ $stale == 0 ]] && exit 0

printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'f="{}"; "$@" -c "$f" -o "'"$out"'/obj/$(basename "$f" .cpp).o"' sh "${launcher[@]}" "$cxx" "${flags[@]}"
"$cxx" -fsanitize=fuzzer,address,undefined "$out"/obj/*.o -lcrypto -lz -o "$binary.tmp"
mv "$binary.tmp" "$binary"
