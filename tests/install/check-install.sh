#!/usr/bin/env bash
# Installs the build into a scratch prefix and packs it as a .deb unpacked into a scratch root,
# then runs the installed programs from there: what a user of the package gets.
#   check-install.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
chmod 700 "$work"  # it is also the installed window's runtime folder

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_files() {
    local root=$1
    for f in bin/solvane bin/solvane-cli \
             share/solvane/VER.bin share/solvane/png/main.png share/solvane/png/Custom/自定义底.png \
             share/solvane/translations/solvane_en.qm share/solvane/png/en/main.png \
             share/applications/solvane.desktop share/icons/hicolor/256x256/apps/solvane.png \
             share/metainfo/io.solvane.Solvane.metainfo.xml share/man/man1/solvane-cli.1 \
             share/bash-completion/completions/solvane-cli lib/udev/rules.d/70-solvane.rules \
             share/solvane/udev/71-solvane-launch-keys.rules; do
        [ -e "$root/$f" ] || fail "$f is not installed under $root"
    done
    # The launch-key rule is the user's to enable.
    [ ! -e "$root/lib/udev/rules.d/71-solvane-launch-keys.rules" ] || fail "the launch-key rule should not be active"
    # The reference copies of the compiled-in bitmaps stay in the build tree.
    [ ! -e "$root/share/solvane/png/bitmaps" ] || fail "png/bitmaps should not be installed"
}

# The installed command line tool talks to the virtual keyboard from wherever it lies.
expect_cli_runs() {
    local cli=$1
    local out
    out=$(HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$cli" --simulate info) ||
        fail "$cli --simulate info failed"
    grep -q '^keyboard: found$' <<<"$out" || fail "unexpected info output: $out"
    grep -q '^firmware: 1\.1$' <<<"$out" || fail "unexpected info output: $out"
    # VER.bin is found where it is installed.
    out=$(HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$cli" --simulate firmware) ||
        fail "$cli --simulate firmware failed: $out"
    grep -q '^expected firmware: 1\.1$' <<<"$out" || fail "unexpected firmware output: $out"
}

# The installed completion completes commands, effect, key and function names from the tool itself.
expect_completion() {
    local root=$1
    complete_words() {
        PATH="$root/bin:$PATH" bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1));
                                        _solvane_cli; printf "%s\n" "${COMPREPLY[@]}"' _ \
            "$root/share/bash-completion/completions/solvane-cli" "$@"
    }
    [ "$(complete_words solvane-cli ligh)" = light ] || fail "completion of commands: $(complete_words solvane-cli ligh)"
    [ "$(complete_words solvane-cli light --effect bre)" = breathing ] ||
        fail "completion of effects: $(complete_words solvane-cli light --effect bre)"
    [ "$(complete_words solvane-cli assign Es)" = "$(printf 'Esc\nEscape')" ] ||
        fail "completion of keys: $(complete_words solvane-cli assign Es)"
    [ "$(complete_words solvane-cli assign Backsp)" = Backspace ] ||
        fail "completion of keycap names: $(complete_words solvane-cli assign Backsp)"
    [ "$(complete_words solvane-cli assign F3 function play)" = play-pause ] ||
        fail "completion of functions: $(complete_words solvane-cli assign F3 function play)"
}

# 1. cmake --install into a prefix.
prefix="$work/prefix/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
expect_files "$prefix"
expect_cli_runs "$prefix/bin/solvane-cli"

# The installed window starts from there, with nothing of the build tree beside it, and paints.
painted=$(cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
          timeout 60 "$prefix/bin/solvane" --simulate --no-splash --data-dir "$work/home/data" \
          --report-first-paint) || fail "the installed solvane did not paint its window"
grep -Eq '^[0-9.]+$' <<<"$painted" || fail "unexpected first-paint output: $painted"

# It finds its English there too: in English it paints without a word about a missing
# translation, and a language it has no translation for is refused with the list of those it has.
english=$(cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
          timeout 60 "$prefix/bin/solvane" --simulate --no-splash --data-dir "$work/home/data" \
          --lang en --report-first-paint 2>&1) || fail "the installed solvane did not paint in English"
grep -Eq '^[0-9.]+$' <<<"$english" || fail "unexpected output in English: $english"
refused=$(cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
          timeout 60 "$prefix/bin/solvane" --lang xx 2>&1) && fail "solvane --lang xx was not refused"
grep -q 'zh (the program.s own), en' <<<"$refused" || fail "unexpected refusal of --lang xx: $refused"

# The desktop files pass their validators, the man page renders without warnings and names
# every command the tool offers.
appstreamcli validate --no-net "$prefix/share/metainfo/io.solvane.Solvane.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$prefix/share/metainfo/io.solvane.Solvane.metainfo.xml")"
desktop-file-validate "$prefix/share/applications/solvane.desktop" || fail "desktop-file-validate"
for page in "$prefix"/share/man/man1/*.1; do
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
commands=$("$prefix/bin/solvane-cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF && !/^Commands:/ {print $1}')
[ -n "$commands" ] || fail "no commands in solvane-cli --help"
for command in $commands; do
    # Hyphens are escaped in the page ("game\-mode").
    pattern=$(sed 's/-/\\\\\\?-/g' <<<"$command")
    grep -q "^\.B[IR]\? \"\?$pattern\b" "$prefix/share/man/man1/solvane-cli.1" ||
        fail "the man page does not describe '$command'"
    # Every option a command's help names, the man page names too.
    for option in $("$prefix/bin/solvane-cli" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -qF -- "${option//-/\\-}" "$prefix/share/man/man1/solvane-cli.1" ||
            fail "the man page does not describe $command's $option"
    done
done
for option in $("$prefix/bin/solvane-cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${option//-/\\-}" "$prefix/share/man/man1/solvane-cli.1" ||
        fail "the man page does not describe $option"
done
# Every exit status --help names, the man page's EXIT STATUS names.
statuses=$("$prefix/bin/solvane-cli" --help | sed -n '/^Exit status:/,$p' | grep -oE '(^| )[0-9] ' | tr -d ' ')
[ -n "$statuses" ] || fail "no exit statuses in solvane-cli --help"
for status in $statuses; do
    sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$prefix/share/man/man1/solvane-cli.1" | grep -q "^\.B $status\$" ||
        fail "the man page does not describe exit status $status"
done
expect_completion "$prefix"

# 2. The Debian package, unpacked into a scratch root.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/solvane_*.deb)
info=$(dpkg-deb --info "$deb")
grep -q '^ Package: solvane$' <<<"$info" || fail "package name: $info"
for dependency in libqt6widgets6 libhidapi-hidraw0 libudev1; do
    grep -q "^ Depends:.*$dependency" <<<"$info" || fail "the package does not depend on $dependency: $info"
done
dpkg-deb -x "$deb" "$work/root"
expect_files "$work/root/usr"
expect_cli_runs "$work/root/usr/bin/solvane-cli"
expect_completion "$work/root/usr"
echo "installed tree and package are complete"
