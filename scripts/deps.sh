# Sourced by scripts/run and scripts/test: installs the Debian packages Lumo needs, only those missing.
lumo_packages=(
    g++ cmake ninja-build pkg-config git zlib1g-dev
    qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n libgl-dev
    libsqlite3-dev libzip-dev
    # the faces a .docx embeds: found by fontconfig, subset by HarfBuzz
    libharfbuzz-dev libfontconfig-dev
    libgtest-dev libbenchmark-dev
    fonts-noto-cjk fonts-arphic-ukai
    # Andika: single-storey ɑ and ɡ, like textbook pinyin, for the writing grids' pinyin
    fonts-sil-andika
    qt6-webengine-dev python3
    # xdg-open: the worksheets and their folder handed to the desktop
    xdg-utils
    clang libclang-rt-14-dev
    xvfb openbox x11-utils
)

lumo_install_missing() {
    local missing=()
    local p
    for p in "${lumo_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
