#!/usr/bin/env bash
# Builds the collection-file fuzzer (preset "fuzz") and runs it for a bounded time on a copy of
# the seed corpus. Exits non-zero on any finding; the input that caused it is kept in
# build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz
cmake --build --preset fuzz --target collection_fuzzer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r tests/fuzz/corpus "$work/corpus"
mkdir -p build-fuzz/findings

build-fuzz/fuzz-bin/collection_fuzzer "$work/corpus" \
  -max_total_time="${SYPANO_FUZZ_SECONDS:-60}" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
