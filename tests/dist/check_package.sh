#!/usr/bin/env bash
# The Debian package as a user gets it: unpacked into a temporary root, it holds the program,
# its assets, the desktop entry, the metainfo, the icon, the man page and the copyright file;
# the program starts from there, finds its assets beside itself (not in this source tree) and
# plays the headless demo to its end with every shot written; it finds its message catalogues
# beside itself too and shows Arabic with --lang ar; the desktop entry is the translated one;
# the copyright file names the licences the package carries.
# Usage: check_package.sh DEB SOURCE_DIR. Exit: 0 passed, 1 failed.
set -uo pipefail
deb=${1:?usage: check_package.sh DEB SOURCE_DIR}
src=${2:?usage: check_package.sh DEB SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "package check: $*"; status=1; }

root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "package check: cannot unpack $deb"; exit 1; }
for f in usr/bin/chromble usr/share/chromble/assets/scenes usr/share/chromble/assets/Drawings \
         usr/share/applications/chromble.desktop usr/share/metainfo/com.fernhollow.chromble.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/chromble.svg usr/share/man/man1/chromble.1.gz \
         usr/share/doc/chromble/copyright usr/share/doc/chromble/changelog.gz usr/share/doc/chromble/CREDITS.md \
         usr/share/locale/ar/LC_MESSAGES/chromble.mo usr/share/locale/zh_CN/LC_MESSAGES/chromble.mo; do
  [[ -e $root/$f ]] || fail "$f is not in the package"
done
for licence in "License: Expat" "License: CC-BY-SA-4.0"; do
  grep -qx "$licence" "$root/usr/share/doc/chromble/copyright" || fail "the copyright file lacks '$licence'"
done
version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/doc/chromble/changelog.gz" | head -1 | grep -q "^chromble ($version)" ||
  fail "the changelog's newest entry is not version $version"
[[ -z $(find "$root/usr/share/chromble" -name .content-stamp -o -name scripts) ]] ||
  fail "the package carries developer files of assets/"

# A user's environment: no source tree named, a home of its own.
mkdir -p "$work/home" "$work/shots"
expected_shots=$(grep -c '^shot ' "$src/assets/scripts/demo.txt")
(cd "$work/shots" &&
  env -u CHROMBLE_SOURCE_DIR -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
    SDL_AUDIODRIVER=dummy "$root/usr/bin/chromble" --headless --script "$src/assets/scripts/demo.txt" \
    >"$work/run.log" 2>&1)
run_status=$?
((run_status == 0)) || fail "the installed program ended with status $run_status"
grep -q "assets from $root/usr/share/chromble/assets\$" "$work/run.log" ||
  fail "the installed program did not read its assets from $root/usr/share/chromble/assets"
! grep -q "^\[error\]" "$work/run.log" || fail "the installed program logged errors"
shots=$(find "$work/shots" -name 'demo-*.png' | wc -l)
((shots == expected_shots)) || fail "the demo wrote $shots of its $expected_shots shots"
grep -q '^Comment\[ar\]=' "$root/usr/share/applications/chromble.desktop" ||
  fail "the installed desktop entry is not the translated one"
(cd "$work/shots" &&
  env -u CHROMBLE_SOURCE_DIR -u CHROMBLE_LOCALE_DIR HOME="$work/home" SDL_AUDIODRIVER=dummy \
    "$root/usr/bin/chromble" --headless --lang ar --frames 5 >"$work/lang.log" 2>&1) ||
  fail "the installed program did not run with --lang ar: $(tail -n 3 "$work/lang.log")"
grep -q "texts in ar from $root/usr/share/locale\$" "$work/lang.log" ||
  fail "the installed program did not read its catalogues from $root/usr/share/locale"
((status == 0)) || { echo "--- the installed program's log (last lines) ---"; tail -n 20 "$work/run.log"; exit 1; }
echo "package check passed: $(basename "$deb") unpacked, started from its own prefix, the demo's $shots shots written"
