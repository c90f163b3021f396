# Sourced by the scripts that build or start the program. They run as the user who works here and
# call sudo themselves only to install packages (scripts/install-deps.sh): started through sudo,
# they would build a tree that user can no longer write and start the program as root, with its
# characters in root's home folder. Root itself (CI, a root login) runs them as they are.
if [ -z "${CI:-}" ] && [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  echo "$(basename "$0"): run it as $SUDO_USER, without sudo; it asks for sudo only to install packages" >&2
  exit 1
fi
for dir in build build/*; do
  if [ -e "$dir" ] && [ ! -w "$dir" ]; then
    echo "$(basename "$0"): $dir is not writable by $(id -un), perhaps made by a run through sudo;" \
      "remove it with: sudo rm -rf build" >&2
    exit 1
  fi
done
