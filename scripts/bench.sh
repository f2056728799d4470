#!/usr/bin/env bash
# Runs arena_bench, then the stand-alone bare-Bullet program (shared/bench/bare_bullet beside the
# repository) when its sources are there, then prints the summary table of the physics cases.
#   scripts/bench.sh <build dir> [arena_bench options...]
# CORE=N pins both programs to core N (taskset); BARE_BULLET=<dir> names the program's sources.
set -euo pipefail

build=$1
shift
out="$build/bench"
mkdir -p "$out"
pin=()
if [ -n "${CORE:-}" ]; then pin=(taskset -c "$CORE"); fi

rm -f "$out/run.json" "$out/bare_bullet.txt"
"${pin[@]}" "$build/arena_bench" --benchmark_counters_tabular=true \
    --benchmark_out="$out/run.json" --benchmark_out_format=json "$@"

# The program's sources sit beside the main checkout (worktrees share its git folder); a clone without
# them skips the column.
bare=${BARE_BULLET:-}
if [ -z "$bare" ]; then
    common=$(git rev-parse --git-common-dir 2>/dev/null || true)
    if [ -n "$common" ]; then bare="$(cd "$common/../.." && pwd)/shared/bench/bare_bullet"; fi
fi
reference=()
if [ -n "$bare" ] && [ -f "$bare/bare_bullet.cpp" ]; then
    if make -s -C "$bare" BUILD="$(cd "$out" && pwd)/bare_bullet" >"$out/bare_bullet-build.log" 2>&1; then
        "${pin[@]}" "$out/bare_bullet/bare_bullet" >"$out/bare_bullet.txt"
        reference=(--reference="$out/bare_bullet.txt")
    else
        echo "bench: the stand-alone bare-Bullet program did not build (see $out/bare_bullet-build.log); its column is skipped"
    fi
else
    echo "bench: no stand-alone bare-Bullet program at ${bare:-shared/bench/bare_bullet beside the repository}; its column is skipped"
fi

"$build/arena_bench" --table="$out/run.json" "${reference[@]}"
