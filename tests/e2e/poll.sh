# poll.sh: the wait the end-to-end shell scripts share, read with
# `. poll.sh`. poll SECONDS COMMAND [ARGUMENT...] runs COMMAND until it
# succeeds, every 0.1 s, for SECONDS at most; status 1 when it never did.
poll() {
  deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
