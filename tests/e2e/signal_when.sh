#!/bin/sh
# signal_when.sh FILE TEXT PROGRAM [ARGUMENT...]
# Runs PROGRAM in the current folder with its standard output in
# stdout.txt and its standard error in stderr.txt, waits until FILE (one
# of those, or a file the program writes) holds TEXT, then sends the
# program SIGTERM (or the signal SIGNAL names: INT, HUP, KILL) and exits
# with its status. The wait is for what the program reports, not for a
# time: the program's own state decides when the signal comes. Status 124: TEXT never came within 200 s (the program
# is then killed); 125: the program ended before TEXT came.
file=$1 text=$2
shift 2
rm -f stdout.txt stderr.txt
# SIGHUP is not ignored, also when the tests run under `nohup`.
env --default-signal=HUP "$@" >stdout.txt 2>stderr.txt &
pid=$!
waited=0
until [ -f "$file" ] && grep -qF -- "$text" "$file"; do
  # Ended (gone, or a zombie not yet waited for)?
  state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)
  if [ -z "$state" ] || [ "$state" = Z ]; then
    wait "$pid"
    echo "signal_when: $1 ended with $? before '$text' came" >&2
    exit 125
  fi
  if [ "$waited" -ge 2000 ]; then
    kill -KILL "$pid"
    echo "signal_when: '$text' never came" >&2
    exit 124
  fi
  sleep 0.1
  waited=$((waited + 1))
done
kill -"${SIGNAL:-TERM}" "$pid"
wait "$pid"
