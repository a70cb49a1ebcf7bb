#!/usr/bin/env bash
# One entry point for a fresh machine: installs what is missing, configures, builds, and runs.
#   ./build.sh demo        build and run the host's main job on an embedded SQLite database
#   ./build.sh test        build and run all tests
#   ./build.sh asan-test   build and run all tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh build       build only
#   ./build.sh bench       build and run the benchmarks (those on PostgreSQL on DORV_BENCH_PG's server,
#                          else on a throw-away one)
# JOBS=N sets the number of parallel build jobs (default: every core).
# The host is built as build/default/bin/dorv (build/asan/bin/dorv with the sanitizers).
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libsqlite3-dev libxml2-dev libjpeg62-turbo-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          libcairo2-dev fonts-dejavu-core poppler-utils python3
          libpq-dev postgresql)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}" >&2
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

jobs=${JOBS:-$(nproc)}
build_preset() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

cmd=${1:-demo}
case "$cmd" in
    demo)
        install_missing
        build_preset default
        mkdir -p build/demo
        rm -f build/demo/dorv.db build/demo/dorv.db-wal build/demo/dorv.db-shm
        ./build/default/bin/dorv --db build/demo/dorv.db demo
        ;;
    test)
        packages+=(chromium)   # the browser test renders a report
        install_missing
        build_preset default
        ctest --preset default
        ;;
    asan-test)
        packages+=(chromium)
        install_missing
        build_preset asan
        ctest --preset asan
        ;;
    build)
        install_missing
        build_preset default
        ;;
    bench)
        install_missing
        build_preset default
        # The PostgreSQL benchmarks run on the server DORV_BENCH_PG names, else on a throw-away one
        # (whose fsync and synchronous_commit are off: both sides of a ratio alike).
        for b in build/default/bin/*_bench; do
            case "$b" in
                *_pg_bench) if [ -n "${DORV_BENCH_PG:-}" ]; then "$b"; else tests/support/pg-test-server run "$b"; fi ;;
                *) "$b" ;;
            esac
        done
        ;;
    *)
        echo "usage: $0 demo|test|asan-test|build|bench" >&2
        exit 2
        ;;
esac
