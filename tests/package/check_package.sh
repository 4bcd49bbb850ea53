#!/bin/sh
# check_package.sh PART SOURCE_DIR BUILD_DIR
#
# What gets installed, as an administrator sees it:
#   tree     cmake --install into an empty folder: the program, the desktop
#            entry, the icon at every size, the metadata, the manual page,
#            the copyright, and every picture and usage text of the build
#   desktop  desktop-file-validate and appstreamcli validate-tree accept
#            the installed desktop entry and metadata (the metadata file
#            named after the configured AppStream id), which name the
#            installed program and icon
#   manual   the manual page as man shows it at 72, 80 and 100 columns:
#            every path is whole on its line (never hyphenated at a line end)
#   deb      the Debian package made by cpack holds exactly the installed
#            tree under /usr and depends on the libraries, the SoundFont,
#            the fonts and Qt's Japanese translation the program loads;
#            lintian (when installed) reports nothing, informational
#            findings included
# Exits 77 (skipped) when a tool the part needs is not installed.
set -eu
part=$1 src=$2 build=$3
LC_ALL=C.UTF-8
export LC_ALL

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "skipped: $*"; exit 77; }

# The AppStream id the build was configured with names the metadata file.
app_id=$(sed -n 's/^KAPERON_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$app_id" ] || fail "no KAPERON_APP_ID in $build/CMakeCache.txt"
metainfo=share/metainfo/$app_id.metainfo.xml

# The files the package must hold (paths below /usr), one a line, sorted.
expected() {
    {
        echo bin/kaperon6
        echo lib/kaperon6/modules/kaperon6-class.so
        echo share/applications/kaperon6.desktop
        echo "$metainfo"
        echo share/lintian/overrides/kaperon6
        echo share/man/man1/kaperon6.1.gz
        echo share/doc/kaperon6/copyright
        echo share/doc/kaperon6/changelog.Debian.gz
        for n in 16 22 24 32 48 64 128 256; do
            echo "share/icons/hicolor/${n}x${n}/apps/kaperon6.png"
        done
        echo share/icons/hicolor/scalable/apps/kaperon6.svg
        # every picture and usage text the build made
        (cd "$build/share" && find kaperon6 -type f | sed 's|^|share/|')
    } | sort
}

install_tree() {
    DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 \
        || { cat "$tmp/install.log"; fail "cmake --install failed"; }
}

case $part in
tree)
    install_tree
    expected >"$tmp/expected"
    (cd "$tmp/root/usr" && find . -type f | sed 's|^\./||' | sort) >"$tmp/installed"
    [ "$(cd "$tmp/root" && find . -type f ! -path './usr/*')" = ./etc/xdg/kaperon6/kaperon6.conf ] \
        || fail "files installed outside /usr other than the configuration file"
    cmp -s "$src/data/config/kaperon6.conf" "$tmp/root/etc/xdg/kaperon6/kaperon6.conf" \
        || fail "etc/xdg/kaperon6/kaperon6.conf is not the example"
    diff -u "$tmp/expected" "$tmp/installed" || fail "installed files differ from the list above"
    # the pictures and texts the program needs are among them
    for f in pas6a/00.gif pas6a/99.gif pas6a/ten.gif pas6a/bo_me.gif pas6a/bo_tukai.gif; do
        grep -qx "share/kaperon6/$f" "$tmp/installed" || fail "missing share/kaperon6/$f"
    done
    for t in "$src"/data/se6a/*.txt; do
        grep -qx "share/kaperon6/se6a/$(basename "$t")" "$tmp/installed" \
            || fail "usage text $(basename "$t") not installed"
    done
    # installed as built, byte for byte
    (cd "$build/share" && find kaperon6 -type f) | while read -r f; do
        cmp -s "$build/share/$f" "$tmp/root/usr/share/$f" || fail "share/$f differs from the build"
    done
    [ -x "$tmp/root/usr/bin/kaperon6" ] || fail "usr/bin/kaperon6 is not executable"
    # the installed program answers and finds its pictures beside it
    [ "$("$tmp/root/usr/bin/kaperon6" --version)" = "$("$build/bin/kaperon6" --version)" ] \
        || fail "installed kaperon6 --version differs"
    gzip -t "$tmp/root/usr/share/man/man1/kaperon6.1.gz" || fail "manual page is not gzip"
    zcat "$tmp/root/usr/share/man/man1/kaperon6.1.gz" | grep -q '^\.SH OPTIONS' \
        || fail "manual page has no OPTIONS section"
    echo "installed tree: $(wc -l <"$tmp/installed") files as expected"
    ;;
desktop)
    command -v desktop-file-validate >/dev/null || skip "desktop-file-validate (desktop-file-utils) is not installed"
    command -v appstreamcli >/dev/null || skip "appstreamcli (appstream) is not installed"
    install_tree
    d=$tmp/root/usr/share
    desktop-file-validate "$d/applications/kaperon6.desktop" || fail "desktop-file-validate"
    # the whole installed tree, as a software centre's collector reads it:
    # the file name must match the id, the icon and desktop entry be found
    appstreamcli validate-tree --no-net --pedantic "$tmp/root" >"$tmp/as.log" 2>&1 \
        || { cat "$tmp/as.log"; fail "appstreamcli validate-tree"; }
    cat "$tmp/as.log"
    grep -qE '^[EWI]: ' "$tmp/as.log" && fail "appstreamcli validate-tree has findings"
    grep -qF "<id>$app_id</id>" "$tmp/root/usr/$metainfo" || fail "metadata id is not $app_id"
    for line in 'Exec=kaperon6' 'Icon=kaperon6' 'Categories=Education;Math;' \
                'Name[ja]=カペロン算数　小学６年生'; do
        grep -qxF "$line" "$d/applications/kaperon6.desktop" || fail "desktop entry lacks $line"
    done
    grep -q '^Comment\[ja\]=' "$d/applications/kaperon6.desktop" || fail "no Japanese comment"
    [ -f "$d/icons/hicolor/48x48/apps/kaperon6.png" ] || fail "icon kaperon6 not installed"
    grep -qF '<launchable type="desktop-id">kaperon6.desktop</launchable>' \
        "$tmp/root/usr/$metainfo" || fail "metadata does not launch the desktop entry"
    # everything can be done with the mouse and with the keyboard alone
    for control in pointing keyboard; do
        sed -n '/<supports>/,/<\/supports>/p' "$tmp/root/usr/$metainfo" | grep -qF "<control>$control</control>" \
            || fail "metadata does not declare the $control"
    done
    echo "desktop entry and metadata valid"
    ;;
manual)
    command -v groff >/dev/null || skip "groff (groff-base) is not installed"
    page=$build/packaging/kaperon6.1
    [ -f "$page" ] || fail "no manual page $page"
    for width in 72 80 100; do
        # plain text; the minus sign as "-"
        groff -man -Tutf8 -P-cbou -rLL=${width}n "$page" 2>"$tmp/groff.err" | sed 's/\xe2\x88\x92/-/g' >"$tmp/man.txt"
        [ ! -s "$tmp/groff.err" ] || { cat "$tmp/groff.err"; fail "groff warns at $width columns"; }
        for path in '~/.config/kaperon6/kaperon6.conf' /etc/xdg/kaperon6/kaperon6.conf \
                    '$XDG_DATA_HOME/kaperon6' '~/.local/share/kaperon6' /usr/share/kaperon6 \
                    .lock-NUMBER6a pas6a/kaizoudo.txt 'pas6a/*.gif' 'se6a/*.txt' syo6a/NUMBER6a.txt \
                    '~/.config' /etc/xdg; do
            grep -qF -- "$path" "$tmp/man.txt" \
                || { grep -n -- '‐$' "$tmp/man.txt"; fail "$path is not whole at $width columns"; }
        done
    done
    echo "manual page: every path whole at 72, 80 and 100 columns"
    ;;
deb)
    for tool in cpack dpkg-deb dpkg-shlibdeps file; do
        command -v $tool >/dev/null || skip "$tool is not installed (packages dpkg-dev, file)"
    done
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 \
        || { cat "$tmp/cpack.log"; fail "cpack failed"; }
    deb=$(ls "$tmp"/pkg/*.deb)
    [ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "expected one .deb, got: $deb"
    expected >"$tmp/expected"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '/$' \
        | sed -n 's|^usr/||p' | sort >"$tmp/packaged"
    diff -u "$tmp/expected" "$tmp/packaged" || fail "package files differ from the list above"
    # beside /usr, only the configuration file, kept through upgrades
    [ "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '/$' | grep -v '^usr/')" \
        = etc/xdg/kaperon6/kaperon6.conf ] || fail "package files outside /usr other than the configuration file"
    dpkg-deb -I "$deb" conffiles | grep -qx /etc/xdg/kaperon6/kaperon6.conf \
        || fail "the configuration file is not a conffile"
    [ "$(dpkg-deb -f "$deb" Package)" = kaperon6 ] || fail "package name"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' >"$tmp/depends"
    for dep in libqt6widgets6 libqt6gui6 libqt6core6 libasound2 fonts-ipafont-gothic \
               qt6-translations-l10n; do
        grep -qx "$dep" "$tmp/depends" || fail "Depends lacks $dep"
    done
    # the chime plays samples rendered at build time: no synth and no
    # SoundFont at run time
    for dep in libfluidsynth3 timgm6mb-soundfont; do
        grep -qx "$dep" "$tmp/depends" && fail "Depends names $dep, which the program does not use"
    done
    # What the program loads while it runs, as found on this machine: the
    # package that holds each file is a dependency (Qt's Japanese
    # translation, the sound library, the Gothic font, the X11 window system
    # plugin).
    cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
    asound=$(ldconfig -p | sed -n 's/^[[:space:]]*libasound\.so\.2 (.*) => //p' | head -n 1)
    qt_plugins=$(dirname "$(dirname "$(dpkg -L libqt6gui6 | grep '/platforms/libqxcb\.so$' | head -n 1)")")
    for loaded in "$(cached KAPERON_QT_JA_QM)" "$asound" \
                  "$(fc-match -f '%{file}' IPAGothic)" "$qt_plugins/platforms/libqxcb.so"; do
        [ -e "$loaded" ] || fail "a file the program loads is not on this machine: '$loaded'"
        owner=$(dpkg -S "$(readlink -f "$loaded")" | sed 's/[:,].*//' | head -n 1)
        grep -qx "$owner" "$tmp/depends" || fail "$loaded is in $owner, which the package does not depend on"
        echo "loads $loaded (package $owner)"
    done
    # the binary in the package is stripped and still answers
    dpkg-deb -x "$deb" "$tmp/x"
    file "$tmp/x/usr/bin/kaperon6" | grep -q ', stripped' || fail "usr/bin/kaperon6 is not stripped"
    grep -q libfluidsynth "$tmp/x/usr/bin/kaperon6" && fail "usr/bin/kaperon6 still names the synth library"
    [ -f "$tmp/x/usr/share/kaperon6/sound/chime.pcm" ] || fail "the chime's samples are not in the package"
    [ "$("$tmp/x/usr/bin/kaperon6" --version)" = "$("$build/bin/kaperon6" --version)" ] \
        || fail "packaged kaperon6 --version differs"
    # the packaged program as installed: it opens a unit, loads the chime's
    # samples and answers a question right with its chime, and never loads
    # the synth's library (the dynamic loader names every library it opens)
    out=$(cd "$tmp" && LD_DEBUG=libs JACK_NO_START_SERVER=1 "$tmp/x/usr/bin/kaperon6" -platform offscreen \
          --workdir "$tmp/w" --first-frame 2>"$tmp/loaded") \
        || fail "packaged kaperon6 --first-frame failed: $(tail -n 5 "$tmp/loaded")"
    for line in chime-ready first-right; do
        echo "$out" | grep -q "^$line" || fail "packaged kaperon6 --first-frame said no $line"
    done
    grep -q 'calling init: .*libasound\.so' "$tmp/loaded" || fail "packaged kaperon6 did not load the sound library"
    grep -q 'fluidsynth' "$tmp/loaded" && fail "packaged kaperon6 loaded the synth's library"
    echo "packaged kaperon6 answered with its chime, without the synth's library"
    # lintian, as a Debian maintainer runs it: no finding at all. The
    # hardening findings are about how the build tree was configured:
    # scripts/package.sh configures its own folder, build-package, with
    # Debian's flags (check that one with
    # "check_package.sh deb SOURCE_DIR build-package"); a tree made for the
    # tests alone is checked without them.
    if command -v lintian >/dev/null; then
        suppress=""
        grep -q '^KAPERON_DPKG_BUILDFLAGS:BOOL=ON$' "$build/CMakeCache.txt" ||
            suppress="--suppress-tags hardening-no-fortify-functions,hardening-no-bindnow"
        [ -z "$suppress" ] || echo "build tree without dpkg-buildflags: hardening not checked"
        # shellcheck disable=SC2086
        lintian --display-info --pedantic --display-experimental --fail-on none $suppress "$deb" \
            >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian did not run"; }
        cat "$tmp/lintian.log"
        grep -qE '^[EWIPX]: ' "$tmp/lintian.log" && fail "lintian has findings"
    else
        echo "lintian is not installed: not run"
    fi
    echo "package $(basename "$deb"): $(wc -l <"$tmp/packaged") files as expected"
    ;;
*) fail "unknown part $part" ;;
esac
