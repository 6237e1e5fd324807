#!/usr/bin/env bash
# CI's short fuzzing run: builds the fuzzer, then runs it for a bounded time on the
# committed seed corpus (new inputs go to a scratch folder). Fails on any finding.
# Usage: fuzz/run_fuzz_smoke.sh <out dir> [seconds]
# Long form: fuzz/build_fuzzer.sh out && out/kopa_reader_fuzzer -max_total_time=600 out/corpus fuzz/corpus
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
seconds="${2:-15}"
"$root/fuzz/build_fuzzer.sh" "$out"
rm -rf "$out/smoke_corpus" && mkdir -p "$out/smoke_corpus"
cd "$out"
exec ./kopa_reader_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  smoke_corpus "$root/fuzz/corpus"
