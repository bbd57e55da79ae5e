#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SECONDS FOUND_DIR SEED_DIR: fuzzes for SECONDS from the seeds, keeping new
# inputs in FOUND_DIR (the first corpus folder is the one libFuzzer writes to) and any input that
# fails beside them.
set -euo pipefail
fuzzer=$1 seconds=$2 found=$3 seeds=$4
mkdir -p "$found"
# Bounds per input: a sound file never needs a large allocation or long work to be refused or
# converted, so either is a finding.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=256 -rss_limit_mb=1024 \
     -max_len=65536 -print_final_stats=1 -artifact_prefix="$found/" "$found" "$seeds"
