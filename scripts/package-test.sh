#!/usr/bin/env bash
# Checks the desktop package end to end: validates the desktop entry and the
# AppStream metainfo, builds a release build and the Debian package in
# build/package, unpacks the package into a scratch root and starts the
# programs from there, headless. Exits non-zero on any failure.
#
#   scripts/package-test.sh [--jobs J] [--qt 5|6]
#   --qt 6   the package built against Qt 6 (in build/package6), which must
#            depend on Qt 6's libraries and on none of Qt 5's; Qt 5 is the default
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT_DIR=$PWD

JOBS=2
QT=5
while [ $# -gt 0 ]; do
    case $1 in
        --jobs) JOBS=$2; shift 2 ;;
        --qt) QT=$2; shift 2 ;;
        -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "package-test.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
case ${QT} in
    5) BUILD=build/package OTHER_QT=6 ;;
    6) BUILD=build/package6 OTHER_QT=5 ;;
    *) echo "package-test.sh: --qt ${QT}: 5 or 6" >&2; exit 2 ;;
esac

fail() {
    echo "package-test.sh: FAILED: $*" >&2
    exit 1
}

scripts/deps.sh --package

APP_ID=org.derorar.Diz
DESKTOP=packaging/${APP_ID}.desktop
METAINFO=packaging/${APP_ID}.metainfo.xml

echo "=== desktop entry and metainfo"
desktop-file-validate "${DESKTOP}" || fail "desktop-file-validate ${DESKTOP}"
appstreamcli validate --no-net "${METAINFO}" || fail "appstreamcli validate ${METAINFO}"
# The newest release named in the metainfo is the version the program must report.
RELEASE=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "${METAINFO}" | head -n 1)
[ -n "${RELEASE}" ] || fail "no release version in ${METAINFO}"

echo "=== release build and package in ${BUILD}"
cmake -S . -B "${BUILD}" -DCMAKE_BUILD_TYPE=Release -DDIZ_BUILD_TESTS=OFF -DDIZ_SANITIZE=OFF -DDIZ_QT_MAJOR="${QT}" > /dev/null
cmake --build "${BUILD}" -j "${JOBS}"
rm -f "${BUILD}"/*.deb
(cd "${BUILD}" && cpack -G DEB) || fail "cpack -G DEB"
shopt -s nullglob
DEBS=("${BUILD}"/*.deb)
shopt -u nullglob
[ ${#DEBS[@]} -eq 1 ] || fail "expected one .deb in ${BUILD}, found ${#DEBS[@]}"
DEB=${DEBS[0]}

VERSION=$(dpkg-deb -f "${DEB}" Version)
DEPENDS=$(dpkg-deb -f "${DEB}" Depends)
[ "${VERSION}" = "${RELEASE}" ] || fail "package version ${VERSION}, metainfo release ${RELEASE}"
for lib in "libqt${QT}widgets${QT}" "libqt${QT}serialport${QT}"; do
    case ", ${DEPENDS}" in
        *", ${lib}"*) ;;
        *) fail "the package does not depend on ${lib} (Depends: ${DEPENDS})" ;;
    esac
done
# The programs load one Qt; a package that pulls in the other one too was built wrong.
case "${DEPENDS}" in
    *"libqt${OTHER_QT}"*) fail "the Qt ${QT} package depends on Qt ${OTHER_QT} (Depends: ${DEPENDS})" ;;
esac

echo "=== unpacked into a scratch root"
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/diz-package.XXXXXX")
trap 'rm -rf "${SCRATCH}"' EXIT
ROOT=${SCRATCH}/root
mkdir -p "${ROOT}" "${SCRATCH}/work" "${SCRATCH}/config" "${SCRATCH}/runtime"
chmod 700 "${SCRATCH}/runtime"
dpkg-deb -x "${DEB}" "${ROOT}"
for f in usr/bin/diz usr/bin/diz-modem-sim usr/bin/dizctl; do
    [ -x "${ROOT}/${f}" ] || fail "${f} missing or not executable in the package"
done
cmp -s "${ROOT}/usr/share/applications/${APP_ID}.desktop" "${DESKTOP}" || fail "desktop entry not installed as is"
cmp -s "${ROOT}/usr/share/metainfo/${APP_ID}.metainfo.xml" "${METAINFO}" || fail "metainfo not installed as is"
cmp -s "${ROOT}/usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg" "packaging/${APP_ID}.svg" ||
    fail "icon not installed as is"
# The entry names the icon and the program by the installed names.
grep -qx "Icon=${APP_ID}" "${DESKTOP}" || fail "the desktop entry does not name the icon ${APP_ID}"
grep -qx "Exec=diz" "${DESKTOP}" || fail "the desktop entry does not start diz"

# Started from the scratch root with the machine's Qt, settings and files kept in the scratch directory.
run_packaged() {
    (cd "${SCRATCH}/work" &&
        env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="${SCRATCH}/config" XDG_RUNTIME_DIR="${SCRATCH}/runtime" \
            timeout 20 "$@")
}
OUTPUT=$(run_packaged "${ROOT}/usr/bin/diz" --version) || fail "diz --version exited with $?"
echo "diz --version: ${OUTPUT}"
[ "$(echo "${OUTPUT}" | awk '{ print $NF }')" = "${RELEASE}" ] || fail "diz --version printed \"${OUTPUT}\", not ${RELEASE}"
run_packaged "${ROOT}/usr/bin/diz-modem-sim" --help > /dev/null || fail "diz-modem-sim --help exited with $?"

echo "=== dizctl's manual page and bash completion"
MAN_PAGE=${ROOT}/usr/share/man/man1/dizctl.1
COMPLETION=${ROOT}/usr/share/bash-completion/completions/dizctl
[ -s "${MAN_PAGE}" ] || fail "usr/share/man/man1/dizctl.1 missing or empty in the package"
[ -s "${COMPLETION}" ] || fail "usr/share/bash-completion/completions/dizctl missing or empty in the package"
# The page is the one the packaged program prints, so it says what that dizctl does.
run_packaged "${ROOT}/usr/bin/dizctl" --man | cmp -s - "${MAN_PAGE}" || fail "dizctl.1 is not what the packaged dizctl --man prints"
bash -n "${COMPLETION}" || fail "the bash completion does not parse"
# Completing the command after "dizctl " offers every command the help names.
COMMANDS=$(run_packaged "${ROOT}/usr/bin/dizctl" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]\+\).*/\1/p' | sort | tr '\n' ' ')
OFFERED=$(PATH="${ROOT}/usr/bin:${PATH}" bash -c 'source "$1"; COMP_WORDS=(dizctl ""); COMP_CWORD=1; _dizctl
    printf "%s\n" "${COMPREPLY[@]}"' _ "${COMPLETION}" | grep -v '^-' | sort | tr '\n' ' ')
[ -n "${COMMANDS}" ] && [ "${COMMANDS}" = "${OFFERED}" ] ||
    fail "the completion offers \"${OFFERED}\", the help names \"${COMMANDS}\""

echo "=== package"
echo "file:    ${ROOT_DIR}/${DEB}"
echo "size:    $(stat -c %s "${DEB}") bytes"
echo "version: ${VERSION}"
echo "Depends: ${DEPENDS}"
echo "package-test.sh: passed"
