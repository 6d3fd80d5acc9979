#!/bin/sh
# Started by WebKitWebDriver in place of the editor: runs it, keeps its process id and, when it ends, its
# exit code, so a test can check how the editor ended although the driver is its parent.
"$VORP_PROGRAM" "$@" &
echo $! > "$VORP_RUN_FOLDER/editor.pid"
wait $!
code=$?
echo $code > "$VORP_RUN_FOLDER/exit-code"
exit $code
