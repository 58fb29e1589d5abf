#!/usr/bin/env bash
# Runs a test on the xcb platform, on an X server of its own with a window
# manager, as on a desktop: framed windows, and configure and expose events
# at the manager's pace.
# Usage: xcb-con-gestore.sh WIDTHxHEIGHT PROGRAM [ARGS...]
set -euo pipefail
schermo=$1
shift

cartella=$(mktemp -d)
server=""
gestore=""
# Only what this script started and made. A test that ended while it held
# the manager still leaves it stopped: it is let go first.
chiudi() {
    ferma
    rm -f "$cartella/gestore.log"
    rmdir "$cartella"
}
trap chiudi EXIT

ferma() {
    if [ -n "$gestore" ]; then
        kill -CONT "$gestore" 2>/dev/null || true
        kill "$gestore" 2>/dev/null || true
        wait "$gestore" 2>/dev/null || true
    fi
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    gestore=""
    server=""
    rm -f "$cartella/display"
    rm -rf "$cartella/config"
}

# Starts a server on a free display and the manager on it; false when either
# did not come up. Servers starting side by side may race for one display,
# and the loser's clients find no server: then it is all done again.
avvia() {
    # The server takes a free display and names it once it accepts clients.
    mkfifo "$cartella/display"
    Xvfb -displayfd 3 -screen 0 "${schermo}x24" -nolisten tcp 3>"$cartella/display" 2>/dev/null &
    server=$!
    numero=""
    read -r -t 120 numero <"$cartella/display" || true
    if [ -z "$numero" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$numero"

    # Without the user's own configuration of the manager.
    mkdir "$cartella/config"
    XDG_CONFIG_HOME="$cartella/config" openbox --sm-disable >"$cartella/gestore.log" 2>&1 &
    gestore=$!
    # The manager is up once the root window names its check window.
    for _ in $(seq 1200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        kill -0 "$gestore" 2>/dev/null || break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    echo "the window manager did not start" >&2
    cat "$cartella/gestore.log" >&2
    return 1
}

for tentativo in 1 2 3 4 5; do
    if avvia; then
        # A test may hold the manager still, as a busy machine does.
        DOSSARIN_GESTORE_FINESTRE="$gestore" QT_QPA_PLATFORM=xcb "$@"
        exit $?
    fi
    ferma
    echo "attempt $tentativo: starting again" >&2
done
exit 1
