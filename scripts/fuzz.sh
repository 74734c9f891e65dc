#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets of fuzz/ with clang under ASan and UBSan, and runs them.
#
#   scripts/fuzz.sh TARGET SECONDS [OPTION...]  one target (e.g. dib 600); options go to libFuzzer
#                                               (-fork=4: four processes at once)
#   scripts/fuzz.sh ci [SECONDS]                every target: its seeds replayed once, then
#                                               SECONDS (default 20) of fuzzing each, as many at
#                                               once as there are cores
#   scripts/fuzz.sh list                        the targets
#
# The committed seeds in fuzz/corpus/TARGET are only read. What a run adds goes to
# $build/corpus/TARGET, and an input that fails to $build/findings/TARGET/ (reproduce with
# $build/fuzz/fuzz_TARGET FILE). Build folder: $VOK_FUZZ_BUILD, default build/fuzz.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VOK_FUZZ_BUILD:-$root/build/fuzz}"
targets=(profile wave dib resource_image input_script vokrc png)

# Longest input per target: what its formats need, and no more, so that runs stay fast.
max_len() {
    case "$1" in
        profile | input_script) echo 1024 ;;
        vokrc) echo 8192 ;;
        *) echo 4096 ;;
    esac
}

usage() {
    sed -n '3,13p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

source "$root/scripts/packages.sh"
install_packages() {
    install_missing cmake ninja-build pkg-config clang libclang-rt-14-dev \
        libpng-dev libgif-dev libfreetype-dev libsdl2-dev libx11-dev libx11-xcb-dev libxcb1-dev libxext-dev
}

build_targets() {
    install_packages
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DVOK_FUZZ=ON -DVOK_SANITIZE=ON -DVOK_TESTS=OFF -DVOK_BENCH=OFF >/dev/null
    cmake --build "$build" --target fuzz_all -j "$(nproc)"
}

known() {
    local t
    for t in "${targets[@]}"; do [[ $t == "$1" ]] && return 0; done
    return 1
}

# run TARGET SECONDS [OPTION...]: fuzzes, keeping new inputs and findings in the build folder.
run() {
    local target="$1" seconds="$2"
    shift 2
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$build/findings/$target/" "$@" \
        "$build/corpus/$target" "$root/fuzz/corpus/$target"
}

# ci_one TARGET SECONDS: the seeds (and kept reproducers) once, then a short run from them in a
# corpus of its own. Prints one line; the log stays in $build/logs.
ci_one() {
    local target="$1" seconds="$2" log="$build/logs/$1.log" work
    work="$(mktemp -d)"
    mkdir -p "$build/findings/$target"
    local status=0
    {
        "$build/fuzz/fuzz_$target" -runs=0 "$root/fuzz/corpus/$target" &&
            "$build/fuzz/fuzz_$target" -max_total_time="$seconds" \
                -max_len="$(max_len "$target")" -timeout=10 -print_final_stats=1 \
                -artifact_prefix="$build/findings/$target/" "$work" "$root/fuzz/corpus/$target"
    } >"$log" 2>&1 || status=$?
    rm -rf "$work"
    local runs
    runs="$(grep -o '^stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    if ((status == 0)); then
        echo "fuzz $target: passed (${runs:-0} runs in ${seconds} s)"
    else
        echo "fuzz $target: FAILED (exit $status); log $log, findings in $build/findings/$target/"
        tail -n 40 "$log"
    fi
    return "$status"
}

ci() {
    local seconds="${1:-20}" jobs passed=0 failed=0 t
    build_targets
    mkdir -p "$build/logs"
    jobs="$(nproc)"
    ((jobs > ${#targets[@]})) && jobs=${#targets[@]}
    local pids=() names=()
    for t in "${targets[@]}"; do
        while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
        ci_one "$t" "$seconds" >"$build/logs/$t.result" 2>&1 &
        pids+=($!)
        names+=("$t")
    done
    local i
    for i in "${!pids[@]}"; do
        if wait "${pids[$i]}"; then ((passed += 1)); else ((failed += 1)); fi
        cat "$build/logs/${names[$i]}.result"
    done
    echo "fuzz: $passed passed, $failed failed"
    ((failed == 0))
}

case "${1:-}" in
    list) printf '%s\n' "${targets[@]}" ;;
    ci) ci "${2:-20}" ;;
    "" | -h | --help) usage ;;
    *)
        target="${1#fuzz_}"
        known "$target" || { echo "unknown target $1 (scripts/fuzz.sh list)" >&2; exit 2; }
        [[ ${2:-} =~ ^[0-9]+$ ]] || usage
        seconds="$2"
        shift 2
        build_targets
        run "$target" "$seconds" "$@"
        ;;
esac
