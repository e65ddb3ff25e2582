#!/bin/sh
# Installs what the builds and tests need and the machine lacks: Debian
# packages, and the i386 architecture that Wine's 32-bit side comes from.
set -e
packages="cmake make g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32 clang libclang-rt-dev
  clang-format clang-tidy cppcheck valgrind util-linux zip unzip libedit-dev
  libncurses-dev libbsd-dev libmd-dev
  g++-multilib python3-pefile pandoc tmux libutfcpp-dev libdtl-dev
  python3-pyelftools python3-pytest lld-14 llvm-14 python3-cram"
missing=""
for p in $packages; do
  case $p in
    wine32) q=wine32:i386 ;;
    *) q=$p ;;
  esac
  dpkg-query -W -f='${Status}' "$q" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "installing:$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
