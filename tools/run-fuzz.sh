#!/usr/bin/env bash
# Builds the fuzzers (tools/setup.sh fuzz) and runs each for a while over a
# scratch copy of its seed corpus, so the repository's corpus never grows.
#   tools/run-fuzz.sh [seconds per target, default 60] [target ...]
# Prints per target the executions and whether it crashed (exit status and
# the reproducer's path); exits non-zero when any target crashed or one of
# its saved findings (fuzz/regressions/<target>/) still breaks it.
# Reproducers stay in the scratch folder named at the end; copy a real
# finding to fuzz/regressions/<target>/.
set -uo pipefail

seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  echo "usage: tools/run-fuzz.sh [seconds per target] [target ...]" >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build=$("$root/tools/setup.sh" fuzz) || exit 1

# The longest input worth trying per target; small inputs keep the rate up
# where the reader works line by line.
declare -A max_len=(
  [property_list]=4096 [device_data]=8192 [favorite_file]=16384 [format]=256 [soap_reply]=8192
  [convert_table]=12288 [control_description]=4096 [profile_file]=4096 [page_range]=256
  [mail_address]=512 [string_escape]=1024 [iso8601_date]=128 [http_cookie]=2048 [url]=1024
  [layout]=8192 [http_response]=8192 [decimal_number]=512 [value_pattern]=1024 [server_address]=256 [ppd_block]=8192
)

if (($# > 0)); then
  targets=("$@")
else
  mapfile -t targets < <(sed -n '/^set(KZ_FUZZ_TARGETS/,/)/p' "$root/fuzz/CMakeLists.txt" |
    sed -e 's/set(KZ_FUZZ_TARGETS//' -e 's/)//' | tr -s ' \n' '\n' | sed '/^$/d')
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kz-run-fuzz-XXXXXX")
crashed=()
printf '%-20s %12s %8s  %s\n' target executions exec/s result
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  if [[ ! -x $binary ]]; then
    echo "$target: no fuzzer $binary" >&2
    crashed+=("$target")
    continue
  fi
  work="$scratch/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [[ -d $root/fuzz/corpus/$target ]]; then cp -R "$root/fuzz/corpus/$target/." "$work/corpus/"; fi
  options=(-max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" -timeout=25 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  if [[ -f $root/fuzz/dict/$target.dict ]]; then options+=(-dict="$root/fuzz/dict/$target.dict"); fi
  # Past findings first, each input once: one that still breaks the target
  # is reported as open, and the fuzzing below goes on without it.
  regression=""
  if compgen -G "$root/fuzz/regressions/$target/*" >/dev/null; then
    if ! "$binary" -runs=1 "$root/fuzz/regressions/$target"/* >"$work/regressions.log" 2>&1; then
      regression="; open regression (log $work/regressions.log)"
    fi
  fi

  (cd "$work" && "$binary" "${options[@]}" "$work/corpus" >"$work/log" 2>&1)
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -1)
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$work/log" | tail -1)
  if ((status == 0)); then
    result=ok
  else
    result="CRASH (exit $status) ${artifact:-no reproducer}; log $work/log"
  fi
  result+=$regression
  if ((status != 0)) || [[ -n $regression ]]; then crashed+=("$target"); fi
  printf '%-20s %12s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$result"
done

echo "scratch: $scratch"
if ((${#crashed[@]})); then
  echo "crashed: ${crashed[*]}" >&2
  exit 1
fi
