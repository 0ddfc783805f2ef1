# Sourced by the timing scripts. With "load", starts one CPU-bound process per
# core, their pids added to the caller's spinners array for its clean-up, and
# says what the machine was doing when the measurement began.
start_cpu_load() {
  if [ "$1" = load ]; then
    for _ in $(seq "$(nproc)"); do
      (while :; do :; done) &
      spinners+=($!)
    done
  fi
  echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; extra CPU-bound processes: ${#spinners[@]}"
}
