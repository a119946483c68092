#!/usr/bin/env bash
# Builds the fuzzers with clang++ into BUILD_DIR and runs each for SECONDS on a copy of its
# committed seed corpus (the committed corpus never grows). Exits non-zero when a fuzzer
# crashes, hangs or a sanitizer reports; the input that did it is kept under
# BUILD_DIR/findings/<fuzzer>/ and the fuzzer's log is printed.
#   fuzz/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
if [ $# -ne 2 ] || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 BUILD_DIR SECONDS_PER_FUZZER" >&2
  exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
seconds=$2
fuzzers=(translator_fuzzer filter_expression_fuzzer companion_answer_fuzzer login_block_fuzzer scope_import_fuzzer)

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: apt-get install clang libclang-rt-dev" >&2
  exit 1
fi
# Quiet when it works; the whole output when configuring or building fails.
if ! out=$(cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ 2>&1 &&
           cmake --build "$build" --parallel "$(nproc)" 2>&1); then
  printf '%s\n' "$out" >&2
  echo "fuzzers: the fuzz build failed" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/nivoral-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
for f in "${fuzzers[@]}"; do
  corpus="$work/$f"
  findings="$build/findings/$f"
  mkdir -p "$corpus" "$findings"
  cp "$here/corpus/$f"/* "$corpus/"
  log="$build/$f.log"
  # -timeout: an input that takes this long is a hang (generous, for a loaded machine);
  # -rss_limit_mb: a bound on what one run may hold (the translator keeps a bounded cache of
  # the statements it has translated).
  if (cd "$work" && ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/$f" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$f: ${runs:-?} inputs in ${seconds} s, no finding"
    passed=$((passed + 1))
  else
    echo "$f: FINDING (log $log, input under $findings/)" >&2
    tail -n 60 "$log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzzers: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
