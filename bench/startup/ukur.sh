#!/usr/bin/env bash
# Start-up figure: cold start to the painted sign-in window, and to ready (the queue open and input taken,
# KASORA_UKUR_MULAI=siap), with the resident memory at each, of kasora against a minimal Qt Widgets window
# (ready once painted) measured the same way in the same run (target: at most 1.5x both, at either point).
#
#   cmake --preset release && cmake --build --preset release -j2 --target kasora kasora-bench-jendela-minimal
#   bench/startup/ukur.sh [build folder, default build/release] [rounds, default 15]
#   xvfb-run -a -s '-screen 0 1920x1080x24' bench/startup/ukur.sh build/release 21   # a real X server
#   KASORA_UKUR_LAMA=/tmp/kasora-lama bench/startup/ukur.sh build/release            # before and after
#
# Each round starts the programs one after the other with a fresh home (no saved session, so kasora
# opens the sign-in page); each program prints "KASORA_UKUR_MULAI waktu_ns=... vmrss_kb=..." after its
# first paint and quits. Time is taken from just before the start to that paint. Uses $DISPLAY when
# set (for example under Xvfb), otherwise Qt's offscreen platform. Medians are reported.
#
# KASORA_UKUR_LAMA names another kasora binary (for example a copy of build/release/src/kasora made
# before a change) that is measured in the same rounds, interleaved with the other two, and reported
# as a third row with its own ratios: a before-and-after figure from one run on the same machine load.
# On a busy machine use more rounds (21 or more) and read the medians.
#
# KASORA_UKUR_SMAPS=<file> makes each program copy its memory map at the first paint to <file>.<name>;
# bench/startup/peta_memori.py compares two such copies mapping by mapping.
#
# The script runs itself again inside a private D-Bus session with a throwaway gnome-keyring
# (tests/support/dengan_keyring.sh): kasora needs a Secret Service to start, and the keys it makes are not
# left in the user's own keyring.
#
# KASORA_QUICK=1 (CI, and the CTest check bench_startup_ukur): one round without warm-up, and only
# a check that both programs report their first paint; the figures are printed but not judged.
set -euo pipefail

if [ -z "${KASORA_KEYRING_SENDIRI:-}" ]; then
  exec "$(dirname "$0")/../../tests/support/dengan_keyring.sh" "$0" "$@"
fi

cd "$(dirname "$0")/../.."
build="${1:-build/release}"
cepat="${KASORA_QUICK:-}"
putaran="${2:-15}"
[ -n "$cepat" ] && putaran=1
kasora="$build/src/kasora"
minimal="$build/bench/startup/kasora-bench-jendela-minimal"
lama="${KASORA_UKUR_LAMA:-}"
for p in "$kasora" "$minimal" ${lama:+"$lama"}; do
  [ -x "$p" ] || { echo "missing $p: build the targets kasora and kasora-bench-jendela-minimal first" >&2; exit 2; }
done
platform="X11 ${DISPLAY:-}"
if [ -z "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=offscreen; platform=offscreen; fi
export QT_LOGGING_RULES="*.debug=false;qt.qpa.*=false"
# Nothing is fetched at start; this address is never contacted before a sign-in.
export KASORA_ALAMAT_API="${KASORA_ALAMAT_API:-http://127.0.0.1:9/api/}"

kerja="$(mktemp -d)"
trap 'rm -rf "$kerja"' EXIT

# ukur <program> <out file> [KASORA_UKUR_MULAI value]: one cold start; appends "<us> <kb>".
ukur() {
  local home="$kerja/home.$RANDOM$RANDOM"
  mkdir -p "$home"
  local mulai keluar
  mulai=$(date +%s%N)
  keluar=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
           XDG_CACHE_HOME="$home/.cache" KASORA_UKUR_MULAI="${3:-1}" timeout 60 "$1" 2>/dev/null | grep '^KASORA_UKUR_MULAI' || true)
  rm -rf "$home"
  if [ -z "$keluar" ]; then echo "$1 did not report its first paint" >&2; exit 1; fi
  local ns kb
  ns=$(sed -E 's/.*waktu_ns=([0-9]+).*/\1/' <<<"$keluar")
  kb=$(sed -E 's/.*vmrss_kb=([0-9-]+).*/\1/' <<<"$keluar")
  echo "$(( (ns - mulai) / 1000 )) $kb" >>"$2"
}

# One warm-up each (so both find the libraries in the page cache alike), not counted.
if [ -z "$cepat" ]; then
  ukur "$minimal" "$kerja/buang"
  ukur "$kasora" "$kerja/buang"
fi
for _ in $(seq 1 "$putaran"); do
  ukur "$minimal" "$kerja/minimal"
  ukur "$kasora" "$kerja/kasora"
  ukur "$kasora" "$kerja/siap" siap
  if [ -n "$lama" ]; then ukur "$lama" "$kerja/lama"; ukur "$lama" "$kerja/lama_siap" siap; fi
done

median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
km_us=$(cut -d' ' -f1 "$kerja/kasora" | median)
kk_kb=$(cut -d' ' -f2 "$kerja/kasora" | median)
mm_us=$(cut -d' ' -f1 "$kerja/minimal" | median)
mk_kb=$(cut -d' ' -f2 "$kerja/minimal" | median)
ks_us=$(cut -d' ' -f1 "$kerja/siap" | median)
ks_kb=$(cut -d' ' -f2 "$kerja/siap" | median)
if [ -n "$lama" ]; then
  lm_us=$(cut -d' ' -f1 "$kerja/lama" | median)
  lk_kb=$(cut -d' ' -f2 "$kerja/lama" | median)
  lsm_us=$(cut -d' ' -f1 "$kerja/lama_siap" | median)
  lsk_kb=$(cut -d' ' -f2 "$kerja/lama_siap" | median)
  awk -v lm="$lm_us" -v lk="$lk_kb" -v ls="$lsm_us" -v lks="$lsk_kb" -v mm="$mm_us" -v mk="$mk_kb" -v p="$lama" 'BEGIN {
    printf "other kasora (%s)\n", p;
    printf "  %-22s %9.1f ms  %8d kB resident   ratio %.2fx / %.2fx\n", "to first paint", lm / 1000, lk, lm / mm, lk / mk;
    printf "  %-22s %9.1f ms  %8d kB resident   ratio %.2fx / %.2fx\n", "to ready", ls / 1000, lks, ls / mm, lks / mk;
  }'
fi

awk -v km="$km_us" -v kk="$kk_kb" -v ks="$ks_us" -v kks="$ks_kb" -v mm="$mm_us" -v mk="$mk_kb" -v n="$putaran" \
    -v plat="$platform" -v cepat="$cepat" 'BEGIN {
  rt = km / mm; rm = kk / mk; st = ks / mm; sm = kks / mk;
  printf "start-up, median of %d rounds (%s)\n", n, plat;
  printf "  %-22s %9.1f ms  %8d kB resident\n", "minimal window", mm / 1000, mk;
  printf "  %-22s %9.1f ms  %8d kB resident\n", "kasora to first paint", km / 1000, kk;
  printf "  %-22s %9.1f ms  %8d kB resident\n", "kasora to ready", ks / 1000, kks;
  printf "  ratio to first paint   %9.2fx     %8.2fx   (target at most 1.5x)\n", rt, rm;
  printf "  ratio to ready         %9.2fx     %8.2fx   (target at most 1.5x)\n", st, sm;
  if (cepat != "") { print "quick mode: every program reported; the figures are not judged"; exit 0 }
  exit (rt <= 1.5 && rm <= 1.5 && st <= 1.5 && sm <= 1.5) ? 0 : 3;
}'
