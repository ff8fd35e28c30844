#!/usr/bin/env bash
# The Debian package as a player's machine gets it: unpacked into a fresh root, the game runs from
# there for 60 frames and draws with that root's art and sounds, nothing of the build tree.
#
#   unpacked_package_test.sh BUILD_DIR    packs BUILD_DIR with cpack first
#   unpacked_package_test.sh FILE.deb     checks a package already made
#
# Exit 77 (a skip) when the machine has no dpkg to unpack with.
set -euo pipefail

command -v dpkg-deb >/dev/null || { echo "no dpkg-deb here: nothing to unpack with"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -d "$1" ]; then
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
  debs=("$work"/out/quillhaven_*.deb)
  deb=${debs[0]}
else
  deb=$1
fi
[ -f "$deb" ] || fail "no package at $deb"
echo "package: $deb"

# What a player's system installs before the game.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 fonts-wqy-microhei; do
  [[ ", $depends," == *", $p"[,\ ]* ]] || fail "the package does not depend on $p: $depends"
done

dpkg -x "$deb" "$work/root"
root=$work/root
for f in usr/games/quillhaven usr/share/games/quillhaven/manifest.txt usr/share/applications/quillhaven.desktop \
    usr/share/icons/hicolor/256x256/apps/quillhaven.png usr/share/icons/hicolor/32x32/apps/quillhaven.png; do
  [ -e "$root/$f" ] || fail "the package has no /$f"
done
[ -x "$root/usr/games/quillhaven" ] || fail "/usr/games/quillhaven is not executable"
grep -qx 'Exec=/usr/games/quillhaven' "$root/usr/share/applications/quillhaven.desktop" ||
  fail "the menu entry does not start /usr/games/quillhaven"
grep -qx 'Icon=quillhaven' "$root/usr/share/applications/quillhaven.desktop" || fail "the menu entry names another icon"

# Started from an unrelated folder, with no QH_ASSETS to point it anywhere.
run() {  # name
  (cd "$work" && env -u QH_ASSETS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 \
    "$root/usr/games/quillhaven" --windowed --size 320x180 --fixed-step --frames 60 --data-dir "$work/data-$1" \
    >"$work/$1.log" 2>&1)
}
run installed || { cat "$work/installed.log" >&2; fail "the unpacked game did not exit cleanly"; }
grep -q '^60 frames' "$work/installed.log" || { cat "$work/installed.log" >&2; fail "the game did not run 60 frames"; }
if grep -E '^error:|does not exist|is missing' "$work/installed.log" >&2; then
  fail "the unpacked game missed some of its resources"
fi

# The same run without the share folder must miss them: so the run above found them there.
mv "$root/usr/share/games/quillhaven" "$work/moved-assets"
run without-assets || true
grep -q 'does not exist' "$work/without-assets.log" || fail "a game without its share folder reported nothing missing"

echo "the unpacked game ran 60 frames with the assets of /usr/share/games/quillhaven"
