#!/usr/bin/env bash
# test-ca.sh DIR: a throwaway certificate authority for a reference portal on loopback (tests, the
# demo), trusted the way a system trusts one: through OpenSSL's SSL_CERT_FILE and an NSS database
# under a home folder, never by turning verification off. Makes in DIR:
#   ca.pem                      the authority; SSL_CERT_FILE=DIR/ca.pem trusts it (libcurl, OpenSSL)
#   home/.pki/nssdb             an NSS database trusting it: the web engine's store with HOME=DIR/home
#   portal.pem, portal.key      the portal's certificate for localhost, 127.0.0.1, ::1 and
#                               portal.orvix.test (a name only the proxy tests' proxies resolve)
#   stranger.pem, stranger.key  the same names signed by stranger-ca.pem, which nothing trusts
# The authorities' keys are deleted once they have signed. Files still valid for a day are kept,
# so every suite of a run shares one authority; runs that ask at once wait for the first.
set -euo pipefail
dir=${1:?usage: test-ca.sh DIR}
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9
if [ -s "$dir/home/.pki/nssdb/cert9.db" ] && [ -s "$dir/stranger.pem" ] &&
   openssl x509 -checkend 86400 -noout -in "$dir/portal.pem" >/dev/null 2>&1 &&
   openssl x509 -noout -ext subjectAltName -in "$dir/portal.pem" 2>/dev/null | grep -q portal.orvix.test; then
  exit 0
fi
command -v certutil >/dev/null || { echo "test-ca.sh: certutil missing (libnss3-tools)" >&2; exit 1; }

new=$(mktemp -d "$dir/.new.XXXXXX")
trap 'rm -rf "$new"' EXIT
days=30
key_options=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)

authority() {  # authority NAME CN
  openssl req -x509 "${key_options[@]}" -keyout "$new/$1.key" -out "$new/$1.pem" -days "$days" \
    -subj "/CN=$2" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
leaf() {  # leaf NAME AUTHORITY
  openssl req -new "${key_options[@]}" -keyout "$new/$1.key" -out "$new/$1.csr" \
    -subj "/CN=localhost" 2>/dev/null
  openssl x509 -req -in "$new/$1.csr" -CA "$new/$2.pem" -CAkey "$new/$2.key" -days "$days" \
    -set_serial "0x$(openssl rand -hex 8)" -out "$new/$1.pem" -extfile <(printf '%s\n' \
      "subjectAltName=DNS:localhost,DNS:portal.orvix.test,IP:127.0.0.1,IP:::1" "basicConstraints=critical,CA:FALSE" \
      "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" \
      "subjectKeyIdentifier=hash" "authorityKeyIdentifier=keyid") 2>/dev/null
  rm -f "$new/$1.csr"
}

authority ca "Orvix test authority"
leaf portal ca
authority stranger-ca "Untrusted test authority"
leaf stranger stranger-ca
rm -f "$new/ca.key" "$new/stranger-ca.key"

mkdir -p "$new/home/.pki/nssdb"
certutil -N -d "sql:$new/home/.pki/nssdb" --empty-password
certutil -A -d "sql:$new/home/.pki/nssdb" -n "Orvix test authority" -t "C,," -i "$new/ca.pem"

rm -rf "$dir/home"
mv "$new/home" "$dir/home"
for file in portal.key portal.pem stranger.key stranger.pem stranger-ca.pem ca.pem; do
  mv -f "$new/$file" "$dir/$file"
done
