# The host's Debian archives as apt reports them (origin Debian), one "deb URI SUITE COMPONENT"
# line per suite and component; other archives configured on the machine are left out, as
# they are not Debian's and need not carry the console architectures. Sourced by the scripts
# that unpack target packages with mmdebstrap; fills the array `sources`, updating the
# package lists once when apt knows no Debian archive yet (a machine whose lists were cleaned).
debian_sources() {
  apt-cache policy | awk '
    /^ *[0-9]+ (https?|file):/ { uri = $2; split($3, part, "/"); suite = part[1]; component = part[2]; next }
    uri != "" && /^ +release / && /o=Debian,/ { print "deb " uri " " suite " " component; uri = ""; next }
    { uri = "" }' | sort -u
}
mapfile -t sources < <(debian_sources)
if [ ${#sources[@]} -eq 0 ] && [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  mapfile -t sources < <(debian_sources)
fi
