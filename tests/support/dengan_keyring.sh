#!/usr/bin/env bash
# dengan_keyring.sh <command...>: runs the command inside a private D-Bus session that has a throwaway
# gnome-keyring as its Secret Service (kept in a temporary folder and removed afterwards).
set -euo pipefail
if [ -z "${KASORA_KEYRING_SENDIRI:-}" ]; then
  export KASORA_KEYRING_SENDIRI=1
  exec dbus-run-session -- "$0" "$@"
fi
ada() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
kerja="$(mktemp -d)"
printf '%s' "uji-sekali-pakai" | HOME="$kerja" XDG_DATA_HOME="$kerja" \
  gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$kerja"' EXIT
for _ in $(seq 1 100); do
  ada && break
  sleep 0.1
done
ada || { echo "gnome-keyring did not start" >&2; exit 1; }
"$@"
