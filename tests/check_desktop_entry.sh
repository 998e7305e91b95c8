#!/bin/sh
# The desktop entry and Korvel's MIME package as a desktop reads them: the
# entry validates cleanly, takes a file, and every type it names is known once
# the MIME package is added to the system's database; the firmware images'
# names map to those types.
set -eu
source_dir=$1
entry="$source_dir/resources/korvel.desktop"
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

report=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=korvel %f' "$entry" || fail "the entry does not hand a file to korvel"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/mime/packages/"
cp "$source_dir/resources/korvel-mime.xml" "$work/mime/packages/korvel.xml"
XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" update-mime-database "$work/mime" >"$work/update.log" 2>&1 || fail "update-mime-database: $(cat "$work/update.log")"
[ -s "$work/update.log" ] && fail "update-mime-database: $(cat "$work/update.log")"

types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')
[ -n "$types" ] || fail "the entry names no MIME type"
for type in $types; do
    grep -qx "$type" "$work/mime/types" || fail "no MIME type $type"
done

# The glob a file name matches, as the database has it.
for pair in blink.hex:application/x-ihex blink.eep:application/x-ihex \
    blink.s19:application/x-srecord blink.srec:application/x-srecord; do
    name=${pair%%:*}
    type=${pair#*:}
    grep -q "^[0-9]*:$type:\*\.${name#*.}\$" "$work/mime/globs2" || fail "$name is not $type"
    echo "$types" | grep -qw "$type" || fail "the entry does not name $type"
done
exit $status
