#!/usr/bin/env bash
# Installs the Debian packages that building and testing Diz needs, if any is missing.
#   scripts/deps.sh [--package] [PACKAGE...]
#   --package   also what scripts/package-test.sh needs: the desktop entry and
#               AppStream validators, and dpkg-shlibdeps for the package's Depends
set -euo pipefail

# qttranslations5-l10n: Qt's own Russian texts (file dialogs and the like) for the Russian window.
PACKAGES=(build-essential cmake qtbase5-dev libqt5serialport5-dev qttools5-dev qttranslations5-l10n xvfb xauth
          # Qt 6 (cmake -DDIZ_QT_MAJOR=6); the l10n packages hold lupdate/lrelease and Qt's own Russian texts.
          qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
if [ "${1:-}" = "--package" ]; then
    PACKAGES+=(desktop-file-utils appstream dpkg-dev)
    shift
fi

missing=()
for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
